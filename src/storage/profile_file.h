// A settings file in the profile ("INI") format: "[section]" lines, "key=value" lines and
// ";" comments, CP932 text on disk, or UTF-8 when the file starts with its byte-order mark or
// is valid UTF-8 beyond ASCII (as a Linux editor saves it), and then written back in UTF-8, the
// mark kept. Lines end in CR LF, LF or CR. Matching of section and key names ignores ASCII
// case and the white space around names and values; a value in double quotes is read without
// them; the first of duplicate keys wins. A write keeps every other line as it was, adds a
// missing key at the end of its section and a missing section at the end of the file; written
// files end their lines with CR LF, as the files users bring from Windows do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "storage/file_save.h"

namespace sorami {

// A read gives at most this many bytes, as the 15-byte buffer of the profile service held.
inline constexpr std::size_t kProfileValueBytes = 14;
// A settings file is a few kilobytes; a larger one reads as missing.
inline constexpr std::uintmax_t kMaximumProfileBytes = 4 * 1024 * 1024;

// Names, absent texts and written values are UTF-8 and are converted to CP932 here; a value
// read comes back as the file's CP932 bytes, since its first byte can matter (a key binding).
class ProfileFile {
 public:
  // Reads the file; a missing, unreadable or oversized file, or anything but a regular file,
  // reads as empty and is not created.
  static ProfileFile open(FileServices& files, std::filesystem::path path);
  // A file with the given bytes, to be saved at the path.
  ProfileFile(FileServices& files, std::filesystem::path path, std::string_view bytes);

  // The stored value, or the absent text when the section or the key is missing, either cut to
  // 14 bytes without splitting a character.
  std::string read(std::string_view section, std::string_view key, std::string_view absent) const;
  // The stored value whole, past the 14 bytes, as the keys the program added since read their
  // values (a folder); none when the section or the key is missing.
  std::optional<std::string> read_whole(std::string_view section, std::string_view key) const;
  // Replaces the key's value in memory; the next flush saves it.
  void write(std::string_view section, std::string_view key, std::string_view value);
  // Saves the file once if anything was written since the last flush, durably; how it went.
  // Reading alone never writes.
  SaveOutcome flush();
  // The bytes a flush writes.
  std::string contents() const;

 private:
  // A line of the file, classified once: a section header gives its name, a key line its name
  // and value, as places in the text.
  struct Line {
    enum class Kind { Other, Section, Key };
    std::string text;  // CP932, without its line end
    Kind kind = Kind::Other;
    std::size_t name_at = 0, name_size = 0, value_at = 0, value_size = 0;
    std::string_view name() const { return std::string_view(text).substr(name_at, name_size); }
    std::string_view value() const { return std::string_view(text).substr(value_at, value_size); }
  };
  Line parse(std::string text) const;
  // The key's line, or null when the section or the key is missing.
  const Line* find(std::string_view section, std::string_view key) const;
  // UTF-8 to CP932. ASCII, the same in both, needs no conversion, and the last Japanese name
  // is remembered: the bindings read three keys of each section in a row.
  std::string to_cp932(std::string_view utf8) const;
  // A name or value in the file's own encoding.
  std::string to_file_text(std::string_view utf8) const;
  // A stored value as a read gives it: CP932.
  std::string value_as_cp932(std::string_view stored) const;

  FileServices* files_;
  std::filesystem::path path_;
  std::vector<Line> lines_;
  bool written_ = false;
  bool utf8_ = false;             // the file's text is UTF-8, not CP932
  bool byte_order_mark_ = false;  // and began with the mark
  mutable std::string last_utf8_;
  mutable std::string last_cp932_;
  // Section and key names, each folded, to the line of the first such key; made at the first
  // read after a change.
  mutable std::unordered_map<std::string, std::size_t> index_;
  mutable bool indexed_ = false;
};

// One write made durable by itself, as the menu commands do.
void write_profile_string(FileServices& files, const std::filesystem::path& path,
                          std::string_view section, std::string_view key, std::string_view value);

}  // namespace sorami
