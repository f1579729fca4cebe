# The lock's libraries and protocol, found for the Linux tree: PAM for the
# user's proof (libpam0g-dev), xkbcommon for the keyboard, Pango over Cairo
# for the prompt's text, and ext-session-lock-v1's description from the
# wayland-protocols package (staging/ext-session-lock; Debian 12 and 13 both
# ship it there). Only where all are found, and the tree has the Wayland
# backend, does it get the LOCK key; elsewhere `drelm --lock` says what it
# lacks. The tests find pam_wrapper (libpam-wrapper) for themselves.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LOCK_TEXT QUIET IMPORTED_TARGET pangocairo)
pkg_check_modules(XKBCOMMON QUIET IMPORTED_TARGET xkbcommon)
find_path(DRELM_PAM_INCLUDE_DIR security/pam_appl.h)
find_library(DRELM_PAM_LIBRARY pam)
find_file(DRELM_SESSION_LOCK_XML ext-session-lock-v1.xml
  PATHS ${WAYLAND_PROTOCOLS_DIR}/staging/ext-session-lock NO_DEFAULT_PATH)
if(DRELM_PAM_INCLUDE_DIR AND DRELM_PAM_LIBRARY AND NOT TARGET Drelm::Pam)
  add_library(Drelm::Pam INTERFACE IMPORTED GLOBAL)
  target_include_directories(Drelm::Pam INTERFACE ${DRELM_PAM_INCLUDE_DIR})
  target_link_libraries(Drelm::Pam INTERFACE ${DRELM_PAM_LIBRARY})
endif()

if("WAYLAND" IN_LIST DRELM_PLATFORM_KEYS AND LOCK_TEXT_FOUND AND XKBCOMMON_FOUND AND TARGET Drelm::Pam
   AND DRELM_SESSION_LOCK_XML)
  list(APPEND DRELM_PLATFORM_KEYS LOCK)
  message(STATUS "Wayland lock: built")
else()
  message(STATUS "Wayland lock: not built (needs the Wayland backend, libpam0g-dev, libxkbcommon-dev, "
    "libpango1.0-dev and wayland-protocols' staging/ext-session-lock/ext-session-lock-v1.xml)")
endif()
