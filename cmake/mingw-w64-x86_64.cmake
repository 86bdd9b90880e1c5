# Cross-building the native Windows program from Linux with Debian's mingw-w64 (the POSIX
# threading flavour, which std::thread and std::mutex need). Linked statically, so sorami.exe
# needs only the DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SORAMI_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${SORAMI_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${SORAMI_MINGW_PREFIX}-windres)
set(CMAKE_AR ${SORAMI_MINGW_PREFIX}-ar)
set(CMAKE_RANLIB ${SORAMI_MINGW_PREFIX}-ranlib)

set(CMAKE_FIND_ROOT_PATH /usr/${SORAMI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# zlib (.svgz) from its static archive, not the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
