# drelm.scr under Wine on Xvfb, one test per theme (win32_THEME.sh). Each
# brings up its own display and Wine server, so they may run side by side.
add_executable(drelm_e2e_probe win32_probe.cpp)

foreach(theme modes single_copy demo saver library about taskbar)
  add_test(NAME e2e_win32_${theme}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32_${theme}.sh $<TARGET_FILE:drelm_scr> $<TARGET_FILE:drelm_e2e_probe>)
  set_tests_properties(e2e_win32_${theme} PROPERTIES TIMEOUT 400 LABELS e2e)
endforeach()

# The saver's full screen, once on a bare X server and once under openbox.
foreach(wm none openbox)
  add_test(NAME e2e_win32_fullscreen_${wm}
    COMMAND ${CMAKE_COMMAND} -E env DRELM_WM=${wm}
      bash ${CMAKE_CURRENT_LIST_DIR}/win32_fullscreen.sh $<TARGET_FILE:drelm_scr> $<TARGET_FILE:drelm_e2e_probe>)
  set_tests_properties(e2e_win32_fullscreen_${wm} PROPERTIES TIMEOUT 400 LABELS e2e)
endforeach()
