# Cross build for 64-bit ARM (Android's arm64-v8a phones): ./test.sh --arch arm64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KPX_TRIPLET aarch64-linux-gnu)
set(KPX_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
