#include "splash/gdiplus_flat.h"

#include <mutex>

#include "win/dll_loading.h"

namespace zelt::gdiplus {
namespace {

template <typename Procedure>
bool resolve(HMODULE library, const char* name, Procedure& procedure) {
    procedure = exportedAs<Procedure>(library, name);
    return procedure != nullptr;
}

bool resolveAll(HMODULE library, Api& api) {
    return resolve(library, "GdiplusStartup", api.startup) && resolve(library, "GdiplusShutdown", api.shutdown) &&
           resolve(library, "GdipCreateBitmapFromFile", api.createBitmapFromFile) &&
           resolve(library, "GdipDisposeImage", api.disposeImage) &&
           resolve(library, "GdipGetImageWidth", api.getImageWidth) &&
           resolve(library, "GdipGetImageHeight", api.getImageHeight) &&
           resolve(library, "GdipCreateFromHDC", api.createFromHdc) &&
           resolve(library, "GdipDeleteGraphics", api.deleteGraphics) &&
           resolve(library, "GdipSetSmoothingMode", api.setSmoothingMode) &&
           resolve(library, "GdipSetCompositingQuality", api.setCompositingQuality) &&
           resolve(library, "GdipSetInterpolationMode", api.setInterpolationMode) &&
           resolve(library, "GdipSetTextRenderingHint", api.setTextRenderingHint) &&
           resolve(library, "GdipCreateImageAttributes", api.createImageAttributes) &&
           resolve(library, "GdipSetImageAttributesWrapMode", api.setImageAttributesWrapMode) &&
           resolve(library, "GdipDisposeImageAttributes", api.disposeImageAttributes) &&
           resolve(library, "GdipDrawImageRectRectI", api.drawImageRectRectI);
}

// The process's one GDI+ session, ended when static objects are destroyed at
// exit.
class Session {
public:
    Session() {
        const HMODULE library = loadSystemLibrary(L"gdiplus.dll");
        if (library == nullptr || !resolveAll(library, api_)) return;
        const StartupInput input;
        api_.startup(&token_, &input, nullptr);
        usable_ = true;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (token_ != 0) api_.shutdown(token_);
    }

    const Api* api() const { return usable_ ? &api_ : nullptr; }

private:
    Api api_{};
    ULONG_PTR token_ = 0;
    bool usable_ = false;
};

}  // namespace

const Api* started() {
    // A function-local static is initialised once, thread-safely.
    static const Session session;
    return session.api();
}

}  // namespace zelt::gdiplus
