# The two helpers every folder builds its targets with, so that each folder
# says in one place what it builds on every platform: a target's shared files
# and its per-platform files stand together in one call, and a reader sees
# at a glance which files a tree leaves out.
#
# A tree has a set of platform keys: POSIX or WIN32 for the operating system's
# run time, X11 for the window system (none in the platform-neutral tree and
# in the browser's, whose page owns the canvas), and WAYLAND beside X11
# unless the tree is configured with DRELM_WAYLAND off (`drelm --wayland`
# then says so), and LOCK with WAYLAND for the lock's parts (drelm --lock).

if(WIN32)
  set(DRELM_PLATFORM win32)
  set(DRELM_PLATFORM_KEYS WIN32)
elseif(EMSCRIPTEN)
  # emscripten's run time is POSIX's (clock_gettime, open, read).
  set(DRELM_PLATFORM web)
  set(DRELM_PLATFORM_KEYS POSIX)
else()
  set(DRELM_PLATFORM x11)
  set(DRELM_PLATFORM_KEYS POSIX)
  if(NOT DRELM_UNIT_ONLY)
    list(APPEND DRELM_PLATFORM_KEYS X11)
  endif()
endif()

# The window system's libraries, found once for every folder (imported
# targets are seen only below the folder that finds them).
if("X11" IN_LIST DRELM_PLATFORM_KEYS)
  find_package(X11 REQUIRED)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
  include(${CMAKE_CURRENT_LIST_DIR}/wayland_protocols.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/lock_libraries.cmake)
endif()

#   drelm_platform_sources(<target> [WIN32 files...] [POSIX files...] [X11 files...]
#                          [WAYLAND files...] [NOWAYLAND files...] [LOCK files...]
#                          [LIBS_WIN32 libs...] [LIBS_POSIX libs...] [LIBS_X11 libs...]
#                          [LIBS_WAYLAND libs...] [LIBS_LOCK libs...])
# Adds the files (privately) and the libraries (publicly) of this tree's keys;
# NOWAYLAND's files go into an X11 tree that has no WAYLAND key.
function(drelm_platform_sources target)
  cmake_parse_arguments(arg "" "" "WIN32;POSIX;X11;WAYLAND;NOWAYLAND;LOCK;LIBS_WIN32;LIBS_POSIX;LIBS_X11;LIBS_WAYLAND;LIBS_LOCK" ${ARGN})
  foreach(key IN LISTS DRELM_PLATFORM_KEYS)
    if(arg_${key})
      target_sources(${target} PRIVATE ${arg_${key}})
    endif()
    if(arg_LIBS_${key})
      target_link_libraries(${target} PUBLIC ${arg_LIBS_${key}})
    endif()
  endforeach()
  if(arg_NOWAYLAND AND "X11" IN_LIST DRELM_PLATFORM_KEYS AND NOT "WAYLAND" IN_LIST DRELM_PLATFORM_KEYS)
    target_sources(${target} PRIVATE ${arg_NOWAYLAND})
  endif()
endfunction()

#   drelm_add_gtest(<target> [WORKING_DIRECTORY dir] [PROPERTIES prop value...])
# Registers a GoogleTest executable with CTest in either tree: each test case
# on its own natively, the whole executable under Wine in the Windows tree
# (listing the cases would start Wine once more for every build), named
# without the drelm_ prefix. A value-parameterised case is named by its
# suite's name generator, not by the bytes of its parameter.
function(drelm_add_gtest target)
  cmake_parse_arguments(arg "" "WORKING_DIRECTORY" "PROPERTIES" ${ARGN})
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(CMAKE_CROSSCOMPILING)
    string(REGEX REPLACE "^drelm_" "" name ${target})
    add_test(NAME ${name} COMMAND ${target} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    if(arg_PROPERTIES)
      set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
  else()
    include(GoogleTest)
    if(arg_PROPERTIES)
      set(properties PROPERTIES ${arg_PROPERTIES})
    endif()
    gtest_discover_tests(${target} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY}
      DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${properties})
  endif()
endfunction()
