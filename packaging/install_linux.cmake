# Run by cmake --install (and by CPack) after the files of linux.cmake are in
# place: writes the files that name installed paths, for the prefix of this
# installation, links bin/drelm and bin/drelm-render to the programs beside
# the library and strips the executables. The desktop entry for
# mate-screensaver is written only where that host can start the program.
# DESTDIR is honoured throughout.

function(drelm_full out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

drelm_full(hack_dir "${DRELM_HACK_DIR}")
drelm_full(bin_dir "${DRELM_BIN_DIR}")
drelm_full(data_dir "${DRELM_DATA_DIR}")
drelm_full(man_dir "${DRELM_MAN_DIR}")
drelm_full(doc_dir "${DRELM_DOC_DIR}")
set(DRELM_HACK "${hack_dir}/drelm")
set(DRELM_BIN "${bin_dir}/drelm")
set(DRELM_LIBRARY "${hack_dir}/DRELM2S.DAT")
set(DRELM_RENDER "${hack_dir}/drelm-render")
set(DRELM_XML "${data_dir}/xscreensaver/config/drelm.xml")
set(DRELM_DESKTOP "${data_dir}/applications/screensavers/drelm.desktop")
set(DRELM_AUTOSTART "${doc_dir}/examples/drelm-wayland.desktop")

# drelm_install_written TEMPLATE DIR NAME [gzip]: TEMPLATE with the paths
# above filled in, written straight into its place (nothing is written into
# the build tree, which the installing user may not own), compressed as
# Debian wants it when asked (best, no name or time stamp: the same input
# always gives the same bytes).
function(drelm_install_written template dir name)
  set(file "$ENV{DESTDIR}${dir}/${name}")
  if(ARGN STREQUAL "gzip")
    message(STATUS "Installing: ${file}.gz")
  else()
    message(STATUS "Installing: ${file}")
  endif()
  configure_file("${DRELM_SOURCE}/${template}" "${file}" @ONLY)
  if(ARGN STREQUAL "gzip")
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
    set(file "${file}.gz")
  endif()
  file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${file}" PARENT_SCOPE)
endfunction()

drelm_install_written(drelm.6.in "${man_dir}/man6" drelm.6 gzip)
drelm_install_written(drelm-shapes.1.in "${man_dir}/man1" drelm-shapes.1 gzip)
drelm_install_written(drelm-render.1.in "${man_dir}/man1" drelm-render.1 gzip)
# mate-screensaver lists every entry of the XDG data folders but starts a
# theme's program only from the folders it knows. An entry under another
# prefix (~/.local, /usr/local) would hide the working entry of a package
# installed beside it, and its own theme would stay black: it is left out.
set(drelm_mate_starts_from /usr/libexec/xscreensaver /usr/lib/xscreensaver)
list(FIND drelm_mate_starts_from "${hack_dir}" mate_starts_it)
if(mate_starts_it GREATER -1)
  drelm_install_written(drelm.desktop.in "${data_dir}/applications/screensavers" drelm.desktop)
else()
  list(JOIN drelm_mate_starts_from " and " folders)
  message(STATUS "Skipping: ${data_dir}/applications/screensavers/drelm.desktop (mate-screensaver starts "
    "programs only from ${folders}, not ${hack_dir})")
endif()
drelm_install_written(changelog "${doc_dir}" changelog gzip)

# PAM's service file for drelm --lock. PAM reads only /etc/pam.d, so it goes
# there whatever the prefix: into DESTDIR when one is given (the package's
# staging tree), else where /etc/pam.d can be written (root's make install).
# A user's make install into a prefix of their own cannot; it says how to put
# the file there instead (without it, PAM falls back to /etc/pam.d/other,
# which Debian points at the same common-auth).
set(pam_dir "$ENV{DESTDIR}/etc/pam.d")
execute_process(COMMAND test -w /etc/pam.d RESULT_VARIABLE pam_not_writable)
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR NOT pam_not_writable)
  message(STATUS "Installing: ${pam_dir}/drelm")
  file(MAKE_DIRECTORY "${pam_dir}")
  configure_file("${DRELM_SOURCE}/drelm.pam" "${pam_dir}/drelm" COPYONLY)
  file(CHMOD "${pam_dir}/drelm" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${pam_dir}/drelm")
else()
  message(STATUS "Skipping: /etc/pam.d/drelm (not writable here); as root: "
    "install -m 644 ${DRELM_SOURCE}/drelm.pam /etc/pam.d/drelm")
endif()

# bin/drelm and bin/drelm-render: relative links, so the installed tree may
# be moved as a whole; the programs resolve them (/proc/self/exe) and find
# their library.
file(MAKE_DIRECTORY "$ENV{DESTDIR}${bin_dir}")
set(programs)
foreach(program ${DRELM_BESIDE_LIBRARY})
  file(RELATIVE_PATH link_target "${bin_dir}" "${hack_dir}/${program}")
  set(link "$ENV{DESTDIR}${bin_dir}/${program}")
  message(STATUS "Installing: ${link} -> ${link_target}")
  file(CREATE_LINK "${link_target}" "${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
  list(APPEND programs "$ENV{DESTDIR}${hack_dir}/${program}")
endforeach()

# The build keeps its debug information; the installed programs do not need it.
foreach(tool ${DRELM_TOOLS})
  list(APPEND programs "$ENV{DESTDIR}${bin_dir}/${tool}")
endforeach()
foreach(program ${programs})
  execute_process(COMMAND "${DRELM_STRIP}" --strip-unneeded --remove-section=.comment --remove-section=.note
    "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "stripping ${program} failed")
  endif()
endforeach()
