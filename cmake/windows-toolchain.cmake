# Builds the 64-bit Windows programs on Linux with Debian's MinGW-w64 compilers (the POSIX
# thread model, for std::thread and std::mutex):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake
#         -DQUORVANE_WINDOWS_PREFIX=<where Qt, QCustomPlot and GoogleTest for Windows lie>
# scripts/windows does all of it. The tests run under wine (the build's wine-run, made from
# cmake/wine-run.in).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVANE_MINGW}-windres)

# Libraries and headers come from the MinGW tree and the prefix of the Windows builds only;
# programs (moc, uic, rcc and the like) are the Linux host's.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVANE_MINGW})
if(QUORVANE_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${QUORVANE_WINDOWS_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVANE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs each Windows program through wine; an empty value (as for building Qt) runs
# nothing.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run CACHE FILEPATH
        "Runs a Windows program under wine")
endif()
