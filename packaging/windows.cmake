# The Windows installation: drelm.scr (stripped), DRELM2S.DAT beside it and
# README.txt, in one folder. `packages` (make package) stages it and builds
# drelm-<version>-win64.zip of those three files and drelm-<version>-setup.exe,
# the NSIS installer that puts the saver in the system folder.
configure_file(README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS drelm_scr RUNTIME DESTINATION .)
set(shape_library $<TARGET_PROPERTY:drelm_shape_library,DRELM_FILE>)
install(FILES ${shape_library} ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
install(CODE "
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/drelm.scr\"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR \"stripping drelm.scr failed\")
  endif()
")

set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
set(zip ${CMAKE_BINARY_DIR}/drelm-${PROJECT_VERSION}-win64.zip)
set(setup ${CMAKE_BINARY_DIR}/drelm-${PROJECT_VERSION}-setup.exe)
find_program(DRELM_MAKENSIS makensis)
if(NOT DRELM_MAKENSIS)
  message(WARNING "makensis not found (Debian's nsis): the Windows installer is not built")
endif()

add_custom_command(OUTPUT ${stage}/drelm.scr ${stage}/DRELM2S.DAT ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage}
  DEPENDS drelm_scr drelm_shape_library ${CMAKE_CURRENT_BINARY_DIR}/README.txt
  COMMENT "Staging drelm.scr, DRELM2S.DAT and README.txt"
  VERBATIM)
# The files carry the version's date, not the build's: the same sources give
# the same zip.
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
    ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=2026-12-16 00:00:00 UTC" drelm.scr DRELM2S.DAT README.txt
  DEPENDS ${stage}/drelm.scr ${stage}/DRELM2S.DAT ${stage}/README.txt
  COMMENT "Zipping drelm-${PROJECT_VERSION}-win64.zip"
  VERBATIM)
set(outputs ${zip})
if(DRELM_MAKENSIS)
  add_custom_command(OUTPUT ${setup}
    COMMAND ${DRELM_MAKENSIS} -V2 -NOCD
      -DVERSION=${PROJECT_VERSION}
      -DVERSION_QUAD=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0
      "-DPUBLISHER=${DRELM_AUTHOR}"
      -DSTAGE=${stage}
      -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
      -DICON=${PROJECT_SOURCE_DIR}/resources/mainicon.ico
      -DOUTFILE=${setup}
      ${CMAKE_CURRENT_SOURCE_DIR}/drelm.nsi
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/drelm.nsi ${PROJECT_SOURCE_DIR}/LICENSE
      ${stage}/drelm.scr ${stage}/DRELM2S.DAT
    COMMENT "Building drelm-${PROJECT_VERSION}-setup.exe with NSIS"
    VERBATIM)
  list(APPEND outputs ${setup})
endif()
add_custom_target(packages DEPENDS ${outputs})

# The packages' tests: both are built first (the `packages` target, as make
# package does), then the zip is opened and the installer run under Wine.
if(NOT DRELM_TESTS)
  return()
endif()
add_test(NAME win32_packages_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target packages)
add_test(NAME win32_package_zip
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/win32_package_zip.sh ${zip} ${PROJECT_VERSION} ${shape_library})
set_tests_properties(win32_packages_build PROPERTIES FIXTURES_SETUP drelm_win32_packages TIMEOUT 300 LABELS "e2e;package")
set_tests_properties(win32_package_zip PROPERTIES FIXTURES_REQUIRED drelm_win32_packages TIMEOUT 300 LABELS "e2e;package")
if(DRELM_MAKENSIS)
  add_test(NAME win32_installer
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/win32_installer.sh ${setup} $<TARGET_FILE:drelm_e2e_probe>
      ${stage}/drelm.scr ${PROJECT_VERSION})
  set_tests_properties(win32_installer PROPERTIES FIXTURES_REQUIRED drelm_win32_packages TIMEOUT 400 LABELS "e2e;package"
    SKIP_RETURN_CODE 77)
endif()
