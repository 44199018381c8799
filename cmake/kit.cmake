# The kit, for programs of the board's owners: `cmake --install BUILD
# --component kit` puts the headers (<tovanel/lcd.h>, <tovanel/board.h>),
# the graphics and board libraries, where this build has them the virtual
# board and tovanel-sim's front end with the picture tests' command (or, in
# a browser's build, the page's), the CMake package (find_package(Tovanel),
# with tovanel_add_program and tovanel_add_picture_test from
# cmake/program.cmake) and a pkg-config file for the Pi's program.
include(CMakePackageConfigHelpers)

set(kit_depends "libbcm2835-dev")
set(kit_sim_description "")
# The package's programs' shared libraries, found by dpkg-shlibdeps: only
# the PC's kit holds a program (the picture tests' command).
set(kit_shlibdeps OFF)

# Under the architecture's own lib/ folder (lib/x86_64-linux-gnu), as
# Debian keeps the libraries and pkg-config files of each architecture, so
# that a cross build finds those of its target.
set(kit_libdir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND kit_libdir STREQUAL "lib")
  set(kit_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(kit_cmake_dir ${kit_libdir}/cmake/Tovanel)

install(FILES graphics/lcd.h board/board.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tovanel COMPONENT kit)
# The Pi's GPIO (pi/): libbcm2835, or RP1 on a Pi 5, behind the programs'
# bcm2835 calls.
set(kit_pi "")
if(NOT EMSCRIPTEN)
  set(kit_pi tovanel_pi tovanel_gpio)
endif()
install(TARGETS tovanel_graphics tovanel_board ${kit_pi} EXPORT TovanelTargets
        ARCHIVE DESTINATION ${kit_libdir} COMPONENT kit)
# --strip (and a package) takes the debugging sections out of the libraries too.
list(JOIN tovanel_remove_unneeded " " remove_unneeded)
string(CONFIGURE [[
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB archives "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@kit_libdir@/libtovanel_*.a")
    # as Debian's dh_strip strips them
    execute_process(COMMAND "@CMAKE_STRIP@" --strip-debug @remove_unneeded@
                            --enable-deterministic-archives ${archives} COMMAND_ERROR_IS_FATAL ANY)
  endif()
]] strip_archives @ONLY)
install(CODE "${strip_archives}" COMPONENT kit)
install(EXPORT TovanelTargets NAMESPACE Tovanel:: DESTINATION ${kit_cmake_dir}
        FILE tovanel-targets.cmake COMPONENT kit)

# The virtual board and a front end, for the twins: the PC's kit holds
# tovanel-sim's (where this build makes it), a browser's the page's. The
# Pi's kit, made by a cross build, holds neither.
set(kit_sim "")
get_target_property(front_left_out tovanel_front EXCLUDE_FROM_ALL)
if(EMSCRIPTEN)
  set(kit_sim tovanel_sim tovanel_no_views tovanel_look tovanel_run tovanel_page tovanel_program_time tovanel_program_files)
elseif(NOT CMAKE_CROSSCOMPILING AND NOT front_left_out)
  set(kit_sim tovanel_sim tovanel_no_views tovanel_look tovanel_run tovanel_front tovanel_captures tovanel_start tovanel_program_time
      tovanel_picture_test tovanel_program_files)
  string(APPEND kit_depends ", libpng-dev, libgif-dev, libncurses-dev")
  set(kit_shlibdeps ON)
  set(kit_sim_description "\n\nWith the virtual board and tovanel-sim's front end: each program also
runs pin for pin on the PC, in a terminal or in virtual time, with
pictures, films and wire dumps of its runs, and CTest tests of its
pictures against reference PNGs (tovanel_add_picture_test).")
endif()
# What the kit installs, built: `cmake --build BUILD --target tovanel_kit`
# before an install of the kit alone.
add_custom_target(tovanel_kit)
add_dependencies(tovanel_kit tovanel_graphics tovanel_board ${kit_sim})
if(NOT EMSCRIPTEN)
  add_dependencies(tovanel_kit tovanel_pi)
endif()
if(kit_sim)
  install(TARGETS ${kit_sim} EXPORT TovanelSimTargets
          ARCHIVE DESTINATION ${kit_libdir} COMPONENT kit
          RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tovanel COMPONENT kit
          OBJECTS DESTINATION ${kit_libdir}/tovanel COMPONENT kit)
  install(EXPORT TovanelSimTargets NAMESPACE Tovanel:: DESTINATION ${kit_cmake_dir}
          FILE tovanel-sim-targets.cmake COMPONENT kit)
endif()
if(EMSCRIPTEN)
  install(FILES web/page.html web/page.css web/page.js DESTINATION ${CMAKE_INSTALL_DATADIR}/tovanel/web COMPONENT kit)
endif()

configure_package_config_file(cmake/tovanel-config.cmake.in ${CMAKE_BINARY_DIR}/kit/tovanel-config.cmake
                              INSTALL_DESTINATION ${kit_cmake_dir} PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kit/tovanel-config-version.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kit/tovanel-config.cmake ${CMAKE_BINARY_DIR}/kit/tovanel-config-version.cmake
        cmake/program.cmake DESTINATION ${kit_cmake_dir} COMPONENT kit)

# pkg-config, for the Pi's program of a build without CMake:
#   g++ clock.cpp $(pkg-config --cflags --libs tovanel)
# Its prefix is found from the file's own place, so that the kit can be
# installed under any prefix.
file(RELATIVE_PATH pc_prefix /${kit_libdir}/pkgconfig /)
set(pc_prefix "\${pcfiledir}/${pc_prefix}")
string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
configure_file(cmake/tovanel.pc.in ${CMAKE_BINARY_DIR}/kit/tovanel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kit/tovanel.pc DESTINATION ${kit_libdir}/pkgconfig COMPONENT kit)

# The kit's Debian package, tovanel-dev: the demo's package set-up
# (cmake/package.cmake) with the kit's component, name and words, made by
#   cpack --config BUILD/CPackKitConfig.cmake
# Its copyright and changelog are the demo package's, under its own name.
if(NOT EMSCRIPTEN)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovanel-dev COMPONENT kit)
  # The examples, to start one's own program from, with their picture tests.
  install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovanel-dev/examples COMPONENT kit)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackKitConfig.cmake @ONLY CONTENT [=[
include(@CMAKE_BINARY_DIR@/CPackConfig.cmake)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL kit)
set(CPACK_PACKAGE_NAME tovanel-dev)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kit for programs of the Tovanel LCD board on the Raspberry Pi")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The Tovanel board carries a 128 x 64 monochrome LCD, a white LED backlight
and five push-buttons on the GPIO header of a Raspberry Pi. This package
holds what a program of one's own for it needs: the headers tovanel/lcd.h
(framebuffer, drawing, text in four fonts, the controller) and
tovanel/board.h (pins, buttons, backlight, delay), their static libraries,
a CMake package (find_package(Tovanel) with tovanel_add_program) and a
pkg-config file.@kit_sim_description@")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "@kit_depends@")
# pkgconf gives both releases their pkg-config command (trixie has
# pkg-config only as an obsolete name of it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cmake, g++, pkgconf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS @kit_shlibdeps@)
]=])
endif()
