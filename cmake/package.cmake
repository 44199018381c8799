# Installing and packaging: `cmake --install` puts both programs, the
# systemd unit, the manual page and the documents in place; `cpack -G DEB`
# makes a package of tovanel-demo for the target's Debian architecture.
include(GNUInstallDirs)

install(TARGETS tovanel-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
# A cross build without libpng and giflib leaves tovanel-sim out of its build.
get_target_property(sim_left_out tovanel-sim EXCLUDE_FROM_ALL)
if(NOT sim_left_out)
  install(TARGETS tovanel-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sim)
endif()
install(FILES packaging/tovanel-demo.service DESTINATION lib/systemd/system COMPONENT demo)

set(docs ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${docs})
foreach(name changelog tovanel-demo.1)
  execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/${name}
                  OUTPUT_FILE ${docs}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/packaging/tovanel-demo.1)
install(FILES ${docs}/tovanel-demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)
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
if(TOVANEL_STATIC)
  # Static on purpose: one file that runs under every 32-bit OS of the Pi.
  file(WRITE ${docs}/lintian-overrides "tovanel-demo: statically-linked-binary [usr/bin/tovanel-demo]\n")
  install(FILES ${docs}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME tovanel-demo COMPONENT demo)
endif()
configure_file(packaging/preinst.in ${docs}/preinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_NAME tovanel-demo)
set(CPACK_PACKAGE_VERSION 0.9)
set(CPACK_PACKAGE_CONTACT "Tovanel board project <tovanel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "demo program of the Tovanel LCD board for the Raspberry Pi")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The Tovanel board carries a 128 x 64 monochrome LCD, a white LED backlight
and five push-buttons on the GPIO header of a Raspberry Pi. This program
shows seven views on it (logo, CPU temperature graph, bitmap, fonts, vector
graphics, bubbles, text); the buttons set the contrast, switch the backlight
and step between the views.

A systemd unit that starts the demo at boot is included, not enabled.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TOVANEL_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${docs}/preinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the demo's files: tovanel-sim is for PCs and for tests.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL demo)
include(CPack)
