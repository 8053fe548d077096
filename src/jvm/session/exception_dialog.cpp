#include "jvm/session/exception_dialog.h"

#include <array>

#include "jvm/session/exception_text.h"
#include "resource_ids.h"
#include "win/centring.h"
#include "win/resize_grip.h"
#include "win/resize_layout.h"

namespace zelt {
namespace {

constexpr std::array<ControlLayout, 7> layout{{
    {IDC_EXCEPTION_GROUP, growWidth | growHeight},
    {IDC_EXCEPTION_INTRO, growWidth},
    {IDC_STACK_TRACE, growWidth | growHeight},
    {IDC_EXCEPTION_HINT, growWidth | moveTop},
    {IDC_EXCEPTION_WARNING, growWidth | moveTop},
    {IDOK, moveLeft | moveTop},
    {IDCANCEL, moveLeft | moveTop},
}};

}  // namespace

bool ExceptionDialog::askToStop(HWND owner) {
    return showModal(GetModuleHandleW(nullptr), IDD_JAVA_EXCEPTION, owner) != IDOK;
}

bool ExceptionDialog::onInit() {
    setItemText(IDC_STACK_TRACE, stackTrace_);
    SendMessageW(item(IDC_STACK_TRACE), EM_SETREADONLY, TRUE, 0);
    // A dialog template can only name icons of its own module, not a system one.
    SendMessageW(item(IDC_ERROR_ICON), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
    centreWindow(handle());
    // Both take the size the dialog opens with as their starting point.
    addResizeLayout(handle(), layout);
    addResizeGrip(handle());
    return true;
}

bool showUncaughtException(jthrowable exception, JNIEnv* env) {
    // The reference stays valid; from here on the exception counts as handled.
    (*env)->ExceptionClear(env);
    const std::wstring stackTrace = describeException(exception, env);
    if (stackTrace.empty()) return false;
    return ExceptionDialog(stackTrace).askToStop(GetActiveWindow());
}

}  // namespace zelt
