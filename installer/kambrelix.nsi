; kambrelix-setup.exe: installs the Windows package for the current user, with
; no administrator rights: the files into the user's programs folder (the
; 64-bit pair only on a 64-bit Windows), shortcuts in the Start menu and,
; when chosen, in the Startup folder, and an uninstaller that quits a running
; converter and removes all of it. Over an installed copy it replaces every
; file and starts the converter again if it was running. Nothing it does
; writes outside the user's own folders and registry: a library that a
; running application still holds is moved out of the way and removed at the
; user's next log-on by a run-once entry of the user's own.
;
; makensis -DSTAGE=DIR -DOUTFILE=FILE -DICON=FILE kambrelix.nsi
;   STAGE   the package's files as the zip holds them (stripped binaries,
;           README.txt, web/); the 64-bit pair is taken when it is there
;   OUTFILE the installer to write
;   ICON    the converter's icon, for the installer and the uninstaller

Unicode true
SetCompressor /SOLID lzma
; The manifest of the installer and the uninstaller: asInvoker, and every
; Windows version it knows, so that Windows never redirects their writes.
RequestExecutionLevel user
ManifestSupportedOS all
; A file that cannot be written ends the installation: never a skipped file,
; so never an old file left beside the new ones.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "KAMBRELIX"
!define VERSION "3.1"
!define CONTROLLER_CLASS "KAMBRELIX"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KAMBRELIX"
!define MENU_FOLDER "$SMPROGRAMS\KAMBRELIX"
!define STARTUP_LINK "$SMSTARTUP\KAMBRELIX.lnk"
!define RUNONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"
!define RATES_FOLDER "$APPDATA\KAMBRELIX"
!define UNINSTALLER_RUNONCE "KAMBRELIX uninstaller"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; The user's own programs folder: writable without elevation.
InstallDir "$LOCALAPPDATA\Programs\KAMBRELIX"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
; The uninstaller's window and its questions carry this caption.
UninstallCaption "${PRODUCT} ${VERSION} Uninstall"

VIProductVersion "3.1.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "Kambrelix Software"
VIAddVersionKey "LegalCopyright" "(c) 1998-2026 Kambrelix Software"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\TALVOR.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\web\index.htm"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the help page"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; 1 when a converter was running and was asked to quit, in $ControllerWasRunning.
Var ControllerWasRunning

; A running converter holds the hook library: File, Quit (command 100) is
; posted to its window, which is then waited for, at most ten seconds.
!macro QuitController
  StrCpy $ControllerWasRunning 0
  FindWindow $0 "${CONTROLLER_CLASS}" ""
  ${If} $0 <> 0
    StrCpy $ControllerWasRunning 1
    DetailPrint "Quitting the running ${PRODUCT}"
    System::Call "user32::PostMessageW(p $0, i 0x111, p 100, p 0)"
    StrCpy $1 0
    ${Do}
      Sleep 100
      FindWindow $0 "${CONTROLLER_CLASS}" ""
      IntOp $1 $1 + 1
      ${If} $0 = 0
      ${OrIf} $1 >= 100
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
!macroend

; Push FILE, Call [un.]RemoveNowOrAtLogOn, Pop RESULT: FILE is gone from its
; folder ("ok") or is still there ("in use"). Other programs let go of the
; hook library a little after the converter has quit, so deleting is tried for
; a few seconds. A file still in use (a library loaded into a running
; application, which Windows lets rename but not delete) is then moved to a
; name of its own in the user's temporary folder, or beside the installation
; folder when that is on another drive, and the user's RunOnce key deletes it
; at the next log-on. Nothing machine-wide, so no administrator is needed.
!macro REMOVE_NOW_OR_AT_LOG_ON UN
Function ${UN}RemoveNowOrAtLogOn
  Exch $R9
  Push $R8
  Push $R7
  StrCpy $R8 0
  ${Do}
    ${IfNot} ${FileExists} $R9
    ${OrIf} $R8 >= 12
      ${Break}
    ${EndIf}
    Delete $R9
    ${If} ${FileExists} $R9
      Sleep 250
    ${EndIf}
    IntOp $R8 $R8 + 1
  ${Loop}
  ${If} ${FileExists} $R9
    GetTempFileName $R7
    Delete $R7
    Rename $R9 $R7
    ${If} ${FileExists} $R9
      GetTempFileName $R7 "$INSTDIR\.."
      Delete $R7
      Rename $R9 $R7
    ${EndIf}
    ${IfNot} ${FileExists} $R9
      DetailPrint "In use, removed at the next log-on: $R9"
      WriteRegStr HKCU "${RUNONCE_KEY}" "${PRODUCT} $R7" '"$SYSDIR\cmd.exe" /c del /f /q "$R7"'
    ${EndIf}
  ${EndIf}
  ${If} ${FileExists} $R9
    StrCpy $R9 "in use"
  ${Else}
    StrCpy $R9 "ok"
  ${EndIf}
  Pop $R7
  Pop $R8
  Exch $R9
FunctionEnd
!macroend
!insertmacro REMOVE_NOW_OR_AT_LOG_ON ""
!insertmacro REMOVE_NOW_OR_AT_LOG_ON "un."

; The old build's programs and libraries leave the installation folder before
; any new file goes in; one that cannot go ends the installation, so files of
; two builds never stand side by side.
!macro ClearForNewBuild FILE
  Push "${FILE}"
  Call RemoveNowOrAtLogOn
  Pop $0
  ${If} $0 != "ok"
    MessageBox MB_OK|MB_ICONSTOP "${FILE} is in use and cannot be replaced.$\r$\nClose the programs that use it, then run the setup again." /SD IDOK
    Abort "${FILE} is in use and cannot be replaced"
  ${EndIf}
