# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (GCC, posix threads). The C and C++
# runtimes and winpthread are linked statically, so the programs need no DLL beside them.

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (keyloom_mingw x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${keyloom_mingw}-gcc-posix)
set (CMAKE_CXX_COMPILER ${keyloom_mingw}-g++-posix)
set (CMAKE_RC_COMPILER ${keyloom_mingw}-windres)

# Libraries and headers for the target come from the mingw sysroot and the prefixes given in
# CMAKE_FIND_ROOT_PATH (libpng and libjpeg, built by scripts/build-windows), static ones only;
# programs run during the build come from the host.
list (APPEND CMAKE_FIND_ROOT_PATH /usr/${keyloom_mingw})
set (CMAKE_FIND_LIBRARY_SUFFIXES .a)
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set (CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# JUCE's CMake package is the host's: it describes the module sources and the host juceaide.
list (APPEND CMAKE_PREFIX_PATH /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
