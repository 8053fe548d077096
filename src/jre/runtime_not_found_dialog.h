#pragma once
// The dialog shown when no usable Java runtime was found: it names the runtime
// the application needs, links to the download page and lets the user browse
// for a runtime folder, accepted only when it holds a JVM library of the
// configured type.
#include <windows.h>

#include <string>

#include "jre/plain/jvm_library_choice.h"
#include "win/dialog.h"
#include "win/hyperlink.h"

namespace zelt {

class RuntimeNotFoundDialog : public Dialog {
public:
    // showReport is what the "Details" link does: write the start-up report
    // and show it.
    RuntimeNotFoundDialog(std::wstring message, JvmType jvmType, LinkAction showReport)
        : message_(std::move(message)), jvmType_(jvmType), showReport_(std::move(showReport)) {}

    // Shows the dialog of this executable's resources modally. IDOK after OK,
    // IDCANCEL after Cancel, Esc or the close box, and also when the dialog
    // could not be shown.
    int show(HWND owner);

    // The folder of the last pick, ending with "\" (unless empty).
    const std::wstring& chosenFolder() const { return chosenFolder_; }
    // The JVM library in chosenFolder; empty when the last pick holds none.
    const std::wstring& chosenLibrary() const { return chosenLibrary_; }

private:
    bool onInit() override;
    bool onCommand(int id, int code) override;

    void browse();
    void takePick(const std::wstring& path);

    std::wstring message_;
    JvmType jvmType_;
    LinkAction showReport_;
    std::wstring chosenFolder_;
    std::wstring chosenLibrary_;
};

}  // namespace zelt
