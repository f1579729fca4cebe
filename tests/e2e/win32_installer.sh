#!/usr/bin/env bash
# The NSIS installer under Wine, as an administrator would use it:
# setup.exe /S puts drelm.scr and DRELM2S.DAT in the 64-bit system folder and
# registers its uninstaller with the system's list of programs, but leaves
# the user's screen saver alone; the installed drelm.scr /c opens the about
# dialog and drelm.scr the demo, finding the library in that folder.
# setup.exe /S /ACTIVATE makes Drelm the screen saver; the silent uninstall
# then gives back the saver of before and leaves neither files nor registry
# entries of Drelm behind.
#   win32_installer.sh SETUP PROBE STAGED_SCR VERSION
SETUP=$(realpath "$1")
STAGED=$(realpath "$3")
VERSION=$4
set -- --scr "$STAGED" --win-probe "$2"
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine

sys=$WINEPREFIX/drive_c/windows/system32
uninstaller='C:\Program Files\Drelm\uninstall.exe'
uninstaller_unix="$WINEPREFIX/drive_c/Program Files/Drelm/uninstall.exe"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drelm'
desktop_key='HKCU\Control Panel\Desktop'

# reg_value KEY NAME: the value's data as reg query shows it, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n {sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit}'
}
# no_key KEY: reg says there is no such key (exit code 1); one that did not
# get to say (ended otherwise) has said nothing either way.
no_key() {
  wine reg query "$1" >/dev/null 2>&1
  (($? == 1))
}
# setup ARGS...: runs setup.exe to its end, prints its exit code as Windows
# reports it (adapter_wine.sh's windows_run).
setup() {
  local status
  rm -f "$WORK/setup.code"
  (cd "$WORK" && timeout 120 "$WINE_RUN" "$WIN_PROBE" run "Z:$WORK/setup.code" "Z:$SETUP" "$@" >>"$WORK/wine.log" 2>&1)
  status=$?
  code_in "$WORK/setup.code" "$status"
}
# Every file of the prefix but Wine's own scratch folders.
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . -type f ! -path './users/*/Temp/*' ! -path './windows/temp/*' | sort)
}

# A screen saver chosen before Drelm comes, for the uninstaller to give back.
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\before.scr' /f >/dev/null 2>&1
wine reg add "$desktop_key" /v ScreenSaveActive /t REG_SZ /d 0 /f >/dev/null 2>&1
prefix_files >"$WORK/before"

check "setup.exe /S ends with 0" equals "$(setup /S)" 0
check "drelm.scr is in the system folder" cmp -s "$sys/drelm.scr" "$STAGED"
check "DRELM2S.DAT beside it" cmp -s "$sys/DRELM2S.DAT" "$(dirname "$STAGED")/DRELM2S.DAT"
check "the uninstaller in Program Files\\Drelm" test -f "$uninstaller_unix"
check "nothing in the 32-bit system folder" test ! -e "$WINEPREFIX/drive_c/windows/syswow64/drelm.scr"

expect() {  # expect KEY NAME DATA
  check "$2 = $3" equals "$(reg_value "$1" "$2")" "$3"
}
expect "$uninstall_key" DisplayName "Drelm screen saver"
expect "$uninstall_key" DisplayVersion "$VERSION"
expect "$uninstall_key" Publisher "The Drelm Project"
expect "$uninstall_key" DisplayIcon 'C:\windows\system32\drelm.scr,0'
expect "$uninstall_key" UninstallString "\"$uninstaller\""
expect "$uninstall_key" QuietUninstallString "\"$uninstaller\" /S"
expect "$uninstall_key" NoModify 0x1
expect "$uninstall_key" NoRepair 0x1
check "the uninstall entry names no example.org placeholder" \
  bash -c "! wine reg query '$uninstall_key' 2>/dev/null | grep -qi 'example\.org'"
check "nor does the installer's version record" bash -c "! strings -el '$SETUP' | grep -qi 'example\.org'"
expect "$desktop_key" SCRNSAVE.EXE 'C:\windows\system32\before.scr'
check "silently, the user's screen saver stays as it was" equals "$(reg_value "$desktop_key" ScreenSaveActive)" 0

# start_installed TAG ARGS...: the installed saver as the system starts it,
# by its full path, from a folder without a library.
start_installed() {
  local tag=$1
  shift
  start_program "$tag" "$WORK" 'C:\windows\system32\drelm.scr' "$@"
}

start_installed about /c
id=$(window '^Drelm Screensaver About$')
check "the installed drelm.scr /c opens the about dialog" test -n "$id"
if [[ -n $id ]]; then
  focused "$id" 10
  alt_f4 "$id"
  check "which closes with 0" ends_with 0 about
fi

start_installed demo
id=$(window '^Drelm Demo \(click 4 info\) - [0-9]+ Fps$')
check "the installed drelm.scr runs the demo" test -n "$id"
if [[ -n $id ]]; then
  read -r x y w h < <(geometry "$id")
  shot demo "$x" $((y + 30)) "$w" $((h - 30)) >/dev/null
  check "drawing the shapes of the installed library" at_least "$(count_pixels "$WORK/demo.png" 'r + g + b > 150')" 200
  focused "$id" 10
  alt_f4 "$id"
  check "which closes with 0" ends_with 0 demo
fi

# Again, asked to become the screen saver: over the installed copy.
check "setup.exe /S /ACTIVATE ends with 0" equals "$(setup /S /ACTIVATE)" 0
expect "$desktop_key" SCRNSAVE.EXE 'C:\windows\system32\drelm.scr'
expect "$desktop_key" ScreenSaveActive 1

# The uninstaller hands over to a copy of itself and returns at once: wait
# for its work to show.
(cd "$WORK" && timeout 120 wine "$uninstaller" /S >>"$WORK/wine.log" 2>&1)
gone_all() {
  [[ ! -e $sys/drelm.scr && ! -e $sys/DRELM2S.DAT && ! -e $uninstaller_unix ]] && no_key "$uninstall_key"
}
check "the silent uninstall removes the files and the uninstall entry" wait_until "$E2E_PATIENCE" gone_all
check "the Drelm folder in Program Files is gone" test ! -e "$WINEPREFIX/drive_c/Program Files/Drelm"
check "no file of Drelm is left anywhere" equals "$(prefix_files | comm -13 "$WORK/before" - | tr '\n' ' ')" ""
check "nor its own registry key" no_key 'HKCU\Software\Drelm'
expect "$desktop_key" SCRNSAVE.EXE 'C:\windows\system32\before.scr'
expect "$desktop_key" ScreenSaveActive 0
finish
