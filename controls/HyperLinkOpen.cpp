// Opening a hyperlink: ShellExecute, else the program registered for ".htm" files.
#include "HyperLink.h"
#include <shellapi.h>

CHyperLink::PFN_SHELLOPEN CHyperLink::s_pfnShellOpen = &CHyperLink::ShellOpen;
CHyperLink::PFN_RUNPROGRAM CHyperLink::s_pfnRunProgram = &CHyperLink::RunProgram;

namespace {

// Registry values are read up to this many bytes.
const DWORD kMaxValueBytes = 260;

// Default value of a key under HKEY_CLASSES_ROOT; FALSE when missing, not text or too long.
BOOL ReadClassesRootValue(LPCWSTR lpszKey, CString& strValue)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, lpszKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS) return FALSE;
    WCHAR buf[kMaxValueBytes / sizeof(WCHAR) + 1];
    DWORD cb = kMaxValueBytes;
    DWORD dwType = 0;
    LONG rc = ::RegQueryValueExW(hKey, NULL, NULL, &dwType, (LPBYTE)buf, &cb);
    ::RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ)) return FALSE;
    buf[cb / sizeof(WCHAR)] = 0;  // the stored text need not end with a terminator
    if (dwType == REG_SZ) {
        strValue = buf;
        return TRUE;
    }
    WCHAR expanded[CHyperLink::kMaxCommand + 1];
    DWORD n = ::ExpandEnvironmentStringsW(buf, expanded, CHyperLink::kMaxCommand + 1);
    if (n == 0 || n > (DWORD)CHyperLink::kMaxCommand + 1) return FALSE;
    strValue = expanded;
    return TRUE;
}

// The URL as one argument in double quotes. Characters that could end the quoted span or
// the line are percent-encoded, and backslashes before the closing quote are doubled.
CString QuoteUrlArgument(LPCWSTR lpszUrl)
{
    CString strArg(L'"');
    int nLen = lstrlenW(lpszUrl);
    for (int i = 0; i < nLen; i++) {
        WCHAR ch = lpszUrl[i];
        if (ch == L'"' || ch < 0x20 || ch == 0x7F) strArg.AppendFormat(L"%%%02X", (UINT)ch);
        else strArg += ch;
    }
    for (int i = nLen - 1; i >= 0 && lpszUrl[i] == L'\\'; i--) strArg += L'\\';
    strArg += L'"';
    return strArg;
}

// Number of arguments in a command line, and the last one.
int CountArguments(LPCWSTR lpszCommandLine, CString* pLast)
{
    int nArgs = 0;
    LPWSTR* argv = ::CommandLineToArgvW(lpszCommandLine, &nArgs);
    if (!argv) return -1;
    if (pLast && nArgs > 0) *pLast = argv[nArgs - 1];
    ::LocalFree(argv);
    return nArgs;
}

}  // namespace

BOOL CHyperLink::BuildHandlerCommand(LPCWSTR lpszHandler, LPCWSTR lpszUrl, CString& strProgram,
                                     CString& strCommandLine)
{
    strProgram.Empty();
    strCommandLine.Empty();
    if (!lpszHandler || !lpszUrl) return FALSE;

    // Everything from the placeholder on goes: "%1" from its opening quote, else %1 itself.
    CString strHandler(lpszHandler);
    int nCut = strHandler.Find(L"\"%1\"");
    if (nCut < 0) nCut = strHandler.Find(L"%1");
    if (nCut >= 0) strHandler = strHandler.Left(nCut);
    strHandler.Trim();

    // The program is the first word, or the text in quotes at the start.
    CString strRest;
    if (!strHandler.IsEmpty() && strHandler[0] == L'"') {
        int nClose = strHandler.Find(L'"', 1);
        if (nClose < 0) return FALSE;
        strProgram = strHandler.Mid(1, nClose - 1);
        strRest = strHandler.Mid(nClose + 1);
    } else {
        int nBlank = strHandler.FindOneOf(L" \t");
        strProgram = nBlank < 0 ? strHandler : strHandler.Left(nBlank);
        strRest = nBlank < 0 ? CString() : strHandler.Mid(nBlank);
    }
    strProgram.Trim();
    strRest.Trim();
    if (strProgram.IsEmpty()) return FALSE;

    CString strPrefix = L"\"" + strProgram + L"\"";
    if (!strRest.IsEmpty()) strPrefix += L" " + strRest;
    CString strArg = QuoteUrlArgument(lpszUrl);
    CString strLine = strPrefix + L" " + strArg;
    if (strLine.GetLength() > kMaxCommand) {
        strProgram.Empty();
        return FALSE;
    }

    // The URL must come out as exactly one more argument, whatever the handler's own
    // arguments hold (an unbalanced quote there would swallow or split it).
    CString strLast;
    int nPrefixArgs = CountArguments(strPrefix, NULL);
    int nArgs = CountArguments(strLine, &strLast);
    CString strExpected = strArg.Mid(1, strArg.GetLength() - 2);
    // CommandLineToArgvW halves the doubled trailing backslashes.
    int nTrail = 0;
    while (nTrail < strExpected.GetLength() && strExpected[strExpected.GetLength() - 1 - nTrail] == L'\\') nTrail++;
    strExpected = strExpected.Left(strExpected.GetLength() - nTrail / 2);
    if (nPrefixArgs < 1 || nArgs != nPrefixArgs + 1 || strLast != strExpected) {
        strProgram.Empty();
        return FALSE;
    }
    strCommandLine = strLine;
    return TRUE;
}

