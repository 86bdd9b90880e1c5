/*
 * Produces the debugging log through save_file, either as a fresh list of points or as the earlier
 * text with new lines after it. Both functions supply the bytes in a callback, show a failed
 * outcome to the user and return whether the save succeeded.
 */
#include "storage/point_dump.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "document/saturate.h"
#include "platform/platform.h"
#include "storage/file_save.h"
#include "storage/regular_file.h"

namespace sorami {

bool dump_points(const PointList& work_buffer, Platform& platform, Language language,
                 const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kPointDumpFile;
  const SaveOutcome outcome = save_file(platform.files(), file, [&](std::ostream& out) {
    // A negative count writes no lines, and one above the capacity stops at the last record.
    const int count = std::clamp(work_buffer.count, 0, kPointCapacity);
    for (int i = 0; i < count; ++i) {
      const PointRecord& point = work_buffer.records[i];
      // The longest line just fits: a 10-digit index, three 11-character numbers, two spaces,
      // comma, line feed and terminator make 48.
      char line[48];
      const int length =
          std::snprintf(line, sizeof line, "%d %d,%d %d\n", i, saturate_to_int32(point.x),
                        saturate_to_int32(point.y), static_cast<int>(point.pen));
      out.write(line, length);
    }
  });
  if (!outcome.saved()) show_save_failure(platform, file, outcome, language);
  return outcome.saved();
}

bool append_to_log(std::string_view lines, Platform& platform, Language language,
                   const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kPointDumpFile;
  // The bound covers the earlier text alone, so one append can carry the log past it.
  const std::string earlier = read_regular_file(file, kLogMaxBytes).value_or("");
  const SaveOutcome outcome = save_file(platform.files(), file, [&](std::ostream& out) {
    out.write(earlier.data(), static_cast<std::streamsize>(earlier.size()));
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
  });
  if (!outcome.saved()) show_save_failure(platform, file, outcome, language);
  return outcome.saved();
}

}  // namespace sorami
