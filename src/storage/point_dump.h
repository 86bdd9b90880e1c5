// A debugging aid: the work buffer's points written to log.txt, one line per point, in layer
// coordinates without the layer's offset. The file is written anew each time.
#pragma once

#include <filesystem>
#include <string_view>

#include "document/point_list.h"

namespace sorami {

class Platform;

inline constexpr std::string_view kPointDumpFile = "log.txt";
// Said under the canvas after a dump; "%s" is the file's absolute path.
inline constexpr std::string_view kPointDumpNote = "点の一覧を書き出しました: %s";

// "%d %d,%d %d\n": index, x and y cut toward zero, the pen byte; LF only, an empty work buffer
// gives an empty file. "death", with the file and the reason, when it cannot be created or
// written (a full disk); a failed write leaves the old file. True when it was written.
bool dump_points(const PointList& work_buffer, Platform& platform,
                 const std::filesystem::path& folder = {});

}  // namespace sorami
