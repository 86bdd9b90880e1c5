#include "storage/profile_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <utility>

#include "storage/file_save.h"

namespace sorami {
namespace {

// CP932 characters are one byte, or two when the first is a lead byte. The second byte of a
// pair can look like ASCII ("]", "\", a letter), so every scan steps by whole characters.
bool is_lead_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t character_length(std::string_view text, std::size_t at) {
  return is_lead_byte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

// No white space byte can be the second byte of a pair, so trimming needs no stepping.
bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
  return text;
}

char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ASCII letters match whatever their case; the bytes of double-byte characters match exactly.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t length = character_length(a, i);
    if (character_length(b, i) != length) return false;
    if (length == 1 ? folded(a[i]) != folded(b[i]) : a.substr(i, 2) != b.substr(i, 2)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string cut_value(std::string_view value) {
  std::size_t kept = 0;
  while (kept < value.size()) {
    const std::size_t length = character_length(value, kept);
    if (kept + length > kProfileValueBytes) break;
    kept += length;
  }
  return std::string(value.substr(0, kept));
}

struct Line {
  enum class Kind { Other, Section, Key };
  Kind kind = Kind::Other;
  std::string_view name;
  std::string_view value;
};

Line classify(std::string_view text) {
  const std::string_view line = trimmed(text);
  if (line.empty() || line.front() == ';') return {};
  if (line.front() == '[') {
    std::size_t end = 1;
    while (end < line.size() && line[end] != ']') end += character_length(line, end);
    return {Line::Kind::Section, trimmed(line.substr(1, end - 1)), {}};
  }
  const std::size_t equals = line.find('=');  // "=" is never the second byte of a pair
  if (equals == std::string_view::npos) return {};
  return {Line::Kind::Key, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

}  // namespace

ProfileFile ProfileFile::open(Platform& platform, std::filesystem::path path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ProfileFile(platform, std::move(path), bytes);
}

ProfileFile::ProfileFile(Platform& platform, std::filesystem::path path, std::string_view bytes)
    : platform_(&platform), path_(std::move(path)) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
}

std::string ProfileFile::read(std::string_view section, std::string_view key,
                              std::string_view absent) const {
  const std::string wanted_section = platform_->utf8_to_cp932(section);
  const std::string wanted_key = platform_->utf8_to_cp932(key);
  bool inside = false;
  for (const std::string& text : lines_) {
    const Line line = classify(text);
    if (line.kind == Line::Kind::Section) {
      inside = same_name(line.name, wanted_section);
    } else if (line.kind == Line::Kind::Key && inside && same_name(line.name, wanted_key)) {
      return cut_value(line.value);
    }
  }
  return cut_value(platform_->utf8_to_cp932(absent));
}

void ProfileFile::write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string wanted_section = platform_->utf8_to_cp932(section);
  const std::string wanted_key = platform_->utf8_to_cp932(key);
  const std::string stored = platform_->utf8_to_cp932(value);
  written_ = true;
  // The line after which a missing key goes: the last key of the first matching section, or
  // its header when it has none.
  std::optional<std::size_t> insert_after;
  bool inside = false;
  bool inside_first = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line line = classify(lines_[i]);
    if (line.kind == Line::Kind::Section) {
      inside = same_name(line.name, wanted_section);
      inside_first = inside && !insert_after;
      if (inside_first) insert_after = i;
    } else if (line.kind == Line::Kind::Key && inside) {
      if (same_name(line.name, wanted_key)) {
        std::string replaced = std::string(line.name) + "=" + stored;
        lines_[i] = std::move(replaced);
        return;
      }
      if (inside_first) insert_after = i;
    }
  }
  const std::string entry = wanted_key + "=" + stored;
  if (insert_after) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insert_after + 1), entry);
  } else {
    lines_.push_back("[" + wanted_section + "]");
    lines_.push_back(entry);
  }
}

void ProfileFile::flush() {
  if (!written_) return;
  const SaveResult result =
      save_file(*platform_, path_, [this](std::ostream& out) { out << contents(); });
  if (result == SaveResult::Saved) written_ = false;
}

std::string ProfileFile::contents() const {
  std::string bytes;
  for (const std::string& line : lines_) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

void write_profile_string(Platform& platform, const std::filesystem::path& path,
                          std::string_view section, std::string_view key, std::string_view value) {
  ProfileFile file = ProfileFile::open(platform, path);
  file.write(section, key, value);
  file.flush();
}

}  // namespace sorami
