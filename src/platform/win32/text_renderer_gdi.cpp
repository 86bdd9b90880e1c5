// Text through GDI into a scratch bitmap, then into the surface's pixels.
#include "platform/win32/text_renderer_gdi.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

// GDI's COLORREF is 0x00BBGGRR; the surface's pixels are 0x00RRGGBB, as a DIB's are.
COLORREF colorref_of(std::uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu);
}

}  // namespace

struct TextRendererGdi::Gdi {
  HDC context = nullptr;
  HFONT font = nullptr;
  HGDIOBJ original_font = nullptr;
  HBITMAP bitmap = nullptr;
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;

  // The scratch bitmap grows to the largest text asked for, then stays.
  void make_room(int needed_width, int needed_height) {
    if (needed_width <= width && needed_height <= height) return;
    width = std::max(width, needed_width);
    height = std::max(height, needed_height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, like the surface
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP grown = CreateDIBSection(context, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!grown) {
      width = height = 0;
      return;
    }
    SelectObject(context, grown);
    if (bitmap) DeleteObject(bitmap);
    bitmap = grown;
    bits = static_cast<std::uint32_t*>(pixels);
  }
};

TextRendererGdi::TextRendererGdi() : gdi_(new Gdi) {
  gdi_->context = CreateCompatibleDC(nullptr);
  // An explicit Japanese face with the Shift-JIS character set: GDI's font mapper then picks a
  // Japanese font wherever MS Gothic itself is missing (under Wine, IPA Gothic).
  gdi_->font = CreateFontW(-kPixelSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                           FIXED_PITCH | FF_MODERN, L"MS Gothic");
  gdi_->original_font = SelectObject(gdi_->context, gdi_->font);
}

TextRendererGdi::~TextRendererGdi() {
  SelectObject(gdi_->context, gdi_->original_font);
  DeleteObject(gdi_->font);
  DeleteDC(gdi_->context);  // the bitmap is free to go once its context is
  if (gdi_->bitmap) DeleteObject(gdi_->bitmap);
  delete gdi_;
}

Rect TextRendererGdi::draw_text(MutablePixelView target, int x, int y, std::string_view utf8,
                                std::uint32_t text_colour, std::uint32_t background_colour) {
  const std::wstring text = wide_of(utf8);
  if (text.empty()) return {};
  Gdi& gdi = *gdi_;
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  GetTextExtentPoint32W(gdi.context, text.c_str(), length, &extent);
  gdi.make_room(extent.cx, extent.cy);
  if (!gdi.bits) return {};
  SetTextColor(gdi.context, colorref_of(text_colour));
  SetBkColor(gdi.context, colorref_of(background_colour));
  SetBkMode(gdi.context, OPAQUE);
  // The opaque background fills the text's box, as the surface's own text call does.
  const RECT box{0, 0, extent.cx, extent.cy};
  ExtTextOutW(gdi.context, 0, 0, ETO_OPAQUE, &box, text.c_str(), static_cast<UINT>(length),
              nullptr);
  GdiFlush();

  // Clipped to the target: nothing is ever written beyond the surface.
  const int left = std::max(0, -x);
  const int top = std::max(0, -y);
  const int right = std::min<int>(extent.cx, target.width - x);
  const int bottom = std::min<int>(extent.cy, target.height - y);
  for (int row = top; row < bottom; ++row) {
    const std::uint32_t* from = gdi.bits + static_cast<std::ptrdiff_t>(row) * gdi.width + left;
    std::uint32_t* to =
        target.pixels + static_cast<std::ptrdiff_t>(y + row) * target.stride + x + left;
    for (int column = left; column < right; ++column) *to++ = *from++ & 0x00FFFFFFu;
  }
  return {x, y, x + extent.cx, y + extent.cy};
}

}  // namespace sorami::win32
