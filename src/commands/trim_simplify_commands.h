// The trim and simplify keys: "トリミング", "軽量化" and "荒く軽量化".
#pragma once

#include "document/document.h"
#include "geometry/geometry_lists.h"
#include "services/services.h"

namespace sorami {

// The trim itself: a repaint when it cut, a beep when the result would not fit.
void trim_to_frame_command(Document& document, GeometryLists& lists, Services& services);
// "トリミング": refused in portrait; asks first, and the checkpoint on Yes makes the trim
// undoable although the question says otherwise.
void trim_command(Document& document, GeometryLists& lists, Services& services);

// The checkpoint is requested before the outcome is known, so a failure still records a step;
// only a success repaints.
void simplify_fine_command(Document& document, GeometryLists& lists, Services& services);
void simplify_coarse_command(Document& document, GeometryLists& lists, Services& services);

}  // namespace sorami
