#include "splash/splash_rendering.h"

#include <climits>
#include <memory>

namespace zelt {
namespace {

using namespace gdiplus;

void drawImage(const Api& api, HDC dc, GpImage* image, int width, int height) {
    GpGraphics* graphics = nullptr;
    if (api.createFromHdc(dc, &graphics) != ok) return;
    api.setSmoothingMode(graphics, smoothingHighQuality);
    api.setCompositingQuality(graphics, compositingHighQuality);
    api.setInterpolationMode(graphics, interpolationHighQualityBicubic);
    api.setTextRenderingHint(graphics, textAntiAliasGridFit);
    GpImageAttributes* attributes = nullptr;
    if (api.createImageAttributes(&attributes) == ok) {
        api.setImageAttributesWrapMode(attributes, wrapModeTileFlipXY, opaqueBlack, FALSE);
    } else {
        attributes = nullptr;
    }
    api.drawImageRectRectI(graphics, image, 0, 0, width, height, 0, 0, width, height, unitPixel, attributes, nullptr,
                           nullptr);
    if (attributes != nullptr) api.disposeImageAttributes(attributes);
    api.deleteGraphics(graphics);
}

}  // namespace

GdiObject renderImageFile(const Api& api, const std::wstring& path) {
    GpBitmap* loaded = nullptr;
    if (api.createBitmapFromFile(path.c_str(), &loaded) != ok || loaded == nullptr) return {};
    GpImage* const image = reinterpret_cast<GpImage*>(loaded);
    const auto dispose = [&api](GpImage* owned) { api.disposeImage(owned); };
    const std::unique_ptr<GpImage, decltype(dispose)> owner(image, dispose);

    UINT width = 0;
    UINT height = 0;
    if (api.getImageWidth(image, &width) != ok || api.getImageHeight(image, &height) != ok) return {};
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) return {};

    const ScreenDc screen;
    if (!screen) return {};
    GdiObject bitmap(CreateCompatibleBitmap(screen.get(), static_cast<int>(width), static_cast<int>(height)));
    const MemoryDc memory(screen.get());
    if (!bitmap || !memory) return {};
    const SelectedObject selected(memory.get(), bitmap.get());
    if (!selected) return {};
    drawImage(api, memory.get(), image, static_cast<int>(width), static_cast<int>(height));
    return bitmap;
}

}  // namespace zelt
