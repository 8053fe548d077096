#include "win/child_process.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zelt {
namespace {

bool isHandle(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Before Windows 8 a console handle is no kernel object but a value with its
// two lowest bits set, and a handle list that names one makes CreateProcessW
// fail. The console itself hands such a handle to a child on the same console
// when its inheritance flag is set.
bool isOldConsoleHandle(HANDLE handle) {
    return (reinterpret_cast<std::uintptr_t>(handle) & 3) == 3 && GetFileType(handle) == FILE_TYPE_CHAR;
}

// Makes each handle inheritable while it lives, and then gives each its own
// flag back: a handle the caller gave this process must not reach whatever
// else it starts. (Another thread's CreateProcessW that passes every
// inheritable handle could catch them meanwhile; no other thread of the
// launcher starts a process then.)
class InheritedForTheStart {
public:
    explicit InheritedForTheStart(const std::vector<HANDLE>& handles);
    InheritedForTheStart(const InheritedForTheStart&) = delete;
    InheritedForTheStart& operator=(const InheritedForTheStart&) = delete;
    ~InheritedForTheStart();

    // The kernel objects among them, each once, for the handle list.
    const std::vector<HANDLE>& listed() const { return listed_; }

private:
    struct Flags {
        HANDLE handle;
        DWORD flags;
    };
    std::vector<Flags> previous_;
    std::vector<HANDLE> listed_;
};

InheritedForTheStart::InheritedForTheStart(const std::vector<HANDLE>& handles) {
    for (const HANDLE handle : handles) {
        // A handle named twice (standard output and error often are one) keeps
        // the flag it had before the first change.
        const bool seen = std::any_of(previous_.begin(), previous_.end(), [&](const Flags& f) { return f.handle == handle; });
        DWORD flags = 0;
        if (!isHandle(handle) || seen || !GetHandleInformation(handle, &flags)) continue;
        if (!SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) continue;
        previous_.push_back({handle, flags});
        if (!isOldConsoleHandle(handle)) listed_.push_back(handle);
    }
}

InheritedForTheStart::~InheritedForTheStart() {
    for (const Flags& f : previous_) SetHandleInformation(f.handle, HANDLE_FLAG_INHERIT, f.flags & HANDLE_FLAG_INHERIT);
}

// The attribute list that limits what a child inherits to the handles named.
// It points into `handles`, which must outlive it.
class HandleListAttribute {
public:
    explicit HandleListAttribute(const std::vector<HANDLE>& handles);
    HandleListAttribute(const HandleListAttribute&) = delete;
    HandleListAttribute& operator=(const HandleListAttribute&) = delete;
    ~HandleListAttribute() {
        if (initialized_) DeleteProcThreadAttributeList(list());
    }

    bool ready() const { return ready_; }
    LPPROC_THREAD_ATTRIBUTE_LIST list() { return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data()); }

private:
    // Pointer-sized elements keep the list aligned.
    std::vector<std::uintptr_t> buffer_;
    bool initialized_ = false;
    bool ready_ = false;
};

HandleListAttribute::HandleListAttribute(const std::vector<HANDLE>& handles) {
    SIZE_T size = 0;
    // Fails, telling the size.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    buffer_.resize(size / sizeof(std::uintptr_t) + 1);
    initialized_ = InitializeProcThreadAttributeList(list(), 1, 0, &size) != FALSE;
    ready_ = initialized_ && UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                       const_cast<HANDLE*>(handles.data()),
                                                       handles.size() * sizeof(HANDLE), nullptr, nullptr) != FALSE;
}

// This process's standard handles as the child's, and among the handles it
// inherits. Without any, startup stays as it was: a console child then opens
// the console itself.
void useStandardHandles(STARTUPINFOW& startup, std::vector<HANDLE>& inherited) {
    const HANDLE standard[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                               GetStdHandle(STD_ERROR_HANDLE)};
    if (std::none_of(std::begin(standard), std::end(standard), isHandle)) return;
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = standard[0];
    startup.hStdOutput = standard[1];
    startup.hStdError = standard[2];
    inherited.insert(inherited.end(), std::begin(standard), std::end(standard));
}

}  // namespace

bool ChildProcess::start(const ProcessStart& start, DWORD& error) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup.StartupInfo);
    std::vector<HANDLE> handles = start.inherited;
    if (start.standardHandles) useStandardHandles(startup.StartupInfo, handles);
    const InheritedForTheStart inheritance(handles);
    DWORD flags = start.environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT;
    std::optional<HandleListAttribute> attribute;
    if (!inheritance.listed().empty()) {
        if (!attribute.emplace(inheritance.listed()).ready()) {
            error = GetLastError();
            return false;
        }
        startup.StartupInfo.cb = sizeof(startup);
        startup.lpAttributeList = attribute->list();
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    // CreateProcessW may write into the command line.
    std::wstring commandLine = start.commandLine;
    std::wstring environment = start.environment;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(start.application.c_str(), commandLine.data(), nullptr, nullptr, attribute ? TRUE : FALSE,
                        flags, environment.empty() ? nullptr : environment.data(),
                        start.folder.empty() ? nullptr : start.folder.c_str(), &startup.StartupInfo, &started)) {
        error = GetLastError();
        return false;
    }
    process_.reset(started.hProcess);
    const UniqueHandle thread(started.hThread);
    return true;
}

int ChildProcess::waitForExit() const {
    WaitForSingleObject(process_.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code)) return -1;
    return static_cast<int>(code);
}

}  // namespace zelt
