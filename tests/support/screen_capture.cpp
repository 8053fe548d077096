#include "screen_capture.h"

#include <cstdio>

namespace zelt::test {

ScreenPixels captureScreen(const RECT& rect) {
    ScreenPixels image;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return image;

    // The screen DC, not the window's: the window belongs to another process,
    // and what counts is what the user sees.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY)) {
            GdiFlush();
            const auto* source = static_cast<const uint32_t*>(bits);
            image.width = width;
            image.height = height;
            image.pixels.reserve(static_cast<size_t>(width) * height);
            for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) image.pixels.push_back(source[i] & 0xFFFFFF);
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

bool saveBmp(const ScreenPixels& image, const std::wstring& path) {
    if (image.empty()) return false;
    // 24-bit rows, bottom-up and padded to four bytes: the form every viewer reads.
    size_t rowSize = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t{3};
    size_t dataSize = rowSize * image.height;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + dataSize);
    header.biSize = sizeof(header);
    header.biWidth = image.width;
    header.biHeight = image.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(dataSize);

    std::vector<unsigned char> data(dataSize, 0);
    for (int y = 0; y < image.height; ++y) {
        unsigned char* row = data.data() + rowSize * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
            row[x * 3] = pixel & 0xFF;
            row[x * 3 + 1] = (pixel >> 8) & 0xFF;
            row[x * 3 + 2] = (pixel >> 16) & 0xFF;
        }
    }
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    bool written = fwrite(&file, sizeof(file), 1, out) == 1 && fwrite(&header, sizeof(header), 1, out) == 1 &&
                   fwrite(data.data(), 1, data.size(), out) == data.size();
    return fclose(out) == 0 && written;
}

bool saveScreen(const std::wstring& path) {
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return saveBmp(captureScreen(screen), path);
}

ColourShares colourShares(const ScreenPixels& image) {
    ColourShares shares;
    if (image.empty()) return shares;
    size_t red = 0, yellow = 0, blue = 0;
    for (uint32_t pixel : image.pixels) {
        int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r > 150 && g < 100 && b < 100) ++red;
        else if (r > 180 && g > 140 && b < 100) ++yellow;
        else if (b > 150 && r < 120) ++blue;
    }
    double total = static_cast<double>(image.pixels.size());
    shares.red = red / total;
    shares.yellow = yellow / total;
    shares.blue = blue / total;
    return shares;
}

}  // namespace zelt::test
