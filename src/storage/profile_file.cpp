#include "storage/profile_file.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>

#include "storage/file_save.h"
#include "storage/regular_file.h"

namespace sorami {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// CP932 characters are one byte, or two when the first is a lead byte. The second byte of a
// pair can look like ASCII ("]", "\", a letter), so every scan steps by whole characters.
bool is_lead_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t character_length(std::string_view text, std::size_t at) {
  return is_lead_byte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

// Every byte of a UTF-8 sequence beyond ASCII is 0x80 or more, so a file in UTF-8 is scanned
// byte by byte; its CP932 stepping would split its characters.
std::size_t character_length(std::string_view text, std::size_t at, bool utf8) {
  return utf8 ? 1 : character_length(text, at);
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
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

// A value in double quotes means what is inside them, as the profile service reads it. No
// second byte of a CP932 pair is a double quote.
std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ASCII letters match whatever their case; the bytes of double-byte characters match exactly.
bool same_name(std::string_view a, std::string_view b, bool utf8) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t length = character_length(a, i, utf8);
    if (character_length(b, i, utf8) != length) return false;
    if (length == 1 ? folded(a[i]) != folded(b[i]) : a.substr(i, 2) != b.substr(i, 2)) {
      return false;
    }
    i += length;
  }
  return true;
}

// A section and a key name as one text that is equal for names that match. A line never
// holds a line feed, so it can part the two.
std::string index_key(std::string_view section, std::string_view key, bool utf8) {
  std::string text;
  text.reserve(section.size() + 1 + key.size());
  const auto append = [&](std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
      const std::size_t length = character_length(name, i, utf8);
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

ProfileFile::Line ProfileFile::parse(std::string text) const {
  Line line{std::move(text)};
  const std::string_view whole = line.text;
  const std::string_view content = trimmed(whole);
  if (content.empty() || content.front() == ';') return line;
  const auto at = [&](std::string_view part) {
    return static_cast<std::size_t>(part.data() - whole.data());
  };
  if (content.front() == '[') {
    std::size_t end = 1;
    while (end < content.size() && content[end] != ']') {
      end += character_length(content, end, utf8_);
    }
    const std::string_view name = trimmed(content.substr(1, end - 1));
    line.kind = Line::Kind::Section;
    line.name_at = at(name);
    line.name_size = name.size();
    return line;
  }
  const std::size_t equals = content.find('=');  // "=" is never the second byte of a pair
  if (equals == std::string_view::npos) return line;
  const std::string_view name = trimmed(content.substr(0, equals));
  const std::string_view value = unquoted(trimmed(content.substr(equals + 1)));
  line.kind = Line::Kind::Key;
  line.name_at = at(name);
  line.name_size = name.size();
  line.value_at = at(value);
  line.value_size = value.size();
  return line;
}

std::string ProfileFile::to_cp932(std::string_view utf8) const {
  if (is_ascii(utf8)) return std::string(utf8);
  if (utf8 != last_utf8_) {
    last_utf8_ = utf8;
    last_cp932_ = files_->utf8_to_cp932(utf8);
  }
  return last_cp932_;
}

std::string ProfileFile::to_file_text(std::string_view utf8) const {
  return utf8_ ? std::string(utf8) : to_cp932(utf8);
}

std::string ProfileFile::value_as_cp932(std::string_view stored) const {
  if (!utf8_ || is_ascii(stored)) return std::string(stored);
  return files_->utf8_to_cp932(stored);
}

ProfileFile ProfileFile::open(FileServices& files, std::filesystem::path path) {
  const std::string bytes = read_regular_file(path, kMaximumProfileBytes).value_or("");
  return ProfileFile(files, std::move(path), bytes);
}

ProfileFile::ProfileFile(FileServices& files, std::filesystem::path path, std::string_view bytes)
    : files_(&files), path_(std::move(path)) {
  if (bytes.starts_with(kByteOrderMark)) {
    bytes.remove_prefix(kByteOrderMark.size());
    utf8_ = byte_order_mark_ = true;
  } else {
    utf8_ = !is_ascii(bytes) && is_utf8(bytes);
  }
  // Lines end in CR LF, LF or CR alone.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    lines_.push_back(parse(std::string(bytes.substr(0, end))));
    if (end == std::string_view::npos) break;
    const bool pair = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    bytes.remove_prefix(end + (pair ? 2 : 1));
  }
}

const ProfileFile::Line* ProfileFile::find(std::string_view section, std::string_view key) const {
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
        index_.try_emplace(index_key(current_section, line.name(), utf8_), i);  // first wins
      }
    }
    indexed_ = true;
  }
  const auto found = index_.find(index_key(to_file_text(section), to_file_text(key), utf8_));
  return found == index_.end() ? nullptr : &lines_[found->second];
}

std::string ProfileFile::read(std::string_view section, std::string_view key,
                              std::string_view absent) const {
  const Line* line = find(section, key);
  return cut_value(line ? value_as_cp932(line->value()) : to_cp932(absent));
}

std::optional<std::string> ProfileFile::read_whole(std::string_view section,
                                                   std::string_view key) const {
  const Line* line = find(section, key);
  if (!line) return std::nullopt;
  return value_as_cp932(line->value());
}

void ProfileFile::write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string wanted_section = to_file_text(section);
  const std::string wanted_key = to_file_text(key);
  const std::string stored = to_file_text(value);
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
      inside = same_name(line.name(), wanted_section, utf8_);
      inside_first = inside && !insert_after;
      if (inside_first) insert_after = i;
    } else if (line.kind == Line::Kind::Key && inside) {
      if (same_name(line.name(), wanted_key, utf8_)) {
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

SaveOutcome ProfileFile::flush() {
  if (!written_) return {};
  SaveOutcome outcome = save_file(*files_, path_, [this](std::ostream& out) { out << contents(); });
  if (outcome.saved()) written_ = false;
  return outcome;
}

std::string ProfileFile::contents() const {
  std::string bytes(byte_order_mark_ ? kByteOrderMark : std::string_view());
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += "\r\n";
  }
  return bytes;
}

void write_profile_string(FileServices& files, const std::filesystem::path& path,
                          std::string_view section, std::string_view key, std::string_view value) {
  ProfileFile file = ProfileFile::open(files, path);
  file.write(section, key, value);
  file.flush();
}

}  // namespace sorami
