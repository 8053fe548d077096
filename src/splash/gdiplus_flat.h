#pragma once
// The part of the GDI+ flat API that the splash window draws with. gdiplus.dll
// is loaded on first use rather than linked, so that a launch without a splash
// never pays for loading it.
#include <windows.h>

#include <cstdint>

namespace zelt::gdiplus {

// Opaque GDI+ objects.
struct GpImage;
struct GpBitmap;
struct GpGraphics;
struct GpImageAttributes;

using Status = int;
inline constexpr Status ok = 0;

struct StartupInput {
    std::uint32_t version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};

// The drawing settings of the splash image.
inline constexpr int smoothingHighQuality = 2;
inline constexpr int compositingHighQuality = 2;
inline constexpr int interpolationHighQualityBicubic = 7;
inline constexpr int textAntiAliasGridFit = 3;
inline constexpr int wrapModeTileFlipXY = 3;
inline constexpr std::uint32_t opaqueBlack = 0xFF000000;
inline constexpr int unitPixel = 2;

// The entry points, with the flat API's own calling convention.
struct Api {
    Status(WINAPI* startup)(ULONG_PTR* token, const StartupInput* input, void* output);
    void(WINAPI* shutdown)(ULONG_PTR token);
    Status(WINAPI* createBitmapFromFile)(const WCHAR* file, GpBitmap** bitmap);
    Status(WINAPI* disposeImage)(GpImage* image);
    Status(WINAPI* getImageWidth)(GpImage* image, UINT* width);
    Status(WINAPI* getImageHeight)(GpImage* image, UINT* height);
    Status(WINAPI* createFromHdc)(HDC dc, GpGraphics** graphics);
    Status(WINAPI* deleteGraphics)(GpGraphics* graphics);
    Status(WINAPI* setSmoothingMode)(GpGraphics* graphics, int mode);
    Status(WINAPI* setCompositingQuality)(GpGraphics* graphics, int quality);
    Status(WINAPI* setInterpolationMode)(GpGraphics* graphics, int mode);
    Status(WINAPI* setTextRenderingHint)(GpGraphics* graphics, int hint);
    Status(WINAPI* createImageAttributes)(GpImageAttributes** attributes);
    Status(WINAPI* setImageAttributesWrapMode)(GpImageAttributes* attributes, int wrap, std::uint32_t argb,
                                               BOOL clamp);
    Status(WINAPI* disposeImageAttributes)(GpImageAttributes* attributes);
    Status(WINAPI* drawImageRectRectI)(GpGraphics* graphics, GpImage* image, INT dstX, INT dstY, INT dstWidth,
                                       INT dstHeight, INT srcX, INT srcY, INT srcWidth, INT srcHeight, int unit,
                                       const GpImageAttributes* attributes, void* abortCallback,
                                       void* callbackData);
};

// GDI+ loaded and started, once per process and from any thread; null when
// the library or one of its entry points is missing. GDI+ is shut down again
// at process exit.
const Api* started();

}  // namespace zelt::gdiplus
