#include "jre/runtime_not_found_dialog.h"

#include <objbase.h>
#include <shlobj.h>

#include <memory>

#include "resource_ids.h"
#include "win/centring.h"
#include "win/directory_search.h"
#include "win/hyperlink.h"
#include "win/string_table.h"

namespace zelt {

namespace {

// COM in a single-threaded apartment for as long as it lives: the folder
// picker's new style and the shell's "open" verb need it on this thread.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    // S_FALSE (already initialised here) needs its own CoUninitialize too.
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

private:
    HRESULT result_;
};

struct ItemListDeleter {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using UniqueItemList = std::unique_ptr<ITEMIDLIST, ItemListDeleter>;

// The file-system path of a shell item, empty when it has none. The buffer
// holds the longest path Windows knows, so long paths come back whole.
std::wstring fileSystemPath(PCIDLIST_ABSOLUTE item) {
    constexpr DWORD longestPath = 32768;
    std::wstring path(longestPath, L'\0');
    if (!SHGetPathFromIDListEx(item, path.data(), longestPath, GPFIDL_DEFAULT)) return {};
    path.resize(path.find(L'\0'));
    return path;
}

}  // namespace

int RuntimeNotFoundDialog::show(HWND owner) {
    const ComApartment com;
    const int result = showModal(GetModuleHandleW(nullptr), IDD_JRE_NOT_FOUND, owner);
    return result == IDOK ? IDOK : IDCANCEL;
}

bool RuntimeNotFoundDialog::onInit() {
    makeHyperlink(item(IDC_DOWNLOAD_LINK));
    makeHyperlink(item(IDC_DETAILS_LINK), showReport_);
    setItemText(IDC_MESSAGE, message_);
    // A dialog template can only name icons of its own module, not a system one.
    SendMessageW(item(IDC_ERROR_ICON), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
    enableItem(IDOK, false);
    centreWindow(handle());
    return true;
}

bool RuntimeNotFoundDialog::onCommand(int id, int) {
    switch (id) {
    case IDOK:
        // Enter reaches here too; only a usable pick may close with OK.
        if (!chosenLibrary_.empty()) end(IDOK);
        return true;
    case IDCANCEL:
        end(IDCANCEL);
        return true;
    case IDC_BROWSE:
        browse();
        return true;
    default:
        return false;
    }
}

void RuntimeNotFoundDialog::browse() {
    const std::wstring title = loadStringTableText(IDS_BROWSE_TITLE);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = handle();
    info.pidlRoot = nullptr;  // the desktop
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    const UniqueItemList picked(SHBrowseForFolderW(&info));
    if (!picked) return;  // cancelled: the previous pick stands
    takePick(fileSystemPath(picked.get()));
}

void RuntimeNotFoundDialog::takePick(const std::wstring& path) {
    setItemText(IDC_JRE_PATH, path);
    chosenFolder_ = path;
    if (!chosenFolder_.empty() && chosenFolder_.back() != L'\\') chosenFolder_ += L'\\';
    // An empty folder would make the library locations relative to the
    // current directory; it holds no runtime.
    chosenLibrary_.clear();
    if (!chosenFolder_.empty()) chosenLibrary_ = chooseJvmLibrary(chosenFolder_, jvmType_, entryExists).path;
    enableItem(IDOK, !chosenLibrary_.empty());
}

}  // namespace zelt
