/*
 * Turns folder names into plain ASCII and back, and moves them between system.ini and an array
 * indexed by file kind. load_dialog_folders decodes what is stored; keep_dialog_folders encodes
 * and writes only what differs from the caller's kept copy, so that copy must match what was last
 * loaded or written.
 */
#include "storage/dialog_folders.h"

#include "storage/profile_file.h"
#include "storage/settings.h"

namespace sorami {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // The -1 marks a character that is no hex digit; decode_folder relies on its being negative.
  return -1;
}

// Printable ASCII that no settings file reads apart: not a quote, a comment, a bracket, an
// equals sign or a blank, which the profile reader trims.
bool kept_as_is(unsigned char c) {
  // "%" itself must be coded, or a folder really named "a%41" would come back as "aA"; it is
  // stored as "a%2541".
  return c > 0x20 && c < 0x7F && c != '%' && c != '"' && c != ';' && c != '=' && c != '[' &&
         c != ']';
}

}  // namespace

std::string encode_folder(std::string_view utf8) {
  std::string stored;
  for (const char c : utf8) {
    // Where char is signed, a byte above 0x7F would be negative and the shift would index before
    // the digits. As unsigned, 0xE3 becomes "%E3".
    const auto byte = static_cast<unsigned char>(c);
    if (kept_as_is(byte)) {
      stored += c;
    } else {
      stored += '%';
      stored += kHexDigits[byte >> 4];
      stored += kHexDigits[byte & 0x0F];
    }
  }
  return stored;
}

std::string decode_folder(std::string_view stored) {
  std::string utf8;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // Both digits must lie inside the text, so "%4" at the end stays as it is. In "%2G" the low
    // digit fails, the "%" is copied alone, and "2" and "G" follow as ordinary characters.
    const int high = i + 2 < stored.size() && stored[i] == '%' ? hex_value(stored[i + 1]) : -1;
    const int low = high >= 0 ? hex_value(stored[i + 2]) : -1;
    if (low < 0) {
      utf8 += stored[i];
      continue;
    }
    utf8 += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return utf8;
}

DialogFolders load_dialog_folders(FileServices& files, const std::filesystem::path& folder) {
  const ProfileFile system_ini = ProfileFile::open(files, folder / kSystemIni);
  DialogFolders folders;
  for (int kind = 0; kind < kFileKindCount; ++kind) {
    // A kind without a stored key keeps its empty string.
    if (const auto stored = system_ini.read_whole(kFolderSection, kFolderKeys[kind])) {
      folders[static_cast<std::size_t>(kind)] = decode_folder(*stored);
    }
  }
  return folders;
}

void keep_dialog_folders(FileServices& files, const DialogFolders& folders, DialogFolders& kept,
                         const std::filesystem::path& folder) {
  if (folders == kept) return;
  ProfileFile system_ini = ProfileFile::open(files, folder / kSystemIni);
  for (int kind = 0; kind < kFileKindCount; ++kind) {
    const auto at = static_cast<std::size_t>(kind);
    if (folders[at] == kept[at]) continue;
    system_ini.write(kFolderSection, kFolderKeys[kind], encode_folder(folders[at]));
  }
  system_ini.flush();
  // From here the same folders compare equal, and the next call returns before opening the file.
  kept = folders;
}

}  // namespace sorami
