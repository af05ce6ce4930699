; Installer of the Windows client: a per-user install (no administrator rights) into
; %LOCALAPPDATA%\Programs\App Verdan, with a Start Menu entry and an uninstaller listed in the
; user's installed programs. scripts/package --windows builds it with:
;
;   makensis -DVERSION=1.0.0 -DAPP_DIR=<deployed folder> -DFILE_LIST=<files.nsh>
;            -DOUT_FILE=<setup.exe> [-DICON=<app-verdan.ico>] app-verdan.nsi
;
; FILE_LIST defines the macros RemoveInstalledFiles (a Delete or RMDir line for each file and
; folder of APP_DIR, deepest first): the uninstaller takes away what was installed and nothing
; else, even if the folder was pointed somewhere that holds other files.
;
; Uninstalling keeps the saved sign-in (%APPDATA%\App Verdan\App Verdan Desktop\, named from the
; program's version resource), as removing a program usually keeps its settings; the
; uninstaller's "Forget the saved sign-in" choice, or /FORGET with /S, deletes it too.

Unicode true
; Debian's Wine is 64-bit only and cannot start a 32-bit installer; Windows on x86_64 runs both.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION | APP_DIR | FILE_LIST | OUT_FILE
    !error "define VERSION, APP_DIR, FILE_LIST and OUT_FILE (scripts/package --windows does)"
!endif

!define PRODUCT "App Verdan"
!define COMPANY "App Verdan"
!define EXE "app-verdan.exe"
; The program's version resource names its data folder: CompanyName\ProductName.
!define DATA_FOLDER "App Verdan\App Verdan Desktop"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.appverdan.AppVerdan"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${FILE_LIST}"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT} Setup"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COMPANY}"

!ifdef ICON
    !define MUI_ICON "${ICON}"
    !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "The saved sign-in is kept, so that a later install starts signed in. Tick the box to forget it as well."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext current
FunctionEnd

; A running program holds its executable open: Windows refuses to replace or delete it, while
; the files around it would be replaced or deleted under the running program. So nothing is
; touched until it is closed; a silent run gives up at once (exit code 2).
!macro DEFINE_WAIT_FOR_PROGRAM_CLOSED PREFIX
Function ${PREFIX}WaitForProgramClosed
    ${IfNot} ${FileExists} "$INSTDIR\${EXE}"
        Return
    ${EndIf}
    retry:
    ClearErrors
    FileOpen $0 "$INSTDIR\${EXE}" a
    ${IfNot} ${Errors}
        FileClose $0
        Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running. Close it, then click Retry." \
        /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
FunctionEnd
!macroend
!insertmacro DEFINE_WAIT_FOR_PROGRAM_CLOSED ""
!insertmacro DEFINE_WAIT_FOR_PROGRAM_CLOSED "un."

Section "${PRODUCT}" SecProgram
    SectionIn RO
    Call WaitForProgramClosed
    SetOutPath "$INSTDIR"
    ; An installed version's files go first, by its own uninstaller (run in place, keeping the
    ; sign-in): a DLL or module it had and this one has not would otherwise stay and might
    ; be loaded.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
        Delete "$INSTDIR\uninstall.exe"
    ${EndIf}
    File /r "${APP_DIR}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 \
        SW_SHOWNORMAL "" "${PRODUCT}"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\${EXE}$\",0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "un.${PRODUCT}" SecUninstall
    SectionIn RO
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro RemoveInstalledFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; The folder is the program's own (the credential file and the program's temporary copies
; of it while it saves); the company folder goes too when nothing else is in it.
Section /o "un.Forget the saved sign-in" SecForget
    RMDir /r "$APPDATA\${DATA_FOLDER}"
    RMDir "$APPDATA\${COMPANY}"
SectionEnd

Function un.onInit
    SetShellVarContext current
    Call un.WaitForProgramClosed
    ; /FORGET ticks "Forget the saved sign-in", for a silent uninstall (/S /FORGET).
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/FORGET" $1
    ${IfNot} ${Errors}
        SectionSetFlags ${SecForget} ${SF_SELECTED}
    ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecUninstall} "The program, its Start Menu entry and its entry in the installed programs."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecForget} "The user name, password and token kept from the last sign-in (in $APPDATA\${DATA_FOLDER}). Kept unless ticked."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
