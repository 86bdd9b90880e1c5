#include "storage/profile_file.h"

#include <algorithm>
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

// A section and a key name as one text that is equal for names that match. A line never
// holds a line feed, so it can part the two.
std::string index_key(std::string_view section, std::string_view key) {
  std::string text;
  text.reserve(section.size() + 1 + key.size());
  const auto append = [&](std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
      const std::size_t length = character_length(name, i);
      if (length == 1) {
        text += folded(name[i]);
      } else {
        text += name.substr(i, 2);
      }
      i += length;
    }
  };
  append(section);
  text += '\n';
  append(key);
  return text;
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

}  // namespace

ProfileFile::Line ProfileFile::parse(std::string text) {
  Line line{std::move(text)};
  const std::string_view whole = line.text;
  const std::string_view content = trimmed(whole);
  if (content.empty() || content.front() == ';') return line;
  const auto at = [&](std::string_view part) {
    return static_cast<std::size_t>(part.data() - whole.data());
  };
  if (content.front() == '[') {
    std::size_t end = 1;
    while (end < content.size() && content[end] != ']') end += character_length(content, end);
    const std::string_view name = trimmed(content.substr(1, end - 1));
    line.kind = Line::Kind::Section;
    line.name_at = at(name);
    line.name_size = name.size();
    return line;
  }
  const std::size_t equals = content.find('=');  // "=" is never the second byte of a pair
  if (equals == std::string_view::npos) return line;
  const std::string_view name = trimmed(content.substr(0, equals));
  const std::string_view value = trimmed(content.substr(equals + 1));
  line.kind = Line::Kind::Key;
  line.name_at = at(name);
  line.name_size = name.size();
  line.value_at = at(value);
  line.value_size = value.size();
  return line;
}

std::string ProfileFile::to_cp932(std::string_view utf8) const {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(utf8);
  if (utf8 != last_utf8_) {
    last_utf8_ = utf8;
    last_cp932_ = platform_->utf8_to_cp932(utf8);
  }
  return last_cp932_;
}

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
    lines_.push_back(parse(std::string(line)));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
}

std::string ProfileFile::read(std::string_view section, std::string_view key,
                              std::string_view absent) const {
  if (!indexed_) {
    index_.clear();
    std::string_view current_section;
    bool in_section = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      if (line.kind == Line::Kind::Section) {
        current_section = line.name();
        in_section = true;
      } else if (line.kind == Line::Kind::Key && in_section) {
        index_.try_emplace(index_key(current_section, line.name()), i);  // the first one wins
      }
    }
    indexed_ = true;
  }
  const auto found = index_.find(index_key(to_cp932(section), to_cp932(key)));
  if (found == index_.end()) return cut_value(to_cp932(absent));
  return cut_value(lines_[found->second].value());
}

void ProfileFile::write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string wanted_section = to_cp932(section);
  const std::string wanted_key = to_cp932(key);
  const std::string stored = to_cp932(value);
  written_ = true;
  indexed_ = false;
  // The line after which a missing key goes: the last key of the first matching section, or
  // its header when it has none.
  std::optional<std::size_t> insert_after;
  bool inside = false;
  bool inside_first = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Line::Kind::Section) {
      inside = same_name(line.name(), wanted_section);
      inside_first = inside && !insert_after;
      if (inside_first) insert_after = i;
    } else if (line.kind == Line::Kind::Key && inside) {
      if (same_name(line.name(), wanted_key)) {
        lines_[i] = parse(std::string(line.name()) + "=" + stored);
        return;
      }
      if (inside_first) insert_after = i;
    }
  }
  const std::string entry = wanted_key + "=" + stored;
  if (insert_after) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insert_after + 1), parse(entry));
  } else {
    lines_.push_back(parse("[" + wanted_section + "]"));
    lines_.push_back(parse(entry));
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
  for (const Line& line : lines_) {
    bytes += line.text;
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
