// The two drawing formats, little-endian on every host, without magic number or version: the
// drawing file (".srm", all four layers) and the single-layer file (".dat", the active layer
// with the origin marker). A point is 12 bytes: the pen byte, three padding bytes written as
// zero, then x and y as signed 32-bit whole pixels cut toward zero.
//
// The readers stop where the file ends and keep what was read: a layer holds the whole records
// that were there. A corrupt file never leaves a list holding anything the file did not say.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

#include "document/document.h"
#include "history/undo_journal.h"

namespace sorami {

inline constexpr int kPointRecordBytes = 12;
// The layer-count word the writer puts first; the reader does not trust it.
inline constexpr std::int32_t kDrawingFileLayers = 4;
// A drawing file holds no origin marker; loading one puts the marker here.
inline constexpr Vec2 kDrawingFileOrigin{58.0, 58.0};

// The layers' points as they are, offsets already folded in by the caller.
void write_drawing_file(std::ostream& out, const std::array<PointList, kLayerCount>& layers);
// The origin marker cut toward zero, the count, the points.
void write_single_layer_file(std::ostream& out, Vec2 origin, const PointList& points);

// Replaces all four layers with the file's blocks: the layer-count word is skipped, up to four
// blocks are read while bytes remain, a negative count reads as 0, a block above the capacity
// keeps its first 10000 points and the next block is read after all of its records (passed by
// seeking where the stream can); layers the file does not reach are left empty. Every offset
// becomes (0, 0), the origin marker (58, 58), the work buffer the active layer; the baselines
// are refreshed and the undo journal emptied. A file too short to hold the first block's count
// is not a drawing: false, and nothing is changed.
bool load_drawing_file(Document& document, UndoJournal& journal, std::istream& in);

// The header sets the origin marker (when both words are there). A count of 1 to 10000 replaces
// the work buffer with the records that follow, sets the active layer's offset to (0, 0),
// commits, refreshes the baselines and empties the journal; any other count, or none, stops
// there with only the origin marker changed.
void load_single_layer_file(Document& document, UndoJournal& journal, std::istream& in);

// As the load, but the records go behind the work buffer's points, up to the capacity; the
// active layer's offset is neither applied nor changed. The journal is emptied only when points
// were appended.
void append_single_layer_file(Document& document, UndoJournal& journal, std::istream& in);

}  // namespace sorami
