// A stand-in for the launcher's user interface, so that the scenario harness
// can be tested on windows whose content it knows before the launcher exists.
//
//   zelt_msgbox_probe [--text T] [--caption T] [--icon error|warning|information|question|none]
//                     [--buttons ok|okcancel|yesno|yesnocancel|retrycancel]
//                     [--exit BUTTON=CODE]... [--dialog [--require NAME] [--result-file PATH]]
//                     [--text-from-env NAME] [--text-from-cwd] [--print TEXT] [--spawn ARGUMENTS...]
//
// Without --dialog it shows one message box (a missing --caption passes a null
// caption, so Windows picks its default title) and exits with the id of the
// button that closed it, unless an --exit mapping gives another code for it.
//
// With --dialog it shows "Probe Dialog", a small modal dialog built like the
// launcher's runtime-not-found dialog: OK (1, disabled until a folder is
// picked), Cancel (2), a read-only edit (201) showing the pick, Browse... (202)
// opening the shell folder picker, a static text (203) and an unnamed static
// label (0xFFFF, the id a message box gives its text). With --require,
// OK is enabled only when the picked folder holds that file. On OK the picked
// folder is written to --result-file as UTF-8. Exit code: 1 for OK, 2 for
// Cancel, Esc or the close box, again mapped through --exit.
//
// --text-from-env shows the value of an environment variable ("(unset)" when
// it has none), --text-from-cwd the current directory, so that tests can see
// what the harness gave the process. --print writes a line to standard
// output first. --spawn starts the probe again with the rest of the command
// line, waits for it and exits with its code: a process that starts another,
// as the launcher does when it hands over to its pair.

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPathEditId = 201;
constexpr int kBrowseId = 202;
constexpr int kHintId = 203;
// What resource scripts give a static that needs no name (IDC_STATIC, -1).
constexpr int kUnnamedId = 0xFFFF;

struct ProbeOptions {
    std::wstring text = L"Probe message";
    bool hasCaption = false;
    std::wstring caption;
    UINT iconStyle = MB_ICONERROR;
    UINT buttonStyle = MB_OK;
    std::map<int, int> exitCodes;
    bool dialog = false;
    std::wstring requiredFile;
    std::wstring resultFile;
    std::wstring printed;
    bool spawn = false;
    std::wstring spawnArguments;
};

UINT iconStyleFor(const std::wstring& name) {
    if (name == L"warning") return MB_ICONWARNING;
    if (name == L"information") return MB_ICONINFORMATION;
    if (name == L"question") return MB_ICONQUESTION;
    if (name == L"none") return 0;
    return MB_ICONERROR;
}

UINT buttonStyleFor(const std::wstring& name) {
    if (name == L"okcancel") return MB_OKCANCEL;
    if (name == L"yesno") return MB_YESNO;
    if (name == L"yesnocancel") return MB_YESNOCANCEL;
    if (name == L"retrycancel") return MB_RETRYCANCEL;
    return MB_OK;
}

std::wstring environmentText(const std::wstring& name) {
    DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) return L"(unset)";
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
    return value;
}

std::wstring currentDirectory() {
    wchar_t path[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, path);
    return path;
}

// The raw command line after "--spawn ", quoting untouched.
std::wstring argumentsAfterSpawn() {
    std::wstring commandLine = GetCommandLineW();
    size_t at = commandLine.find(L" --spawn");
    if (at == std::wstring::npos) return {};
    at += 8;
    if (at < commandLine.size() && commandLine[at] == L' ') ++at;
    return commandLine.substr(at);
}

ProbeOptions parseOptions() {
    ProbeOptions options;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args) return options;
    for (int i = 1; i < count; ++i) {
        std::wstring name = args[i];
        bool hasValue = i + 1 < count;
        if (name == L"--dialog") {
            options.dialog = true;
        } else if (name == L"--text-from-cwd") {
            options.text = currentDirectory();
        } else if (name == L"--spawn") {
            options.spawn = true;
            options.spawnArguments = argumentsAfterSpawn();
            break;
        } else if (!hasValue) {
            break;
        } else {
            std::wstring value = args[++i];
            if (name == L"--text") {
                options.text = value;
            } else if (name == L"--caption") {
                options.hasCaption = true;
                options.caption = value;
            } else if (name == L"--icon") {
                options.iconStyle = iconStyleFor(value);
            } else if (name == L"--buttons") {
                options.buttonStyle = buttonStyleFor(value);
            } else if (name == L"--exit") {
                size_t equals = value.find(L'=');
                if (equals != std::wstring::npos) {
                    options.exitCodes[_wtoi(value.substr(0, equals).c_str())] =
                        _wtoi(value.substr(equals + 1).c_str());
                }
            } else if (name == L"--require") {
                options.requiredFile = value;
            } else if (name == L"--result-file") {
                options.resultFile = value;
            } else if (name == L"--text-from-env") {
                options.text = environmentText(value);
            } else if (name == L"--print") {
                options.printed = value;
            }
        }
    }
    LocalFree(args);
    return options;
}

