# Cross build of the package's programs for 64-bit Windows with MinGW-w64
# (Debian's g++-mingw-w64-x86-64-posix). The programs link the C and C++
# run-times statically, so each .exe runs on its own, without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUELMAR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUELMAR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUELMAR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUELMAR_MINGW_PREFIX}-windres)

# Libraries and headers come from the MinGW sysroot only; programs (cmake's
# own helpers) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUELMAR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXECUTABLE_SUFFIX .exe)
