// Pixels that the screen shows, for telling icons apart and for screenshots
// that a person can look at after a failed run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelt::test {

struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom

    bool empty() const { return pixels.empty(); }
};

// What the screen shows in `rect` (screen coordinates); empty on failure.
ScreenPixels captureScreen(const RECT& rect);

bool saveBmp(const ScreenPixels& image, const std::wstring& path);

// The whole screen as a 24-bit BMP, for a look at everything after a failure.
bool saveScreen(const std::wstring& path);

// Share of the pixels in each colour family that the system icons use.
struct ColourShares {
    double red = 0;
    double yellow = 0;
    double blue = 0;
};

ColourShares colourShares(const ScreenPixels& image);

}  // namespace zelt::test