!macroend

!macro RemoveOnUninstall FILE
  Push "${FILE}"
  Call un.RemoveNowOrAtLogOn
  Pop $0
  ${If} $0 != "ok"
    DetailPrint "Could not be removed: ${FILE}"
  ${EndIf}
!macroend

Section "${PRODUCT} ${VERSION}" SectionMain
  SectionIn RO
  !insertmacro QuitController
  SetOutPath "$INSTDIR"
  !insertmacro ClearForNewBuild "$INSTDIR\TALVOR.exe"
  !insertmacro ClearForNewBuild "$INSTDIR\TALVOR64.exe"
  !insertmacro ClearForNewBuild "$INSTDIR\MERVINTA.dll"
  !insertmacro ClearForNewBuild "$INSTDIR\MERVINTA64.dll"
  !insertmacro ClearForNewBuild "$INSTDIR\eurorate.exe"
  File "${STAGE}/TALVOR.exe"
  File "${STAGE}/MERVINTA.dll"
  ; A 32-bit Windows runs no 64-bit program: the pair would be dead weight.
  ${If} ${RunningX64}
    !if /FileExists "${STAGE}/TALVOR64.exe"
      File "${STAGE}/TALVOR64.exe"
    !endif
    !if /FileExists "${STAGE}/MERVINTA64.dll"
      File "${STAGE}/MERVINTA64.dll"
    !endif
  ${EndIf}
  File "${STAGE}/eurorate.exe"
  File "${STAGE}/README.txt"
  SetOutPath "$INSTDIR\web"
  File "${STAGE}/web/index.htm"
  File "${STAGE}/web/currency.htm"
  SetOutPath "$INSTDIR"
  ; An uninstall since the last log-on left its uninstaller to it: this is a new one.
  DeleteRegValue HKCU "${RUNONCE_KEY}" "${UNINSTALLER_RUNONCE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\TALVOR.exe" "" "$INSTDIR\TALVOR.exe" 0
  CreateShortcut "${MENU_FOLDER}\${PRODUCT} Help.lnk" "$INSTDIR\web\index.htm"
  CreateShortcut "${MENU_FOLDER}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe" "_?=$INSTDIR"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kambrelix Software"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\TALVOR.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; _?= runs the uninstaller where it is, not from a copy in the temporary
  ; folder, which could only be removed at the machine's next restart.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; An upgrade gives the user back the converter it quit.
  ${If} $ControllerWasRunning = 1
    DetailPrint "Starting ${PRODUCT} again"
    Exec '"$INSTDIR\TALVOR.exe"'
  ${EndIf}
SectionEnd

Section /o "Start ${PRODUCT} when Windows starts" SectionStartup
  SetShellVarContext current
  CreateShortcut "${STARTUP_LINK}" "$INSTDIR\TALVOR.exe" "" "$INSTDIR\TALVOR.exe" 0
SectionEnd

; Started without _?= (by hand, from the folder), the uninstaller runs from a
; copy of itself in a folder of the temporary folder: that folder goes at the
; next log-on too.
Function un.onInit
  ${If} $EXEDIR != $INSTDIR
    WriteRegStr HKCU "${RUNONCE_KEY}" "${PRODUCT} $EXEDIR" '"$SYSDIR\cmd.exe" /c rmdir /s /q "$EXEDIR"'
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro QuitController
  SetShellVarContext current
  Delete "${STARTUP_LINK}"
  Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
  Delete "${MENU_FOLDER}\${PRODUCT} Help.lnk"
  Delete "${MENU_FOLDER}\Uninstall ${PRODUCT}.lnk"
  RMDir "${MENU_FOLDER}"

  !insertmacro RemoveOnUninstall "$INSTDIR\MERVINTA.dll"
  !insertmacro RemoveOnUninstall "$INSTDIR\MERVINTA64.dll"
  !insertmacro RemoveOnUninstall "$INSTDIR\TALVOR.exe"
  !insertmacro RemoveOnUninstall "$INSTDIR\TALVOR64.exe"
  !insertmacro RemoveOnUninstall "$INSTDIR\eurorate.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\web\index.htm"
  Delete "$INSTDIR\web\currency.htm"
  RMDir "$INSTDIR\web"
  ; Started with _?= (see un.onInit), the uninstaller runs from this file,
  ; which it holds open: the next log-on removes it, and the folder.
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "${RUNONCE_KEY}" "${UNINSTALLER_RUNONCE}" '"$SYSDIR\cmd.exe" /c del /f /q "$INSTDIR\uninstall.exe" & rmdir "$INSTDIR"'
  ${EndIf}
  ; Only when empty: a file the user put there stays, with its folder.
  RMDir "$INSTDIR"

  ; The user's rates are the user's: asked about, and kept by a silent
  ; uninstall. What a killed rates run left behind goes in any case.
  Delete "${RATES_FOLDER}\eur*.tmp"
  ${If} ${FileExists} "${RATES_FOLDER}\eurorate.ini"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Remove your exchange rates file too?$\r$\n${RATES_FOLDER}\eurorate.ini" /SD IDNO IDNO keep_rates
    Delete "${RATES_FOLDER}\eurorate.ini"
    keep_rates:
  ${EndIf}
  RMDir "${RATES_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