// An in-memory dialog template: DLGTEMPLATE and DLGITEMTEMPLATE records,
// each item aligned to a DWORD, texts as UTF-16 with their terminator.
class DialogTemplate {
public:
    DialogTemplate(const wchar_t* caption, short width, short height) {
        DWORD style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        putDword(style);
        putDword(0);
        countIndex_ = words_.size();
        putWord(0);
        putShort(0);
        putShort(0);
        putShort(width);
        putShort(height);
        putWord(0);  // no menu
        putWord(0);  // the standard dialog class
        putText(caption);
        putWord(8);
        putText(L"MS Shell Dlg");
    }

    void addItem(WORD classAtom, int id, const wchar_t* text, DWORD style, short x, short y, short cx, short cy) {
        while (words_.size() % 2 != 0) putWord(0);
        putDword(style | WS_CHILD | WS_VISIBLE);
        putDword(0);
        putShort(x);
        putShort(y);
        putShort(cx);
        putShort(cy);
        putWord(static_cast<WORD>(id));
        putWord(0xFFFF);
        putWord(classAtom);
        putText(text);
        putWord(0);  // no creation data
        ++words_[countIndex_];
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void putWord(WORD value) { words_.push_back(value); }
    void putShort(short value) { words_.push_back(static_cast<WORD>(value)); }
    void putDword(DWORD value) {
        putWord(LOWORD(value));
        putWord(HIWORD(value));
    }
    void putText(const wchar_t* text) {
        for (; *text; ++text) putWord(*text);
        putWord(0);
    }

    std::vector<WORD> words_;
    size_t countIndex_ = 0;
};

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

bool fileExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void writeUtf8(const std::wstring& path, const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

class ProbeDialog {
public:
    explicit ProbeDialog(const ProbeOptions& options) : options_(options) {}

    INT_PTR show() {
        DialogTemplate dialog(L"Probe Dialog", 219, 100);
        dialog.addItem(kStaticAtom, kHintId, L"Pick a folder for the probe:", SS_LEFT, 12, 12, 195, 8);
        dialog.addItem(kStaticAtom, kUnnamedId, L"Folder:", SS_LEFT, 12, 33, 30, 8);
        dialog.addItem(kEditAtom, kPathEditId, L"", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 45, 30, 107, 14);
        dialog.addItem(kButtonAtom, kBrowseId, L"Browse...", BS_PUSHBUTTON | WS_TABSTOP, 157, 30, 50, 14);
        dialog.addItem(kButtonAtom, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 107, 78, 50, 14);
        dialog.addItem(kButtonAtom, IDCANCEL, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 161, 78, 50, 14);
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), nullptr, &ProbeDialog::procedure,
                                       reinterpret_cast<LPARAM>(this));
    }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            EnableWindow(GetDlgItem(window, IDOK), FALSE);
            return TRUE;
        }
        auto* self = reinterpret_cast<ProbeDialog*>(GetWindowLongPtrW(window, DWLP_USER));
        if (message != WM_COMMAND || !self) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            if (!self->options_.resultFile.empty()) writeUtf8(self->options_.resultFile, self->picked_);
            EndDialog(window, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(window, IDCANCEL);
            return TRUE;
        case kBrowseId:
            self->browse(window);
            return TRUE;
        default:
            return FALSE;
        }
    }

    void browse(HWND window) {
        BROWSEINFOW info{};
        info.hwndOwner = window;
        info.lpszTitle = L"Browse for probe folder";
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
        LPITEMIDLIST item = SHBrowseForFolderW(&info);
        if (!item) return;
        wchar_t path[MAX_PATH] = {};
        BOOL ok = SHGetPathFromIDListW(item, path);
        CoTaskMemFree(item);
        if (!ok) return;
        picked_ = path;
        SetDlgItemTextW(window, kPathEditId, path);
        std::wstring folder = picked_;
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        bool usable = options_.requiredFile.empty() || fileExists(folder + options_.requiredFile);
        EnableWindow(GetDlgItem(window, IDOK), usable);
    }

    const ProbeOptions& options_;
    std::wstring picked_;
};

int runAgain(const std::wstring& arguments) {
    wchar_t self[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        return 99;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 99;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return static_cast<int>(code);
}

void printLine(const std::wstring& text) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!output || output == INVALID_HANDLE_VALUE) return;
    std::wstring line = text + L"\n";
    int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int exitCodeFor(const ProbeOptions& options, int button) {
    auto mapped = options.exitCodes.find(button);
    return mapped == options.exitCodes.end() ? button : mapped->second;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ProbeOptions options = parseOptions();
    if (!options.printed.empty()) printLine(options.printed);
    if (options.spawn) return runAgain(options.spawnArguments);
    if (options.dialog) {
        // The new-style folder picker needs OLE on the thread that shows it.
        OleInitialize(nullptr);
        ProbeDialog dialog(options);
        int result = static_cast<int>(dialog.show());
        OleUninitialize();
        return exitCodeFor(options, result);
    }
    int button = MessageBoxW(nullptr, options.text.c_str(), options.hasCaption ? options.caption.c_str() : nullptr,
                             options.buttonStyle | options.iconStyle);
    return exitCodeFor(options, button);
}
