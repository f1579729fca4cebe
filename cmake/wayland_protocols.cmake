# The Wayland backend's libraries and protocols, found for the Linux tree:
# wayland-client, wayland-egl and EGL from their packages, the protocol
# descriptions from the packages that ship them (wayland-protocols for
# xdg-shell, ext-idle-notify-v1, and wp_viewporter with wp_fractional_scale_v1
# for buffers at an output's scale; plasma-wayland-protocols for KDE's idle
# protocol; and the wlroots protocols, layer shell and the tests' virtual
# pointer, unpacked by scripts/install-deps.sh into DRELM_WLR_PROTOCOLS_DIR).
# wayland-scanner turns each into a header and its code in the build tree.
# A tree gets the WAYLAND key unless its builder turns DRELM_WAYLAND off; a
# piece that is missing stops the configure step and is named.
set(DRELM_WLR_PROTOCOLS_DIR /usr/local/share/wlr-protocols CACHE PATH
  "Folder of the wlroots protocol descriptions (unstable/wlr-layer-shell-unstable-v1.xml ...)")

find_package(PkgConfig REQUIRED)
# libsystemd for its bus library: GNOME gives its idle time on the session bus.
pkg_check_modules(WAYLAND QUIET IMPORTED_TARGET wayland-client wayland-egl egl libsystemd)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_file(DRELM_XDG_SHELL_XML xdg-shell.xml PATHS ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell NO_DEFAULT_PATH)
find_file(DRELM_IDLE_NOTIFY_XML ext-idle-notify-v1.xml PATHS ${WAYLAND_PROTOCOLS_DIR}/staging/ext-idle-notify
  NO_DEFAULT_PATH)
find_file(DRELM_VIEWPORTER_XML viewporter.xml PATHS ${WAYLAND_PROTOCOLS_DIR}/stable/viewporter NO_DEFAULT_PATH)
find_file(DRELM_FRACTIONAL_SCALE_XML fractional-scale-v1.xml PATHS ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale
  NO_DEFAULT_PATH)
find_file(DRELM_KDE_IDLE_XML idle.xml PATHS /usr/share/plasma-wayland-protocols NO_DEFAULT_PATH)
find_file(DRELM_LAYER_SHELL_XML wlr-layer-shell-unstable-v1.xml PATHS ${DRELM_WLR_PROTOCOLS_DIR}/unstable NO_DEFAULT_PATH)
find_file(DRELM_VIRTUAL_POINTER_XML wlr-virtual-pointer-unstable-v1.xml PATHS ${DRELM_WLR_PROTOCOLS_DIR}/unstable
  NO_DEFAULT_PATH)

# Each piece the backend needs, with the Debian package that brings it.
set(missing)
if(NOT WAYLAND_FOUND)
  list(APPEND missing "wayland-client, wayland-egl, egl and libsystemd (libwayland-dev, libegl-dev, libsystemd-dev)")
endif()
if(NOT WAYLAND_SCANNER)
  list(APPEND missing "wayland-scanner (libwayland-bin)")
endif()
if(NOT (DRELM_XDG_SHELL_XML AND DRELM_IDLE_NOTIFY_XML AND DRELM_VIEWPORTER_XML AND DRELM_FRACTIONAL_SCALE_XML))
  list(APPEND missing "xdg-shell, ext-idle-notify-v1, viewporter and fractional-scale-v1 (wayland-protocols 1.31 or later)")
endif()
if(NOT DRELM_KDE_IDLE_XML)
  list(APPEND missing "KDE's idle protocol (plasma-wayland-protocols)")
endif()
if(NOT DRELM_LAYER_SHELL_XML)
  list(APPEND missing "${DRELM_WLR_PROTOCOLS_DIR}/unstable/wlr-layer-shell-unstable-v1.xml (the wlroots protocols, "
    "which scripts/install-deps.sh unpacks there)")
endif()

# The Wayland saver is part of drelm: a tree without it is made only where
# its builder asks for one (-DDRELM_WAYLAND=OFF), never because a package
# was missing, so that `drelm --wayland` works wherever drelm was built.
option(DRELM_WAYLAND "Build drelm's Wayland saver (drelm --wayland)" ON)
if(NOT DRELM_WAYLAND)
  message(STATUS "Wayland backend: not built (DRELM_WAYLAND is OFF)")
elseif(missing)
  list(JOIN missing "; " missing)
  message(FATAL_ERROR "drelm's Wayland saver needs what is not found here: ${missing}. "
    "scripts/install-deps.sh programs installs it all; -DDRELM_WAYLAND=OFF builds drelm without it.")
else()
  list(APPEND DRELM_PLATFORM_KEYS WAYLAND)
  message(STATUS "Wayland backend: built")
endif()

#   drelm_wayland_protocol(<library> <xml>...)
# A static library of the protocols' generated code; its include folder
# holds their client headers (<name>-client-protocol.h).
function(drelm_wayland_protocol library)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${library})
  set(sources)
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(OUTPUT ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
      DEPENDS ${xml} VERBATIM)
    list(APPEND sources ${dir}/${name}-protocol.c ${dir}/${name}-client-protocol.h)
  endforeach()
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PUBLIC ${dir})
  target_link_libraries(${library} PUBLIC PkgConfig::WAYLAND)
endfunction()
