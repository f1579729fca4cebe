; The Windows installer of Drelm, built by the Windows tree's `packages`
; target (makensis -DVERSION=... -DSTAGE=... see windows.cmake).
;
; It puts drelm.scr and DRELM2S.DAT in the 64-bit system folder, where the
; system's screen-saver list finds them for every user, keeps only its
; uninstaller in Program Files\Drelm, registers that uninstaller with the
; system's list of programs and, if asked, makes Drelm the user's screen
; saver. The uninstaller takes away exactly that, and gives the user back the
; screen saver Drelm replaced.
;
; Silent use: setup.exe /S installs; /S /ACTIVATE also makes Drelm the
; screen saver; uninstall.exe /S removes it again.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include MUI2.nsh
!include Sections.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Drelm"
!define DESKTOP_KEY "Control Panel\Desktop"
; What the installer changed for this user, so the uninstaller can undo it.
!define STATE_KEY "Software\Drelm"

Name "Drelm ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Drelm"
RequestExecutionLevel admin
BrandingText "Drelm ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "Drelm"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Drelm ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_WELCOMEPAGE_TEXT "This installs the Drelm screen saver in the system folder, so that it shows in the screen-saver list of every user.$\r$\n$\r$\nClick Next to continue."
!define MUI_FINISHPAGE_TEXT "Drelm is installed. Choose it in the system's screen-saver settings: Settings... shows its about dialog, and Preview runs it full screen."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Drelm screen saver (required)" SecSaver
  SectionIn RO
  ; The 64-bit system folder itself, never the 32-bit one behind it.
  ${DisableX64FSRedirection}
  SetOutPath "$SYSDIR"
  File "${STAGE}\drelm.scr"
  File "${STAGE}\DRELM2S.DAT"
  ${EnableX64FSRedirection}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Drelm screen saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\drelm.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecSaver} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Drelm my screen saver" SecCurrent
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ; Installing again must not forget the saver of before Drelm.
  ${If} $0 != "$SYSDIR\drelm.scr"
    WriteRegStr HKCU "${STATE_KEY}" "PreviousScreenSaver" $0
    ClearErrors
    ReadRegStr $1 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${IfNot} ${Errors}
      WriteRegStr HKCU "${STATE_KEY}" "PreviousScreenSaveActive" $1
    ${EndIf}
  ${EndIf}
  WriteRegStr HKCU "${STATE_KEY}" "ChoseDrelm" "1"
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\drelm.scr"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

Function .onInit
  SetRegView 64
  ; Silently, Drelm becomes the screen saver only when asked to.
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ACTIVATE" $1
    ${If} ${Errors}
      !insertmacro UnselectSection ${SecCurrent}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  ${DisableX64FSRedirection}
  Delete "$SYSDIR\drelm.scr"
  Delete "$SYSDIR\DRELM2S.DAT"
  ${EnableX64FSRedirection}

  ; The screen saver goes back to what it was, if Drelm is still the one the
  ; installer chose.
  ReadRegStr $0 HKCU "${STATE_KEY}" "ChoseDrelm"
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "1"
  ${AndIf} $1 == "$SYSDIR\drelm.scr"
    ReadRegStr $2 HKCU "${STATE_KEY}" "PreviousScreenSaver"
    ${If} $2 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $2
    ${EndIf}
    ClearErrors
    ReadRegStr $3 HKCU "${STATE_KEY}" "PreviousScreenSaveActive"
    ${If} ${Errors}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $3
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${STATE_KEY}"

  ; This is a copy of the uninstaller that uninstall.exe started just before
  ; it ended; while it is still ending its file cannot be deleted, and the
  ; folder would stay with it. On a busy machine that takes a while: tried
  ; again for up to a minute.
  StrCpy $4 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\uninstall.exe"
    ${If} ${Errors}
    ${AndIf} $4 < 600
      Sleep 100
      IntOp $4 $4 + 1
    ${Else}
      ${ExitDo}
    ${EndIf}
  ${Loop}
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
