# End-to-end tests of build/linux/drelm under Xvfb, each theme once without a
# window manager and once under openbox. The X-side probe built here serves
# the Windows tree's tests too (through its DRELM_HOST_TOOLS_DIR).
find_package(X11 REQUIRED)
add_executable(drelm_x11_probe x11_probe.cpp)
target_link_libraries(drelm_x11_probe PRIVATE X11::X11 X11::Xfixes)

set(DRELM_X11_THEMES args demo saver monitors library about embedded noglx race size_limit hack)
foreach(theme ${DRELM_X11_THEMES})
  foreach(wm none openbox)
    add_test(NAME x11_${theme}_${wm}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_${theme}.sh
        --drelm $<TARGET_FILE:drelm> --probe $<TARGET_FILE:drelm_x11_probe>
        --shapes-tool $<TARGET_FILE:drelm-shapes> --wm ${wm})
    # The hack's test counts its swaps with the benchmark's counter.
    set_tests_properties(x11_${theme}_${wm} PROPERTIES TIMEOUT 900 LABELS e2e SKIP_RETURN_CODE 77
      ENVIRONMENT DRELM_SWAP_COUNTER=$<TARGET_FILE:drelm_swap_counter>)
  endforeach()
endforeach()

# A desktop at 144 and at 192 DPI (Xft.dpi): the about dialog and the boxes
# laid out for it, under openbox.
foreach(dpi 144 192)
  add_test(NAME x11_dpi_${dpi}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_dpi.sh
      --drelm $<TARGET_FILE:drelm> --probe $<TARGET_FILE:drelm_x11_probe>
      --shapes-tool $<TARGET_FILE:drelm-shapes> --dpi ${dpi})
  set_tests_properties(x11_dpi_${dpi} PROPERTIES TIMEOUT 900 LABELS e2e)
endforeach()

# The backend's text (fonts, UTF-8, the memo's layout) on a real X server.
add_executable(drelm_x11_text_tests x11_text_test.cpp)
target_link_libraries(drelm_x11_text_tests PRIVATE drelm_forms drelm_resources GTest::gtest_main)
add_test(NAME x11_text COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_with_display.sh $<TARGET_FILE:drelm_x11_text_tests>)
set_tests_properties(x11_text PROPERTIES TIMEOUT 120 LABELS e2e SKIP_RETURN_CODE 77)

# The library the tests above share, on its own.
add_test(NAME e2e_lib COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/lib_test.sh
  --probe $<TARGET_FILE:drelm_x11_probe> --shapes-tool $<TARGET_FILE:drelm-shapes>)
set_tests_properties(e2e_lib PROPERTIES TIMEOUT 240 LABELS e2e SKIP_RETURN_CODE 77)

# Inside the real hosts, installed as a package installs Drelm; on a bare
# display and under a window manager, as on a desktop.
foreach(host xscreensaver mate)
  foreach(wm none openbox)
    add_test(NAME x11_host_${host}_${wm}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_host_${host}.sh
        --drelm $<TARGET_FILE:drelm> --probe $<TARGET_FILE:drelm_x11_probe>
        --shapes-tool $<TARGET_FILE:drelm-shapes> --wm ${wm})
    set_tests_properties(x11_host_${host}_${wm} PROPERTIES TIMEOUT 600 LABELS e2e SKIP_RETURN_CODE 77)
  endforeach()
endforeach()

# --help, --version and a wrong argument in drelm's hack options and in both
# tools; no display is needed.
if(TARGET drelm-render)
  add_test(NAME x11_help_hack_tools COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_help.sh $<TARGET_FILE:drelm>
    $<TARGET_FILE:drelm-shapes> $<TARGET_FILE:drelm-render> ${PROJECT_VERSION})
  set_tests_properties(x11_help_hack_tools PROPERTIES TIMEOUT 120 LABELS e2e)
  # Both under a limit on their address space.
  add_test(NAME x11_address_space COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_address_space.sh
    --drelm $<TARGET_FILE:drelm> --render $<TARGET_FILE:drelm-render> --probe $<TARGET_FILE:drelm_x11_probe>
    --shapes-tool $<TARGET_FILE:drelm-shapes>)
  set_tests_properties(x11_address_space PROPERTIES TIMEOUT 300 LABELS e2e)
endif()

# drelm --wayland, where this tree builds it.
if("WAYLAND" IN_LIST DRELM_PLATFORM_KEYS)
  include(${CMAKE_CURRENT_LIST_DIR}/e2e_wayland.cmake)
endif()

# A swap that leaves the back buffer undefined, as a flipping swap chain may
# (preloaded into the program by the tests that simulate one).
add_library(drelm_swap_shim MODULE swap_shim.c)
target_link_libraries(drelm_swap_shim PRIVATE OpenGL::GL ${CMAKE_DL_LIBS})
# Beside the executables, where the Windows tree's tests find it too.
set_target_properties(drelm_swap_shim PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME x11_undefined_swap
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_undefined_swap.sh
    --drelm $<TARGET_FILE:drelm> --probe $<TARGET_FILE:drelm_x11_probe>
    --shapes-tool $<TARGET_FILE:drelm-shapes> --shim $<TARGET_FILE:drelm_swap_shim> --wm none)
set_tests_properties(x11_undefined_swap PROPERTIES TIMEOUT 600 LABELS e2e)
