/*
 * Spells the eraser's cursor out as text rows and pairs them with a hotspot.
 */
#include "shell/eraser_cursor.h"

#include <string_view>

namespace sorami {
namespace {

// Keep both sides odd, here 17 by 17, so the cross has a true middle cell.
constexpr std::string_view kEraserRows[] = {
    ".................", ".XXXXXXXXXXXXXXX.", ".X.............X.", ".X.           .X.",
    ".X.           .X.", ".X.           .X.", ".X.           .X.", ".X.     X     .X.",
    ".X.    XXX    .X.", ".X.     X     .X.", ".X.           .X.", ".X.           .X.",
    ".X.           .X.", ".X.           .X.", ".X.............X.", ".XXXXXXXXXXXXXXX.",
    ".................",
};

}  // namespace

// Counted from 0, (8, 8) is the middle of 0 to 16; resized rows need a new hotspot.
CursorPicture eraser_cursor_picture() {
  return {kEraserRows, {8, 8}};
}

}  // namespace sorami
