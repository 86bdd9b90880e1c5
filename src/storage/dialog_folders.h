// The folder each kind of file was last chosen in, so that its dialog starts there, and at the
// next start too: system.ini's "[folder]" section, one key a kind. A folder's name may hold any
// character, and system.ini may be CP932; it is kept in ASCII, each byte of its UTF-8 outside
// the printable letters (and "%") as "%" with two hex digits, so any file keeps it.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace sorami {

enum class FileKind { Drawing, TracedImage, ImportedSvg, ExportedSvg, ExportedPng };
inline constexpr int kFileKindCount = 5;

// UTF-8 folders by kind; empty where none was chosen yet.
using DialogFolders = std::array<std::string, kFileKindCount>;

inline constexpr std::string_view kFolderSection = "folder";
inline constexpr std::string_view kFolderKeys[kFileKindCount] = {"DRAWING", "TRACE", "SVGIN",
                                                                 "SVGOUT", "PNGOUT"};

std::string encode_folder(std::string_view utf8);
// The folder as encode_folder wrote it; a "%" without two hex digits stays as it is.
std::string decode_folder(std::string_view stored);

// From system.ini in the folder (the working directory by default); the file is not created.
DialogFolders load_dialog_folders(FileServices& files, const std::filesystem::path& folder = {});
// Writes the kinds whose folder differs from the kept ones, durably and silently as the menu's
// settings are, and makes the kept ones the folders.
void keep_dialog_folders(FileServices& files, const DialogFolders& folders, DialogFolders& kept,
                         const std::filesystem::path& folder = {});

}  // namespace sorami
