// The canvas's cursor while Shift erases: the eraser's square, black with a white rim so it
// shows over the lines and the paper alike, its hotspot at the centre the eraser cuts around.
#pragma once

#include "platform/window_system.h"

namespace sorami {

CursorPicture eraser_cursor_picture();

}  // namespace sorami
