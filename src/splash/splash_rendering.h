#pragma once
// Drawing the splash image once, so that painting the window is a plain
// bitmap copy.
#include <string>

#include "splash/gdiplus_flat.h"
#include "win/gdi_objects.h"

namespace zelt {

// The image file drawn at its natural size, in high quality and without any
// background fill or colour key, into a bitmap compatible with the screen.
// Empty when the file is no image GDI+ can read or no bitmap of its size can
// be made. The decoded image is released before this returns, so only the
// bitmap stays.
GdiObject renderImageFile(const gdiplus::Api& api, const std::wstring& path);

}  // namespace zelt
