# Installing and packaging: `cmake --install` puts the programs, the
# systemd unit, the udev rule, the manual pages and the documents in place;
# `cpack -G DEB` makes a package of tovanel-demo for the target's Debian
# architecture.
include(GNUInstallDirs)

# rwxr-xr-x: the programs, the maintainer scripts, and the folders whatever
# the umask of the install.
set(executable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${executable})

install(TARGETS tovanel-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
# Run by the demo's unit after the demo, not from a user's PATH.
install(TARGETS tovanel-dark RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR} COMPONENT demo)
# A cross build without libpng and giflib leaves tovanel-sim out of its build.
get_target_property(sim_left_out tovanel-sim EXCLUDE_FROM_ALL)
if(NOT sim_left_out)
  install(TARGETS tovanel-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sim)
endif()
install(FILES packaging/tovanel-demo.service DESTINATION lib/systemd/system COMPONENT demo)
install(FILES packaging/tovanel-demo.rules DESTINATION lib/udev/rules.d RENAME 60-tovanel-demo.rules COMPONENT demo)

# The version is project()'s: the manual pages carry it, and the
# changelog's latest entry must be of it (a release adds its entry there).
file(STRINGS packaging/changelog latest LIMIT_COUNT 1 REGEX "^tovanel-demo \\(")
string(REGEX MATCH "\\(([^)]*)\\)" latest "${latest}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: its latest entry is of version ${CMAKE_MATCH_1}, not "
                      "${PROJECT_VERSION}, the project's (CMakeLists.txt): add the entry of ${PROJECT_VERSION}")
endif()
set(docs ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${docs})
configure_file(packaging/changelog ${docs}/changelog COPYONLY)
# The demo's page lists the board's wiring (TOVANEL_WIRING, from the table
# of docs/pi.md: cmake/wiring.cmake).
foreach(page tovanel-demo.1 tovanel-dark.8)
  configure_file(packaging/${page} ${docs}/${page} @ONLY)
endforeach()
foreach(name changelog tovanel-demo.1 tovanel-dark.8)
  execute_process(COMMAND gzip -9nc ${docs}/${name} OUTPUT_FILE ${docs}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${docs}/tovanel-demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)
install(FILES ${docs}/tovanel-dark.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT demo)
install(FILES ${docs}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovanel-demo COMPONENT demo)

# The toolchain files name the package's architecture and the CPUs its build
# runs on; a native build packages for the machine it runs on.
if(NOT TOVANEL_DEB_ARCHITECTURE)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TOVANEL_DEB_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT TOVANEL_DEB_MACHINES)
  set(TOVANEL_DEB_MACHINES ${CMAKE_SYSTEM_PROCESSOR})
endif()
list(JOIN TOVANEL_DEB_MACHINES " " TOVANEL_DEB_MACHINES)
if(NOT TOVANEL_BUILD_NAME)
  set(TOVANEL_BUILD_NAME ${CMAKE_SYSTEM_PROCESSOR})
endif()
# The demo is shown from boot on by systemd alone: the OSes of the Pi it is
# made for start with systemd; elsewhere it is started by hand. No override
# says so: trixie's lintian no longer asks a unit for an init.d script and
# calls an override of bookworm's tag an error (release_lintian in
# scripts/lib/debian.sh).
if(TOVANEL_STATIC)
  # Static on purpose: one file that runs under every 32-bit OS of the Pi.
  file(WRITE ${docs}/lintian-overrides "tovanel-demo: statically-linked-binary [usr/bin/tovanel-demo]\n"
                                       "tovanel-demo: statically-linked-binary [usr/libexec/tovanel-dark]\n")
  install(FILES ${docs}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME tovanel-demo COMPONENT demo)
endif()

set(TOVANEL_DEB_VERSION ${PROJECT_VERSION})
configure_file(packaging/preinst.in ${docs}/preinst @ONLY FILE_PERMISSIONS ${executable})
foreach(script postinst prerm postrm)
  configure_file(packaging/${script} ${docs}/${script} COPYONLY FILE_PERMISSIONS ${executable})
endforeach()

# Which package to take, for whoever got the other one: apt, asked for a
# package of an architecture the system cannot run, names only the C library
# it cannot install.
set(TOVANEL_DEB_FITS "")
if(TOVANEL_DEB_ARCHITECTURE STREQUAL armhf)
  set(TOVANEL_DEB_FITS "\n\nThis is the 32-bit package: it runs on every Raspberry Pi under a 32-bit
Raspberry Pi OS. On a 64-bit OS take the arm64 package.")
elseif(TOVANEL_DEB_ARCHITECTURE STREQUAL arm64)
  set(TOVANEL_DEB_FITS "\n\nThis is the 64-bit package, for 64-bit Raspberry Pi OS on a Pi 3, 4, 400,
5, 500, Zero 2 W or Compute Module 5. On a 32-bit OS, and on a Pi 1, 2 or
Zero, take the armhf package: it runs on every Raspberry Pi.")
endif()

set(CPACK_PACKAGE_NAME tovanel-demo)
set(CPACK_PACKAGE_VERSION ${TOVANEL_DEB_VERSION})
set(CPACK_PACKAGE_CONTACT "Tovanel board project <tovanel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "demo program of the Tovanel LCD board for the Raspberry Pi")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The Tovanel board carries a 128 x 64 monochrome LCD, a white LED backlight
and five push-buttons on the GPIO header of a Raspberry Pi. This program
shows seven views on it (logo, CPU temperature graph, bitmap, fonts, vector
graphics, bubbles, text); the buttons set the contrast, switch the backlight
and step between the views.

A systemd unit that starts the demo at boot is included, not enabled; it
turns the display and the backlight off when the demo ends. The package makes
the gpio group if the system has none.${TOVANEL_DEB_FITS}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TOVANEL_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The postinst makes the gpio group with addgroup.
set(CPACK_DEBIAN_PACKAGE_DEPENDS adduser)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${docs}/preinst ${docs}/postinst ${docs}/prerm ${docs}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the demo's files: tovanel-sim is for PCs and for tests.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL demo)
include(CPack)
