# drelm.scr under Wine on Xvfb, one test per theme (win32_THEME.sh). Each
# brings up its own display and Wine server, so they may run side by side.
# The X side is watched with the native tree's probe and its drelm-shapes
# makes the shape fixtures: a cross build cannot run what it builds.
add_executable(drelm_e2e_probe win32_probe.cpp)

if(NOT DRELM_HOST_TOOLS_DIR)
  message(STATUS "No DRELM_HOST_TOOLS_DIR (the native tree): the end-to-end tests under Wine are left out")
  return()
endif()
set(DRELM_E2E_WIN32_ARGS
  --scr $<TARGET_FILE:drelm_scr> --win-probe $<TARGET_FILE:drelm_e2e_probe>
  --probe ${DRELM_HOST_TOOLS_DIR}/drelm_x11_probe --shapes-tool ${DRELM_HOST_TOOLS_DIR}/drelm-shapes)
foreach(theme modes single_copy demo saver library about taskbar)
  add_test(NAME e2e_win32_${theme}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_${theme}.sh ${DRELM_E2E_WIN32_ARGS})
  set_tests_properties(e2e_win32_${theme} PROPERTIES TIMEOUT 900 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()


# The saver's full screen and the demo's size limit, each once on a bare X
# server and once under openbox.
foreach(theme fullscreen size_limit)
  foreach(wm none openbox)
    add_test(NAME e2e_win32_${theme}_${wm}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_${theme}.sh ${DRELM_E2E_WIN32_ARGS} --wm ${wm})
    set_tests_properties(e2e_win32_${theme}_${wm} PROPERTIES TIMEOUT 900 LABELS e2e SKIP_RETURN_CODE 77)
  endforeach()
endforeach()

# A screen of 144 and of 192 DPI: the manifest's awareness, the dialog and
# boxes laid out for it, the saver over the whole screen, a change of DPI.
foreach(dpi 144 192)
  add_test(NAME e2e_win32_dpi_${dpi}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_dpi.sh ${DRELM_E2E_WIN32_ARGS} --dpi ${dpi})
  set_tests_properties(e2e_win32_dpi_${dpi} PROPERTIES TIMEOUT 900 LABELS e2e)
endforeach()

# The same tests under Debian 13's Wine 10, where asked for
# (-DDRELM_DEBIAN13_WINE=ON): several fail there on Wine 10's own faults,
# not drelm.scr's (without a window manager a window shown and hidden at once
# stays mapped, and a resize from the X side is ignored; under openbox a
# window grown past the screen is moved off its top), so they are not yet
# part of every run. Inside the Debian 13 root that
# the native tree's debian13 label makes (tests/debian13/): this tree's
# drelm.scr and probe are brought into the test's own part of the root, the
# native tools are the root's own. Labelled debian13 with the rest of them;
# skipped, with the reason, where the root cannot be made.
option(DRELM_DEBIAN13_WINE "Run drelm.scr's tests under Debian 13's Wine 10 too" OFF)
if(DRELM_DEBIAN13_WINE)
  set(debian13_run bash ${PROJECT_SOURCE_DIR}/tests/debian13/debian13_run.sh --cache ${DRELM_HOST_TOOLS_DIR}/debian13
    --source ${PROJECT_SOURCE_DIR} --bring $<TARGET_FILE:drelm_scr> --bring $<TARGET_FILE:drelm_e2e_probe> --)
  set(debian13_args --scr /tmp/host/$<TARGET_FILE_NAME:drelm_scr> --win-probe /tmp/host/$<TARGET_FILE_NAME:drelm_e2e_probe>
    --probe /drelm/build/drelm_x11_probe --shapes-tool /drelm/build/drelm-shapes)
  foreach(theme modes single_copy demo saver library about taskbar)
    add_test(NAME debian13_win32_${theme} COMMAND ${debian13_run} win32_${theme}.sh ${debian13_args})
    set_tests_properties(debian13_win32_${theme} PROPERTIES TIMEOUT 900 LABELS debian13 SKIP_RETURN_CODE 77)
  endforeach()
  foreach(theme fullscreen size_limit)
    foreach(wm none openbox)
      add_test(NAME debian13_win32_${theme}_${wm} COMMAND ${debian13_run} win32_${theme}.sh ${debian13_args} --wm ${wm})
      set_tests_properties(debian13_win32_${theme}_${wm} PROPERTIES TIMEOUT 900 LABELS debian13 SKIP_RETURN_CODE 77)
    endforeach()
  endforeach()
  foreach(dpi 144 192)
    add_test(NAME debian13_win32_dpi_${dpi} COMMAND ${debian13_run} win32_dpi.sh ${debian13_args} --dpi ${dpi})
    set_tests_properties(debian13_win32_dpi_${dpi} PROPERTIES TIMEOUT 900 LABELS debian13 SKIP_RETURN_CODE 77)
  endforeach()
endif()
