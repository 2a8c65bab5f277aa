// Preloaded into the program, this makes the file system one without unnamed files, as a
// network file system is: open() with O_TMPFILE answers EOPNOTSUPP, everything else passes.

#include <cerrno>
#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

using Open = int (*)(const char *, int, ...);

int openUnlessUnnamed(const char *symbol, const char *path, int flags, va_list arguments)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const mode_t mode = flags & O_CREAT ? mode_t(va_arg(arguments, unsigned)) : 0;
    const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, symbol));
    return next(path, flags, mode);
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int descriptor = openUnlessUnnamed("open", path, flags, arguments);
    va_end(arguments);
    return descriptor;
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int descriptor = openUnlessUnnamed("open64", path, flags, arguments);
    va_end(arguments);
    return descriptor;
}
