#include "win/app_user_model_id.h"

#include <windows.h>
#include <shobjidl.h>

namespace zelt {

bool setExplicitAppUserModelId(const std::wstring& id) {
    // shell32 is loaded on this first call only: a launch without an id
    // never pays for it.
    return SUCCEEDED(SetCurrentProcessExplicitAppUserModelID(id.c_str()));
}

}  // namespace zelt
