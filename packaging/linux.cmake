# The Linux installation, laid out as Debian lays out XScreenSaver's GL hacks:
#   libexec/xscreensaver/drelm and DRELM2S.DAT beside it (the program finds
#     its library beside its own file), bin/drelm a link to it
#   libexec/xscreensaver/drelm-render, beside the library for the same
#     reason, bin/drelm-render a link to it
#   bin/drelm-shapes
#   share/xscreensaver/config/drelm.xml, share/applications/screensavers/drelm.desktop
#   share/man/man6/drelm.6.gz, share/man/man1/drelm-{shapes,render}.1.gz
#   share/doc/drelm/{README.md,copyright,changelog.gz}
#   /etc/pam.d/drelm, the lock's PAM service (common-auth), whatever the
#     prefix: PAM reads no other folder
#   share/doc/drelm/examples/drelm-wayland.desktop, the Wayland saver's
#     autostart entry for KDE Plasma and GNOME: an example a user copies into
#     ~/.config/autostart, so that installing the package starts no saver
# Everything that names an installed path is written at install time, so a
# prefix given then (cmake --install --prefix) is the one the files name.
set(DRELM_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(DRELM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/drelm)

# The programs that read the shipped library unless told otherwise, and the
# one that does not.
set(DRELM_BESIDE_LIBRARY drelm)
if(TARGET drelm-render)
  list(APPEND DRELM_BESIDE_LIBRARY drelm-render)
endif()
set(DRELM_TOOLS drelm-shapes)
install(TARGETS ${DRELM_BESIDE_LIBRARY} RUNTIME DESTINATION ${DRELM_HACK_DIR})
install(FILES $<TARGET_PROPERTY:drelm_shape_library,DRELM_FILE> DESTINATION ${DRELM_HACK_DIR})
install(TARGETS ${DRELM_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/drelm.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${PROJECT_SOURCE_DIR}/README.md copyright DESTINATION ${DRELM_DOC_DIR})
install(FILES drelm-wayland.desktop DESTINATION ${DRELM_DOC_DIR}/examples)

# The rest is made by install_linux.cmake when installing, from these.
install(CODE "
  set(DRELM_SOURCE \"${CMAKE_CURRENT_SOURCE_DIR}\")
  set(DRELM_VERSION \"${PROJECT_VERSION}\")
  set(DRELM_AUTHOR \"${DRELM_AUTHOR}\")
  set(DRELM_STRIP \"${CMAKE_STRIP}\")
  set(DRELM_HACK_DIR \"${DRELM_HACK_DIR}\")
  set(DRELM_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(DRELM_DATA_DIR \"${CMAKE_INSTALL_DATADIR}\")
  set(DRELM_MAN_DIR \"${CMAKE_INSTALL_MANDIR}\")
  set(DRELM_DOC_DIR \"${DRELM_DOC_DIR}\")
  set(DRELM_BESIDE_LIBRARY \"${DRELM_BESIDE_LIBRARY}\")
  set(DRELM_TOOLS \"${DRELM_TOOLS}\")
")
install(SCRIPT install_linux.cmake)

# The Debian package: make package (or cpack) in this tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drelm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${DRELM_AUTHOR}")
set(CPACK_PACKAGE_CONTACT "${DRELM_AUTHOR} <${DRELM_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PAM service file is the administrator's to change: an upgrade asks first.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OpenGL screen saver of glowing points flowing between shapes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A cloud of 360 glowing points flows from one shape into the next, turning
slowly in space and leaving motion-blur trails; a red seven-segment figure
in the corner shows the frame rate. The pace is compensated for the
machine's speed. It ships 20 shapes, from a spiral galaxy to the Lorenz
attractor.

Drelm runs as a hack of XScreenSaver or mate-screensaver, or by hand as a
demo in a window or full screen. The tools drelm-shapes and drelm-render
make shape libraries of your own and draw the saver's frames into
pictures without a display.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
include(CPack)

# The package's tests: the .deb is built first (cpack, as make package does),
# then unpacked and run, and checked by lintian.
if(NOT DRELM_TESTS)
  return()
endif()
set(deb ${CMAKE_BINARY_DIR}/drelm_${PROJECT_VERSION}_amd64.deb)
add_test(NAME package_deb_build COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME package_deb
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/package_deb.sh --deb ${deb} --version ${PROJECT_VERSION})
add_test(NAME package_lintian COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/package_lintian.sh ${deb})
set_tests_properties(package_deb_build PROPERTIES FIXTURES_SETUP drelm_deb TIMEOUT 300 LABELS "e2e;package")
set_tests_properties(package_deb package_lintian PROPERTIES FIXTURES_REQUIRED drelm_deb TIMEOUT 300 LABELS "e2e;package"
  SKIP_RETURN_CODE 77)
