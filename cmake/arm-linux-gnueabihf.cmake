# Cross build for 32-bit ARM (Android's armeabi-v7a phones; `long` is 32 bits there):
# ./test.sh --arch armhf
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KPX_TRIPLET arm-linux-gnueabihf)
set(KPX_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# Everything here is built by this one compiler: its notes on the argument passing of GCC 7.1
# (-Wpsabi) concern no code we link with.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
