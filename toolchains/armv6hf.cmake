# The kit's libraries for 32-bit Raspberry Pi OS, whose own programs are
# ARMv6 code with hard-float calls: libraries of that kind link into a
# program built on any 32-bit Pi and run on every one, the first boards and
# the Zero included. Debian's armhf compiler makes such code when asked
# (its default is ARMv7 with Thumb-2, which the ARM1176 does not run); its
# own start files and C library stay ARMv7, so of this build only the
# libraries are for an ARMv6 board, not the programs.
set(CMAKE_SYSTEM_PROCESSOR armv6l)
set(TOVANEL_TRIPLET arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(CMAKE_CXX_FLAGS_INIT "-marm -march=armv6+fp -mfloat-abi=hard")
set(CMAKE_C_FLAGS_INIT "-marm -march=armv6+fp -mfloat-abi=hard")
# Its programs run where the C library's ARMv7 code does.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -cpu cortex-a7 -L /usr/${TOVANEL_TRIPLET})
set(TOVANEL_DEB_ARCHITECTURE armhf)
set(TOVANEL_DEB_MACHINES armv6l armv7l armv8l aarch64)
set(TOVANEL_BUILD_NAME "ARMv6 hard-float (the kit)")
