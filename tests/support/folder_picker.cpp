#include "folder_picker.h"

#include <shlobj.h>

#include <utility>

namespace zelt::test {
namespace {

// Memory in another process, freed with the object.
class RemoteMemory {
public:
    RemoteMemory(DWORD processId, const void* data, size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ, FALSE, processId)) {
        if (!process_) return;
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        SIZE_T written = 0;
        if (address_ && !(WriteProcessMemory(process_, address_, data, size, &written) && written == size)) {
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
            address_ = nullptr;
        }
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }

    void* address() const { return address_; }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

void readFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    while (FindNextFileW(search, &found)) {
    }
    FindClose(search);
}

// Wine's picker finds the folder by comparing the parsed path's item ids
// with those of its tree, byte for byte, and the ids carry each folder's
// last-access time. The first listing of a folder after a change moves that
// time (relatime), and it happens between the two reads, so the selection
// fails without a word. Listing every folder on the path first settles them.
void settleAccessTimes(std::wstring_view folder) {
    std::wstring path(folder);
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    for (size_t slash = path.find(L'\\'); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1)) {
        readFolder(path.substr(0, slash));
    }
    readFolder(path);
}

std::wstring lastComponent(std::wstring_view folder) {
    std::wstring path(folder);
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    size_t slash = path.find_last_of(L'\\');
    // A drive root ("C:") has no name of its own to compare.
    if (slash == std::wstring::npos) return {};
    return path.substr(slash + 1);
}

bool sameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool isPickerOf(const Window& window, const Window& owner) {
    auto windowOwner = window.owner();
    return window.isDialog() && windowOwner && windowOwner->handle() == owner.handle() &&
           window.hasControl(kFolderPickerTree);
}

}  // namespace

std::optional<Window> waitForFolderPicker(const Process& process, const Window& owner,
                                          std::chrono::milliseconds timeout) {
    return process.waitForWindow([&](const Window& window) { return isPickerOf(window, owner); }, timeout);
}

bool selectFolder(const Window& picker, std::wstring_view folder) {
    std::wstring path(folder);
    std::wstring expectedName = lastComponent(path);
    RemoteMemory remotePath(picker.processId(), path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    if (!remotePath.address()) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        settleAccessTimes(path);
        if (!picker.sendMessage(BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remotePath.address()))) return false;
        auto name = picker.control(kFolderPickerName);
        if (!name || expectedName.empty() || sameText(name->text, expectedName)) return true;
    }
    return false;
}

bool pickFolder(const Process& process, const Window& dialog, int browseButtonId, std::wstring_view folder) {
    if (!dialog.clickButton(browseButtonId)) return false;
    auto picker = waitForFolderPicker(process, dialog);
    if (!picker || !selectFolder(*picker, folder) || !picker->clickButton(IDOK)) return false;
    return picker->waitUntilGone() && dialog.sync();
}

}  // namespace zelt::test
