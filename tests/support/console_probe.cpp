// Runs a console program in a console of its own, the way a user's console
// or a script would, and records what came of it.
//
//   zelt_console_probe <mode> <result> [<input file>] [<event name>]
//
//   ZELT_PROBE_COMMAND  the program's whole command line (required); removed
//                       from the environment the program gets
//
// Modes:
//   pipes       standard input from <input file> through a pipe (empty when
//               "-"), output and error through pipes
//   files       output and error into <result>.out and <result>.err, opened
//               as a prompt opens them for "> out.txt 2> err.txt" (input is
//               the console)
//   console     everything on the console, whose output code page is UTF-8
//   alone       the program in a new console of its own, as Explorer starts
//               a console program
//   ctrl-c      everything on the console; once an event named <event name>
//               exists, GenerateConsoleCtrlEvent sends Ctrl+C to every
//               process of the console, this one included (it ignores it)
//
// Writes <result>.exit (the exit code, decimal), <result>.out and
// <result>.err (the bytes of the pipes, or the files), <result>.screen (the console's
// text, UTF-8, one line per row with trailing blanks cut). Exits with 0, or
// with 2 when the program could not be run or did not end within a minute.
#include <windows.h>

#include <string>
#include <thread>

namespace {

constexpr DWORD waitLimit = 60000;

BOOL WINAPI ignoreEvent(DWORD) { return TRUE; }

std::wstring variable(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return value;
}

void writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string readFile(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void drain(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) into.append(buffer, read);
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

std::string screenText() {
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::string text;
    if (screen == INVALID_HANDLE_VALUE) return text;
    if (GetConsoleScreenBufferInfo(screen, &info)) {
        std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read);
            std::wstring line = row.substr(0, read);
            while (!line.empty() && (line.back() == L' ' || line.back() == 0)) line.pop_back();
            text += utf8(line) + "\n";
        }
    }
    CloseHandle(screen);
    return text;
}

bool waitForEvent(const std::wstring& name) {
    for (DWORD waited = 0; waited < waitLimit; waited += 20) {
        HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
        if (event != nullptr) {
            CloseHandle(event);
            return true;
        }
        Sleep(20);
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring mode = argv[1];
    const std::wstring result = argv[2];
    const std::wstring input = argc > 3 ? argv[3] : L"-";
    const std::wstring eventName = argc > 4 ? argv[4] : L"";
    std::wstring command = variable(L"ZELT_PROBE_COMMAND");
    SetEnvironmentVariableW(L"ZELT_PROBE_COMMAND", nullptr);
    if (command.empty()) return 2;

    // A console of its own: the events sent below reach no one else.
    FreeConsole();
    if (!AllocConsole()) return 2;
    SetConsoleCtrlHandler(&ignoreEvent, TRUE);
    SetConsoleOutputCP(CP_UTF8);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE ours[3] = {};
    HANDLE theirs[3] = {};
    const bool pipes = mode == L"pipes";
    const bool files = mode == L"files";
    if (files) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        for (int i = 1; i <= 2; ++i) {
            theirs[i] = CreateFileW((result + (i == 1 ? L".out" : L".err")).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS, 0, nullptr);
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = theirs[1];
        startup.hStdError = theirs[2];
    }
    if (pipes) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        CreatePipe(&theirs[0], &ours[0], &inheritable, 1 << 16);
        CreatePipe(&ours[1], &theirs[1], &inheritable, 0);
        CreatePipe(&ours[2], &theirs[2], &inheritable, 0);
        for (HANDLE handle : ours) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = theirs[0];
        startup.hStdOutput = theirs[1];
        startup.hStdError = theirs[2];
    }
    PROCESS_INFORMATION started{};
    const DWORD flags = mode == L"alone" ? CREATE_NEW_CONSOLE : 0;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, pipes || files ? TRUE : FALSE, flags, nullptr,
                        nullptr, &startup, &started)) {
        return 2;
    }
    CloseHandle(started.hThread);
    if (files) {
        CloseHandle(theirs[1]);
        CloseHandle(theirs[2]);
    }
    std::string out;
    std::string err;
    std::thread outReader;
    std::thread errReader;
    if (pipes) {
        for (HANDLE handle : theirs) CloseHandle(handle);
        outReader = std::thread(drain, ours[1], std::ref(out));
        errReader = std::thread(drain, ours[2], std::ref(err));
        const std::string text = input == L"-" ? std::string() : readFile(input);
        DWORD written = 0;
        WriteFile(ours[0], text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(ours[0]);
    }
    if (mode == L"ctrl-c") {
        if (!waitForEvent(eventName)) {
            TerminateProcess(started.hProcess, 2);
            return 2;
        }
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    }
    const bool ended = WaitForSingleObject(started.hProcess, waitLimit) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(started.hProcess, 2);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    if (pipes) {
        outReader.join();
        errReader.join();
        CloseHandle(ours[1]);
        CloseHandle(ours[2]);
    }
    if (!files) {
        writeFile(result + L".out", out);
        writeFile(result + L".err", err);
    }
    writeFile(result + L".screen", screenText());
    writeFile(result + L".exit", std::to_string(code));
    return ended ? 0 : 2;
}
