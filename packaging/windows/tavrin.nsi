; Tavrin installer for 64-bit Windows, built on Linux with Debian's NSIS:
;   makensis -DVERSION=1.0 -DVERSION_QUAD=1.0.0.0 -DFILES=<files.nsh> -DOUTFILE=<setup.exe> [-DICON=<.ico>] tavrin.nsi
; FILES defines the macros INSTALL_FILES and UNINSTALL_FILES: the deployed
; files one by one (scripts/windows writes it), so that the uninstaller
; removes exactly what was installed. Installs for all users, adds a
; Start-menu entry and an uninstaller, and lets Tavrin open .edt settings
; files (the type it replaces is given back when Tavrin goes; what other
; programs keep under .edt stays). Neither installer nor uninstaller goes on
; while Tavrin runs, in this or any other account; silent (/S), they end with
; exit code 2 instead.
; Unicode: Japanese texts stay whole whatever the system's code page.
Unicode true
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
!ifndef FILES
  !error "FILES is not set"
!endif
!include "${FILES}"
!ifndef OUTFILE
  !define OUTFILE "Tavrin-${VERSION}-win64-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin"
!define FILE_CLASS "Tavrin.Settings"
; For all users: below HKLM, never through HKCR (which writes to the user's
; own classes where they have the key).
!define CLASSES "Software\Classes"
!define HOMEPAGE "https://tavrin.org/"
; The two names the uninstaller's shortcut can have (UNINSTALL_LINK).
!define UNINSTALL_LINK_EN "Uninstall Tavrin"
!define UNINSTALL_LINK_JA "Tavrin のアンインストール"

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
; The language dialog speaks the system's language (the one it preselects).
!define MUI_LANGDLL_WINDOWTITLE "$(LANGDLL_TITLE)"
!define MUI_LANGDLL_INFO "$(LANGDLL_INFO)"
!define MUI_CUSTOMFUNCTION_GUIINIT FitButtons
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.FitButtons
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString NEEDS_X64 ${LANG_ENGLISH} "Tavrin needs 64-bit Windows."
LangString NEEDS_X64 ${LANG_JAPANESE} "Tavrin には 64 ビット版の Windows が必要です。"
LangString UNINSTALL_LINK ${LANG_ENGLISH} "${UNINSTALL_LINK_EN}"
LangString UNINSTALL_LINK ${LANG_JAPANESE} "${UNINSTALL_LINK_JA}"
LangString FILE_TYPE ${LANG_ENGLISH} "TMV-35 settings"
LangString FILE_TYPE ${LANG_JAPANESE} "TMV-35 設定ファイル"
LangString LANGDLL_TITLE ${LANG_ENGLISH} "Installer Language"
LangString LANGDLL_TITLE ${LANG_JAPANESE} "インストーラの言語"
LangString LANGDLL_INFO ${LANG_ENGLISH} "Please select a language."
LangString LANGDLL_INFO ${LANG_JAPANESE} "言語を選んでください。"
; Lines broken by hand: a message box breaks Japanese anywhere, even inside
; a word or a button's name.
LangString STILL_RUNNING ${LANG_ENGLISH} "Tavrin is running.$\r$\nClose Tavrin, then choose Retry."
LangString STILL_RUNNING ${LANG_JAPANESE} "Tavrin が起動しています。$\r$\nTavrin を終了してから［再試行］を選んでください。"
; NSIS's own Japanese mended: the button in half-width kana, which reads
; squeezed (FitButtons makes room for the whole word); a sentence half
; passive; a label whose end its field cuts off.
LangString ^UninstallBtn ${LANG_JAPANESE} "アンインストール(&U)"
LangString ^UninstallingText ${LANG_JAPANESE} "$(^NameDA) を以下のフォルダからアンインストールします。 $_CLICK"
LangString ^UninstallingSubText ${LANG_JAPANESE} "フォルダ:"

; Waits for the user to close Tavrin; Cancel, or a silent run, ends here
; with exit code 2 before anything has changed. A program of this
; installation runs, in whatever account, when its file is held: a running
; program's file cannot be opened for writing (ERROR_SHARING_VIOLATION). The
; mutex Tavrin holds is not asked: any account may make one of its name.
!macro PROGRAM_HELD file
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\${file}", i 0x40000000, i 0, p 0, i 3, i 0x80, p 0) p .r0 ?e'
    Pop $1
    ${If} $0 = -1
      ${If} $1 = 32
        Goto running
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
!macroend
!macro WAIT_UNTIL_CLOSED
  retry:
    !insertmacro PROGRAM_HELD "Tavrin.exe"
    !insertmacro PROGRAM_HELD "tavrin-cli.exe"
    Goto closed
  running:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(STILL_RUNNING)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  closed:
!macroend

; The button that goes on (Install, Uninstall, Close) grows to the left, and
; Back moves with it, where its widest text in the dialog's font needs more
; than the room NSIS gives it: Japanese needs more than English.
!macro TEXT_WIDTH text
  StrCpy $7 "${text}"
  System::Call '*$4(i 0, i 0, i 0, i 0)'
  System::Call 'user32::DrawTextW(p r2, w r7, i -1, p r4, i 0x420)'  ; DT_CALCRECT|DT_SINGLELINE
  System::Call '*$4(i, i, i .r6, i)'
  ${If} $6 > $5
    StrCpy $5 $6
  ${EndIf}
