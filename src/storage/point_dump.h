// log.txt, a debugging aid: the work buffer's points, one line per point, in layer coordinates
// without the layer's offset, written anew at each dump; after them, what each replay that read
// its target back measured and drew again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "document/point_list.h"
#include "platform/shown_text.h"

namespace sorami {

class Platform;

inline constexpr std::string_view kPointDumpFile = "log.txt";
// Said under the canvas after a dump; "%s" is the file's absolute path.
inline constexpr ShownText kPointDumpNote{"点の一覧を書き出しました: %s",
                                          "The points were written to %s"};

// "%d %d,%d %d\n": index, x and y cut toward zero, the pen byte; LF only, an empty work buffer
// gives an empty file. "death", with the file and the reason, when it cannot be created or
// written (a full disk); a failed write leaves the old file. True when it was written.
bool dump_points(const PointList& work_buffer, Platform& platform, Language language,
                 const std::filesystem::path& folder = {});

// The log grows by appends up to this size; an append that finds it larger starts it afresh.
inline constexpr std::uintmax_t kLogMaxBytes = 4u << 20;

// Appends the lines (each ending in LF) to log.txt through the durable save; a failure is said
// as every save's is. True when they were written.
bool append_to_log(std::string_view lines, Platform& platform, Language language,
                   const std::filesystem::path& folder = {});

}  // namespace sorami
