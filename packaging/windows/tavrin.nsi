; Tavrin installer for 64-bit Windows, built on Linux with Debian's NSIS:
;   makensis -DVERSION=1.0 -DVERSION_QUAD=1.0.0.0 -DSOURCE=<deployed folder> -DOUTFILE=<setup.exe> [-DICON=<.ico>] tavrin.nsi
; Installs for all users, adds a Start-menu entry and an uninstaller, and lets
; Tavrin open .edt settings files (the type it replaces is given back when
; Tavrin goes). Neither installer nor uninstaller goes on while Tavrin runs;
; silent (/S), they end with exit code 2 instead.
Target amd64-unicode  ; the program is 64-bit: so is its installer
!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!ifndef VERSION
  !error "VERSION is not set"
!endif
!ifndef VERSION_QUAD
  !error "VERSION_QUAD (the version in four parts) is not set"
!endif
!ifndef SOURCE
  !error "SOURCE is not set"
!endif
!ifndef OUTFILE
  !define OUTFILE "Tavrin-${VERSION}-win64-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin"
!define FILE_CLASS "Tavrin.Settings"
!define HOMEPAGE "https://tavrin.org/"
; Held by Tavrin.exe while it runs (src/app/RunningMark_win.cpp).
!define RUNNING_MUTEX "Tavrin.Running"

Name "Tavrin ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tavrin"
InstallDirRegKey HKLM "Software\Tavrin" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Tavrin ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "Tavrin"
VIAddVersionKey /LANG=0 "CompanyName" "Tavrin"
VIAddVersionKey /LANG=0 "FileDescription" "Tavrin ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Tavrin developers"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
; Pages in English or Japanese: the system's language first, the other on offer;
; the uninstaller speaks the language the installer was run in.
!define MUI_LANGDLL_REGISTRY_ROOT HKLM
!define MUI_LANGDLL_REGISTRY_KEY "Software\Tavrin"
!define MUI_LANGDLL_REGISTRY_VALUENAME "InstallerLanguage"
!define MUI_LANGDLL_ALLLANGUAGES
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString NEEDS_X64 ${LANG_ENGLISH} "Tavrin needs 64-bit Windows."
LangString NEEDS_X64 ${LANG_JAPANESE} "Tavrin には 64 ビット版の Windows が必要です。"
LangString UNINSTALL_LINK ${LANG_ENGLISH} "Uninstall Tavrin"
LangString UNINSTALL_LINK ${LANG_JAPANESE} "Tavrin のアンインストール"
LangString FILE_TYPE ${LANG_ENGLISH} "TMV-35 settings"
LangString FILE_TYPE ${LANG_JAPANESE} "TMV-35 設定ファイル"
LangString STILL_RUNNING ${LANG_ENGLISH} "Tavrin is running. Close Tavrin, then choose Retry."
LangString STILL_RUNNING ${LANG_JAPANESE} "Tavrin が起動しています。Tavrin を終了してから［再試行］を選んでください。"

; Waits for the user to close Tavrin; Cancel, or a silent run, ends here
; with exit code 2 before anything has changed.
!macro WAIT_UNTIL_CLOSED
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MUTEX}") p .r0'
    StrCmp $0 0 0 running
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    StrCmp $0 0 closed running
  running:
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(STILL_RUNNING)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  closed:
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "$(NEEDS_X64)"
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MUI_LANGDLL_DISPLAY
  !insertmacro WAIT_UNTIL_CLOSED
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MUI_UNGETLANGUAGE
  !insertmacro WAIT_UNTIL_CLOSED
FunctionEnd

Section "Tavrin"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Tavrin"
  ; Started from the menu, Tavrin works in the user's own Documents (a
  ; shortcut takes its working folder from $OUTDIR, and the shell expands it).
  StrCpy $OUTDIR "%USERPROFILE%\Documents"
  CreateShortcut "$SMPROGRAMS\Tavrin\Tavrin.lnk" "$INSTDIR\Tavrin.exe"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Tavrin\$(UNINSTALL_LINK).lnk" "$INSTDIR\Uninstall.exe"

  ; .edt settings files open in Tavrin; the program they opened in before is
  ; kept (once: not when Tavrin already has them) for the uninstaller.
  ReadRegStr $0 HKCR ".edt" ""
  StrCmp $0 "${FILE_CLASS}" +3
  StrCmp $0 "" +2
    WriteRegStr HKLM "Software\Tavrin" "PreviousEdtClass" $0
  WriteRegStr HKCR ".edt" "" "${FILE_CLASS}"
  WriteRegStr HKCR "${FILE_CLASS}" "" "$(FILE_TYPE)"
  WriteRegStr HKCR "${FILE_CLASS}\DefaultIcon" "" "$INSTDIR\Tavrin.exe,0"
  WriteRegStr HKCR "${FILE_CLASS}\shell\open\command" "" '"$INSTDIR\Tavrin.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "Software\Tavrin" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tavrin"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tavrin.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tavrin"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tavrin\Tavrin.lnk"
  Delete "$SMPROGRAMS\Tavrin\$(UNINSTALL_LINK).lnk"
  RMDir "$SMPROGRAMS\Tavrin"

  ; The .edt type goes back to the program it had before, or away, but only
  ; while it is still ours.
  ReadRegStr $0 HKCR ".edt" ""
  ReadRegStr $1 HKLM "Software\Tavrin" "PreviousEdtClass"
  StrCmp $0 "${FILE_CLASS}" 0 edt_done
  StrCmp $1 "" 0 +3
    DeleteRegKey HKCR ".edt"
    Goto edt_done
  WriteRegStr HKCR ".edt" "" $1
  edt_done:
  DeleteRegKey HKCR "${FILE_CLASS}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Tavrin"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\Tavrin.exe"
  Delete "$INSTDIR\README-Windows.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
