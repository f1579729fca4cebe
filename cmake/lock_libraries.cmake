# The lock's libraries and protocol, found for the Linux tree: PAM for the
# user's proof (libpam0g-dev), xkbcommon for the keyboard, Pango over Cairo
# for the prompt's text (libpango1.0-dev), and ext-session-lock-v1's
# description from the wayland-protocols package (staging/ext-session-lock;
# Debian 12 and 13 both ship it there). The lock is part of the Wayland
# saver: a tree with the WAYLAND key gets the LOCK key too, and a piece that
# is missing stops the configure step and is named, as for the saver. The
# tests find pam_wrapper (libpam-wrapper) for themselves.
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

if("WAYLAND" IN_LIST DRELM_PLATFORM_KEYS)
  set(missing)
  if(NOT TARGET Drelm::Pam)
    list(APPEND missing "PAM (libpam0g-dev)")
  endif()
  if(NOT XKBCOMMON_FOUND)
    list(APPEND missing "xkbcommon (libxkbcommon-dev)")
  endif()
  if(NOT LOCK_TEXT_FOUND)
    list(APPEND missing "pangocairo (libpango1.0-dev, libcairo2-dev)")
  endif()
  if(NOT DRELM_SESSION_LOCK_XML)
    list(APPEND missing "ext-session-lock-v1 (wayland-protocols 1.25 or later)")
  endif()
  if(missing)
    list(JOIN missing "; " missing)
    message(FATAL_ERROR "drelm's Wayland lock (drelm --lock) needs what is not found here: ${missing}. "
      "scripts/install-deps.sh programs installs it all; -DDRELM_WAYLAND=OFF builds drelm without Wayland.")
  endif()
  list(APPEND DRELM_PLATFORM_KEYS LOCK)
  message(STATUS "Wayland lock: built")
endif()
