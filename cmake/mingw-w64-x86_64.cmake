# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread model: std::thread and
# std::mutex exist there, not in the win32 one). Tests run through Wine's 64-bit loader.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FENDRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FENDRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FENDRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FENDRA_MINGW_TRIPLE}-windres)

# Headers and libraries of the target only; programs (cmake, sh) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${FENDRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked in: the executables import only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest and gtest_discover_tests run the test executables through Wine (Debian has no wine64 on
# PATH; this is its loader).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
