# End-to-end tests of drelm --wayland inside real compositors run headless,
# with the tests' virtual keyboard and pointer; only where the tree has the
# Wayland backend. A test skips (77) only where its compositor is not
# installed.
# KWin's fake input stands in for the wlroots devices there.
find_file(DRELM_FAKE_INPUT_XML fake-input.xml PATHS /usr/share/plasma-wayland-protocols NO_DEFAULT_PATH)
drelm_wayland_protocol(drelm_wayland_test_protocols ${DRELM_VIRTUAL_POINTER_XML} ${DRELM_FAKE_INPUT_XML})
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
add_executable(drelm_wayland_vinput wayland_vinput.cpp)
target_link_libraries(drelm_wayland_vinput PRIVATE drelm_wayland_test_protocols PkgConfig::XKBCOMMON)

# An idle inhibitor held by a window of its own, as a video player holds
# one; and the preload that hides globals from a client.
find_file(DRELM_IDLE_INHIBIT_XML idle-inhibit-unstable-v1.xml PATHS ${WAYLAND_PROTOCOLS_DIR}/unstable/idle-inhibit
  NO_DEFAULT_PATH)
drelm_wayland_protocol(drelm_wayland_inhibitor_protocols ${DRELM_XDG_SHELL_XML} ${DRELM_IDLE_INHIBIT_XML})
add_executable(drelm_wayland_idle_inhibitor wayland_idle_inhibitor.cpp)
target_link_libraries(drelm_wayland_idle_inhibitor PRIVATE drelm_wayland_inhibitor_protocols)
add_library(drelm_wayland_hide_globals SHARED wayland_hide_globals.c)
target_link_libraries(drelm_wayland_hide_globals PRIVATE PkgConfig::WAYLAND ${CMAKE_DL_LIBS})

# Counts the saver's clears and swaps from inside it (LD_PRELOAD).
add_library(drelm_wayland_gl_counter SHARED wayland_gl_counter.c)
target_link_libraries(drelm_wayland_gl_counter PRIVATE ${CMAKE_DL_LIBS})

foreach(test sway sway_config)
  add_test(NAME wayland_${test}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_${test}.sh
      --drelm $<TARGET_FILE:drelm> --vinput $<TARGET_FILE:drelm_wayland_vinput>
      --shapes-tool $<TARGET_FILE:drelm-shapes>)
  set_tests_properties(wayland_${test} PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()

add_test(NAME wayland_picture
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_picture.sh
    --drelm $<TARGET_FILE:drelm> --gl-counter $<TARGET_FILE:drelm_wayland_gl_counter>
    --shapes-tool $<TARGET_FILE:drelm-shapes>)
set_tests_properties(wayland_picture PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)

# Weston has no idle protocol, so --idle there asks the session bus: the
# tests' own, with a stand-in for GNOME's idle monitor.
pkg_check_modules(LIBSYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
add_executable(drelm_fake_idle_monitor wayland_fake_idle_monitor.cpp)
target_link_libraries(drelm_fake_idle_monitor PRIVATE PkgConfig::LIBSYSTEMD)
add_test(NAME wayland_weston
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_weston.sh
    --drelm $<TARGET_FILE:drelm> --shapes-tool $<TARGET_FILE:drelm-shapes>
    --monitor $<TARGET_FILE:drelm_fake_idle_monitor>)
set_tests_properties(wayland_weston PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)

# Input on headless mutter, through its remote-desktop session.
add_executable(drelm_wayland_mutter_input wayland_mutter_input.cpp)
target_link_libraries(drelm_wayland_mutter_input PRIVATE PkgConfig::LIBSYSTEMD)
add_test(NAME wayland_mutter
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_mutter.sh
    --drelm $<TARGET_FILE:drelm> --input $<TARGET_FILE:drelm_wayland_mutter_input>
    --shapes-tool $<TARGET_FILE:drelm-shapes>)
set_tests_properties(wayland_mutter PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)

# The trails under a swap that leaves the back buffer undefined (swap_shim.c).
add_test(NAME wayland_undefined_swap
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_undefined_swap.sh
    --drelm $<TARGET_FILE:drelm> --shapes-tool $<TARGET_FILE:drelm-shapes> --shim $<TARGET_FILE:drelm_swap_shim>)
set_tests_properties(wayland_undefined_swap PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)

# The lock's tests' helpers, where the tree has the lock: a client of their
# own that shows a window and counts the keys it receives (and can hold an
# idle inhibitor), a stand-in for logind's Lock signal, and the check of the
# prompt on a screenshot.
if("LOCK" IN_LIST DRELM_PLATFORM_KEYS)
  find_file(DRELM_IDLE_INHIBIT_XML idle-inhibit-unstable-v1.xml
    PATHS ${WAYLAND_PROTOCOLS_DIR}/unstable/idle-inhibit NO_DEFAULT_PATH)
  drelm_wayland_protocol(drelm_lock_test_protocols ${DRELM_XDG_SHELL_XML} ${DRELM_IDLE_INHIBIT_XML})
  add_executable(drelm_wayland_key_client wayland_key_client.cpp)
  target_link_libraries(drelm_wayland_key_client PRIVATE drelm_lock_test_protocols)
  add_executable(drelm_wayland_fake_logind wayland_fake_logind.cpp)
  target_link_libraries(drelm_wayland_fake_logind PRIVATE PkgConfig::LIBSYSTEMD)
  add_executable(drelm_lock_prompt_check lock_prompt_check.cpp)
  target_link_libraries(drelm_lock_prompt_check PRIVATE drelm_lock_picture)
  # Debian 12's sway 1.7 and weston have no session lock: one line and 1,
  # nothing drawn. The lock itself is tested on Debian 13's sway and labwc.
  add_test(NAME wayland_lock_absent
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_lock_absent.sh
      --drelm $<TARGET_FILE:drelm> --shapes-tool $<TARGET_FILE:drelm-shapes>)
  set_tests_properties(wayland_lock_absent PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)
endif()
