# Shared part of the cross toolchain files: Debian's cross compiler for KPX_TRIPLET, the target's
# libraries from Debian's multiarch packages (/usr/lib/<triplet>, installed by
# scripts/install-cross-deps.sh) and qemu-user to run what the build makes: the picture and sound
# generators during the build, and the tests under CTest.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KPX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KPX_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KPX_TRIPLET})

# The target's dynamic loader and libraries are installed in the build machine's own root, so qemu
# needs no sysroot of its own.
find_program(KPX_QEMU qemu-${KPX_QEMU_ARCH} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KPX_QEMU})

# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KPX_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs (javac, xvfb-run) are the build machine's; libraries and packages the target's.
set(CMAKE_FIND_ROOT_PATH /usr/${KPX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
