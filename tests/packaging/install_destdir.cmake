# Installs the build into a fresh scratch root, as a packager's `DESTDIR=… cmake --install`.
#   cmake -DBUILD_DIR=<build tree> -DDESTDIR=<scratch root> -P install_destdir.cmake
file(REMOVE_RECURSE "${DESTDIR}")
set(ENV{DESTDIR} "${DESTDIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
                COMMAND_ERROR_IS_FATAL ANY)
