// Preloaded into the program, this makes the file system one without unnamed files, as a
// network file system is: open() with O_TMPFILE answers EOPNOTSUPP, everything else passes.

#include <cerrno>
#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

using Open = int (*)(const char *, int, ...);

int openUnlessUnnamed(const char *path, int flags, va_list arguments)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const mode_t mode = flags & O_CREAT ? mode_t(va_arg(arguments, unsigned)) : 0;
    const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int descriptor = openUnlessUnnamed(path, flags, arguments);
    va_end(arguments);
    return descriptor;
}

// The name a build with 64-bit file offsets calls; the same call on a 64-bit system.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));
