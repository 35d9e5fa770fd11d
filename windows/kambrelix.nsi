; kambrelix-setup.exe: installs the Windows package for the current user, with
; no administrator rights: the files into the user's programs folder,
; shortcuts in the Start menu and, when chosen, in the Startup folder, and an
; uninstaller that quits a running converter and removes all of it.
;
; makensis -DSTAGE=DIR -DOUTFILE=FILE -DICON=FILE kambrelix.nsi
;   STAGE   the package's files as the zip holds them (stripped binaries,
;           README.txt, web/); the 64-bit pair is taken when it is there
;   OUTFILE the installer to write
;   ICON    the converter's icon, for the installer and the uninstaller

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "KAMBRELIX"
!define VERSION "3.1"
!define CONTROLLER_CLASS "KAMBRELIX"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KAMBRELIX"
!define MENU_FOLDER "$SMPROGRAMS\KAMBRELIX"
!define STARTUP_LINK "$SMSTARTUP\KAMBRELIX.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; The user's own programs folder: writable without elevation.
InstallDir "$LOCALAPPDATA\Programs\KAMBRELIX"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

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

; A running converter holds the hook library: File, Quit (command 100) is
; posted to its window, which is then waited for, at most ten seconds.
!macro QuitController
  FindWindow $0 "${CONTROLLER_CLASS}" ""
  ${If} $0 <> 0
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

; Other programs let go of the hook library a little after the converter has
; quit: a file still in use is tried again for a few seconds.
!macro DeleteWithRetry FILE
  StrCpy $1 0
  ${Do}
    ClearErrors
    Delete "${FILE}"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    Sleep 250
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 20
  ${If} ${FileExists} "${FILE}"
    DetailPrint "Still in use, removed at the next restart: ${FILE}"
    Delete /REBOOTOK "${FILE}"
  ${EndIf}
!macroend

Section "${PRODUCT} ${VERSION}" SectionMain
  SectionIn RO
  !insertmacro QuitController
  SetOutPath "$INSTDIR"
  File "${STAGE}/TALVOR.exe"
  File "${STAGE}/MERVINTA.dll"
  !if /FileExists "${STAGE}/TALVOR64.exe"
    File "${STAGE}/TALVOR64.exe"
  !endif
  !if /FileExists "${STAGE}/MERVINTA64.dll"
    File "${STAGE}/MERVINTA64.dll"
  !endif
  File "${STAGE}/eurorate.exe"
  File "${STAGE}/README.txt"
  SetOutPath "$INSTDIR\web"
  File "${STAGE}/web/index.htm"
  File "${STAGE}/web/currency.htm"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\TALVOR.exe" "" "$INSTDIR\TALVOR.exe" 0
  CreateShortcut "${MENU_FOLDER}\${PRODUCT} Help.lnk" "$INSTDIR\web\index.htm"
  CreateShortcut "${MENU_FOLDER}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kambrelix Software"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\TALVOR.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Start ${PRODUCT} when Windows starts" SectionStartup
  SetShellVarContext current
  CreateShortcut "${STARTUP_LINK}" "$INSTDIR\TALVOR.exe" "" "$INSTDIR\TALVOR.exe" 0
SectionEnd

Section "Uninstall"
  !insertmacro QuitController
  SetShellVarContext current
  Delete "${STARTUP_LINK}"
  Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
  Delete "${MENU_FOLDER}\${PRODUCT} Help.lnk"
  Delete "${MENU_FOLDER}\Uninstall ${PRODUCT}.lnk"
  RMDir "${MENU_FOLDER}"

  !insertmacro DeleteWithRetry "$INSTDIR\MERVINTA.dll"
  !insertmacro DeleteWithRetry "$INSTDIR\MERVINTA64.dll"
  !insertmacro DeleteWithRetry "$INSTDIR\TALVOR.exe"
  !insertmacro DeleteWithRetry "$INSTDIR\TALVOR64.exe"
  Delete "$INSTDIR\eurorate.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\web\index.htm"
  Delete "$INSTDIR\web\currency.htm"
  RMDir "$INSTDIR\web"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a file the user put there stays, with its folder. A
  ; library still in use goes at the next restart, and the folder after it.
  RMDir /REBOOTOK "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