HINSTANCE CHyperLink::GotoURL(LPCTSTR url, int showcmd)
{
    if (!url) url = L"";
    HINSTANCE hResult = s_pfnShellOpen(url, showcmd);
    if ((INT_PTR)hResult > 32) return hResult;

    // Fall back on the program that opens HTML files.
    CString strClass, strHandler, strProgram, strCommandLine;
    if (!ReadClassesRootValue(L".htm", strClass) || strClass.IsEmpty()) return hResult;
    if (!ReadClassesRootValue(strClass + L"\\shell\\open\\command", strHandler)) return hResult;
    if (!BuildHandlerCommand(strHandler, url, strProgram, strCommandLine)) return hResult;
    return (HINSTANCE)(UINT_PTR)s_pfnRunProgram(strProgram, strCommandLine, showcmd);
}

HINSTANCE CHyperLink::ShellOpen(LPCWSTR lpszUrl, int nShowCmd)
{
    return ::ShellExecuteW(NULL, L"open", lpszUrl, NULL, NULL, nShowCmd);
}

UINT CHyperLink::RunProgram(LPCWSTR lpszProgram, LPCWSTR lpszCommandLine, int nShowCmd)
{
    WCHAR szPath[MAX_PATH];
    DWORD n = ::SearchPathW(NULL, lpszProgram, L".exe", MAX_PATH, szPath, NULL);
    if (n == 0 || n >= MAX_PATH) return ERROR_FILE_NOT_FOUND;

    // CreateProcessW may write into its command line.
    CString strLine(lpszCommandLine);
    STARTUPINFOW si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = (WORD)nShowCmd;
    PROCESS_INFORMATION pi;
    BOOL bStarted = ::CreateProcessW(szPath, strLine.GetBuffer(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
    DWORD dwError = bStarted ? 0 : ::GetLastError();
    strLine.ReleaseBuffer();
    if (!bStarted) return dwError >= 32 ? ERROR_BAD_FORMAT : dwError;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return 33;
}

CString CHyperLink::GetErrorText(int nError)
{
    static const struct {
        int nCode;
        LPCWSTR lpszText;
    } kErrors[] = {
        {0, L"The operating system is out\nof memory or resources."},
        {ERROR_FILE_NOT_FOUND, L"The specified file was not found."},
        {ERROR_PATH_NOT_FOUND, L"The specified path was not found."},
        {SE_ERR_ACCESSDENIED, L"The operating system denied\naccess to the specified file."},
        {SE_ERR_OOM, L"There was not enough memory to complete the operation."},
        {ERROR_BAD_FORMAT, L"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {SE_ERR_SHARE, L"A sharing violation occurred. "},
        {SE_ERR_ASSOCINCOMPLETE, L"The filename association is\nincomplete or invalid."},
        {SE_ERR_DDETIMEOUT, L"The DDE transaction could not\nbe completed because the request timed out."},
        {SE_ERR_DDEFAIL, L"The DDE transaction failed."},
        {SE_ERR_DDEBUSY, L"The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {SE_ERR_NOASSOC, L"There is no application associated\nwith the given filename extension."},
        {SE_ERR_DLLNOTFOUND, L"The specified dynamic-link library was not found."},
    };
    CString strText = L"Unable to open hyperlink:\n\n";
    for (const auto& e : kErrors) {
        if (e.nCode == nError) return strText + e.lpszText;
    }
    strText.AppendFormat(L"Unknown Error (%d) occurred.", nError);
    return strText;
}

void CHyperLink::ReportError(int nError)
{
    AfxMessageBox(GetErrorText(nError), MB_ICONEXCLAMATION);
}
