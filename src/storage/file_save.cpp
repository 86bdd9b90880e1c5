#include "storage/file_save.h"

#include <cerrno>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <utility>
#include <vector>

#include "storage/utf8_path.h"

namespace sorami {
namespace {

// An empty code stands for a failure without a known cause and is worded as a general I/O error;
// save_file passes one when the flush fails.
std::string reason_of(std::error_code error) {
  if (!error) error = std::make_error_code(std::errc::io_error);
  return error.message();
}

// The file a save writes: the target, or the regular file a link leads to; or why not.
struct Examined {
  // To be used only when refusal is empty.
  std::filesystem::path file;
  std::string refusal;
};

Examined examine(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status own = fs::symlink_status(target, error);
  if (!fs::exists(own)) return {target, {}};  // a new file; creating it tells what is wrong
  fs::path file = target;
  if (fs::is_symlink(own)) {
    const fs::file_status followed = fs::status(target, error);
    if (!fs::exists(followed)) return {target, std::string(kBrokenLinkReason.japanese())};
    if (!fs::is_regular_file(followed)) return {target, std::string(kNotAFileReason.japanese())};
    file = fs::canonical(target, error);
    if (error) return {target, reason_of(error)};
  } else if (!fs::is_regular_file(own)) {
    return {target, std::string(kNotAFileReason.japanese())};
  }
  // Opening a regular file for appending changes neither its bytes nor its time, and fails
  // where the user may not write it.
  errno = 0;
  const std::ofstream probe(file, std::ios::binary | std::ios::app);
  if (!probe.is_open()) {
    const int cause = errno != 0 ? errno : EACCES;
    return {target, reason_of({cause, std::generic_category()})};
  }
  return {file, {}};
}

CreatedFile create_with_folders(FileServices& files, const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  const std::string prefix = temporary_prefix(file);
  CreatedFile created = files.create_unique_file(folder, prefix);
  if (created.file) return created;
  using String = std::filesystem::path::string_type;
  const String& whole = file.native();
  // A save that fails in the end leaves none of the folders it made; and the reason it gives is
  // why a folder could not be made (no permission, say) rather than that the file's folder was
  // missing.
  std::vector<std::filesystem::path> made_folders;
  std::error_code folder_error;
  const auto give_up = [&]() -> CreatedFile {
    // Deepest first: each was made inside the one made before it.
    while (!made_folders.empty()) {
      std::error_code ignored;
      std::filesystem::remove(made_folders.back(), ignored);
      made_folders.pop_back();
    }
    if (folder_error) created.error = folder_error;
    return std::move(created);
  };
  for (;;) {
    String cut_path = whole;
    bool made = false;
    while (!made) {
      const auto cut = cut_path.rfind(std::filesystem::path::preferred_separator);
      if (cut == String::npos) return give_up();
      cut_path.resize(cut);
      std::error_code error;
      made = std::filesystem::create_directory(std::filesystem::path(cut_path), error);
      if (made) {
        made_folders.emplace_back(cut_path);
      } else if (error && error != std::errc::no_such_file_or_directory &&
                 error != std::errc::file_exists && !folder_error) {
        folder_error = error;
      }
    }
    CreatedFile again = files.create_unique_file(folder, prefix);
    if (again.file) return again;
    created.error = again.error;
  }
}

// The stream's bytes go to the platform's file in large pieces; the first error stops it.
class OutputFileBuffer final : public std::streambuf {
 public:
  explicit OutputFileBuffer(OutputFile& file) : file_(file), buffer_(64 * 1024) { reset(); }
  std::error_code error() const { return error_; }

 protected:
  // Called when the buffer is full: the old bytes must go out before there is room for c. An eof
  // argument only asks for the draining.
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  void reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  // Once an error is set nothing more is written, but the buffer is still emptied, and the false
  // result makes the stream go bad.
  bool drain() {
    if (!error_ && pptr() > pbase()) {
      error_ = file_.write({pbase(), static_cast<std::size_t>(pptr() - pbase())});
    }
    reset();
    return !error_;
  }

  OutputFile& file_;
  std::vector<char> buffer_;
  std::error_code error_;
};

// Removes the temporary file unless the save got as far as renaming it into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (path_.empty()) return;
    // The overload with an error code is used because a destructor must not throw.
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  void keep() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

// For a new file there is no old status, and the temporary file keeps the permissions it was
// created with. A failure here does not fail the save.
void keep_permissions(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  const auto status = std::filesystem::status(from, error);
  if (std::filesystem::exists(status))
    std::filesystem::permissions(to, status.permissions(), error);
}

}  // namespace

std::string temporary_prefix(const std::filesystem::path& target) {
  return utf8_of(target.filename()) + ".tmp";
}

std::string reason_in(std::string_view reason, Language language) {
  for (const ShownText& ours : {kBrokenLinkReason, kNotAFileReason}) {
    if (reason == ours.japanese()) return std::string(ours.in(language));
  }
  return std::string(reason);
}

std::string save_failure_text(const std::filesystem::path& target, const SaveOutcome& outcome,
                              Language language) {
  return std::string(kDeathMessage) + "\n" + utf8_of(target) + ": " +
         reason_in(outcome.reason, language);
}

void show_save_failure(Dialogs& dialogs, const std::filesystem::path& target,
                       const SaveOutcome& outcome, Language language) {
  const std::string text = save_failure_text(target, outcome, language);
  dialogs.message_box(
      {MessageBoxOwner::None, text, {}, MessageBoxButtons::Ok, MessageBoxIcon::None});
}

SaveOutcome save_file(FileServices& files, const std::filesystem::path& target,
                      const FileWriter& write) {
  const Examined examined = examine(target);
  if (!examined.refusal.empty()) return {SaveResult::NotCreated, examined.refusal};
  const std::filesystem::path& file = examined.file;
  CreatedFile created = create_with_folders(files, file);
  if (!created.file) return {SaveResult::NotCreated, reason_of(created.error)};
  TemporaryFile temporary(created.path);

  std::error_code error;
  {
    OutputFileBuffer buffer(*created.file);
    std::ostream out(&buffer);
    write(out);
    out.flush();
    error = buffer.error();
    if (!error && !out.good()) error = std::make_error_code(std::errc::io_error);
  }
  const std::error_code closed = created.file->close();
  if (!error) error = closed;
  if (error) return {SaveResult::NotWritten, reason_of(error)};
  keep_permissions(file, created.path);
  if (!files.flush_to_disk(created.path)) return {SaveResult::NotWritten, reason_of({})};
  error = files.replace_file(created.path, file);
  if (error) return {SaveResult::NotWritten, reason_of(error)};
  temporary.keep();
  // The rename itself becomes durable with the folder that holds the name.
  const std::filesystem::path folder = file.parent_path();
  files.flush_to_disk(folder.empty() ? std::filesystem::path(".") : folder);
  return {};
}

}  // namespace sorami