!macroend
!macro FIT_BUTTONS UN
Function ${UN}FitButtons
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_GETFONT} 0 0 $1
  System::Call 'user32::GetDC(p r0) p .r2'
  System::Call 'gdi32::SelectObject(p r2, p r1) p .r3'
  System::Call '*(i, i, i, i) p .r4'
  StrCpy $5 0
  !if "${UN}" == "un."
    !insertmacro TEXT_WIDTH "$(^UninstallBtn)"
  !else
    !insertmacro TEXT_WIDTH "$(^NextBtn)"
    !insertmacro TEXT_WIDTH "$(^InstallBtn)"
  !endif
  !insertmacro TEXT_WIDTH "$(^CloseBtn)"
  System::Call 'gdi32::SelectObject(p r2, p r3)'
  System::Call 'user32::ReleaseDC(p r0, p r2)'
  ; A margin of half the button's height on either side of the text.
  System::Call 'user32::GetWindowRect(p r0, p r4)'
  System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r4, i 2)'
  System::Call '*$4(i .r6, i .r7, i .r8, i .r9)'
  IntOp $R0 $9 - $7
  IntOp $R1 $8 - $6
  IntOp $R2 $5 + $R0
  ${If} $R2 > $R1
    IntOp $R3 $R2 - $R1
    IntOp $R4 $6 - $R3
    System::Call 'user32::SetWindowPos(p r0, p 0, i R4, i r7, i R2, i R0, i 0x14)'  ; SWP_NOZORDER|SWP_NOACTIVATE
    GetDlgItem $0 $HWNDPARENT 3
    System::Call 'user32::GetWindowRect(p r0, p r4)'
    System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r4, i 1)'
    System::Call '*$4(i .r6, i .r7)'
    IntOp $6 $6 - $R3
    System::Call 'user32::SetWindowPos(p r0, p 0, i r6, i r7, i 0, i 0, i 0x15)'  ; and SWP_NOSIZE
  ${EndIf}
  System::Free $4
FunctionEnd
!macroend
!insertmacro FIT_BUTTONS ""
!insertmacro FIT_BUTTONS "un."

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
  !insertmacro INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Tavrin"
  ; No working folder: Tavrin depends on none, and a fixed one (a redirected
  ; or missing Documents) makes Windows refuse the shortcut. A shortcut takes
  ; its working folder from $OUTDIR.
  StrCpy $OUTDIR ""
  CreateShortcut "$SMPROGRAMS\Tavrin\Tavrin.lnk" "$INSTDIR\Tavrin.exe"
  CreateShortcut "$SMPROGRAMS\Tavrin\$(UNINSTALL_LINK).lnk" "$INSTDIR\Uninstall.exe"
  SetOutPath "$INSTDIR"

  ; .edt settings files open in Tavrin; the class they opened in before is
  ; kept (once: not when Tavrin already has them) for the uninstaller. Only
  ; the default value and Tavrin's own OpenWithProgids entry are Tavrin's.
  ReadRegStr $0 HKLM "${CLASSES}\.edt" ""
  StrCmp $0 "${FILE_CLASS}" +3
  StrCmp $0 "" +2
    WriteRegStr HKLM "Software\Tavrin" "PreviousEdtClass" $0
  WriteRegStr HKLM "${CLASSES}\.edt" "" "${FILE_CLASS}"
  WriteRegStr HKLM "${CLASSES}\.edt\OpenWithProgids" "${FILE_CLASS}" ""
  WriteRegStr HKLM "${CLASSES}\${FILE_CLASS}" "" "$(FILE_TYPE)"
  WriteRegStr HKLM "${CLASSES}\${FILE_CLASS}\DefaultIcon" "" "$INSTDIR\Tavrin.exe,0"
  WriteRegStr HKLM "${CLASSES}\${FILE_CLASS}\shell\open\command" "" '"$INSTDIR\Tavrin.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "Software\Tavrin" "InstallDir" "$INSTDIR"
  ; The uninstaller's language; the pages keep it too, but a silent install
  ; shows none.
  WriteRegStr ${MUI_LANGDLL_REGISTRY_ROOT} "${MUI_LANGDLL_REGISTRY_KEY}" "${MUI_LANGDLL_REGISTRY_VALUENAME}" $LANGUAGE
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
  ; Either language's name: the uninstaller may speak another than the installer did.
  Delete "$SMPROGRAMS\Tavrin\Tavrin.lnk"
  Delete "$SMPROGRAMS\Tavrin\${UNINSTALL_LINK_EN}.lnk"
  Delete "$SMPROGRAMS\Tavrin\${UNINSTALL_LINK_JA}.lnk"
  RMDir "$SMPROGRAMS\Tavrin"

  ; The .edt type goes back to the class it had before, or its default value
  ; goes, but only while it is still ours; Tavrin's OpenWithProgids entry
  ; goes; whatever else is under .edt stays, and the key goes only if empty.
  ReadRegStr $0 HKLM "${CLASSES}\.edt" ""
  ReadRegStr $1 HKLM "Software\Tavrin" "PreviousEdtClass"
  StrCmp $0 "${FILE_CLASS}" 0 edt_default_done
  StrCmp $1 "" 0 +3
    DeleteRegValue HKLM "${CLASSES}\.edt" ""
    Goto edt_default_done
  WriteRegStr HKLM "${CLASSES}\.edt" "" $1
  edt_default_done:
  DeleteRegValue HKLM "${CLASSES}\.edt\OpenWithProgids" "${FILE_CLASS}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.edt\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.edt"
  DeleteRegKey HKLM "${CLASSES}\${FILE_CLASS}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Tavrin"
  ; Exactly the files installed; anything else in the folder stays, and so
  ; does the folder then.
  !insertmacro UNINSTALL_FILES
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
