# Every Raspberry Pi from the first boards and the Zero on, under any 32-bit
# OS: the ARM1176 is ARMv6, which Debian's armhf code (ARMv7, Thumb-2) does
# not run on. Debian's armel compiler targets ARMv5TE with soft-float calls;
# tuned for the ARM1176 with its VFP (softfp keeps armel's calling
# convention) and linked statically, the programs need nothing of the OS's
# own libraries.
#
# armel's packages cannot be installed beside the other architectures' ones;
# scripts/cross unpacks the few the build needs into TOVANEL_SYSROOT.
set(CMAKE_SYSTEM_PROCESSOR armv6l)
set(TOVANEL_TRIPLET arm-linux-gnueabi)
set(TOVANEL_SYSROOT "" CACHE PATH "Folder with armel packages unpacked in it")
if(TOVANEL_SYSROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TOVANEL_SYSROOT})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm1176jzf-s -mfpu=vfp -mfloat-abi=softfp")
set(CMAKE_C_FLAGS_INIT "-mcpu=arm1176jzf-s -mfpu=vfp -mfloat-abi=softfp")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -cpu arm1176 -L /usr/${TOVANEL_TRIPLET})
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(TOVANEL_STATIC ON)
set(TOVANEL_DEB_ARCHITECTURE armhf) # the 32-bit package of Raspberry Pi OS
set(TOVANEL_DEB_MACHINES armv6l armv7l armv8l aarch64)
set(TOVANEL_BUILD_NAME "ARMv6 (static)")
