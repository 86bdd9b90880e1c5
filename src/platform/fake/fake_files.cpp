// The fake platform's files: durability recorded and answered, the disk left alone; creation
// and renames on the real files, or failed on request.
#include "platform/fake/fake_files.h"

#include <utility>

#include "platform/posix/save_files.h"

namespace sorami {

// Lets a test decide how file operations end. A flush records its path, runs the hook and then
// pops an answer; creating or replacing a file pops a queued failure, or goes on to the posix
// function when there is none. mutex_ is not recursive, so it is released before the hook and
// before the real file work.
bool FakeFiles::flush_to_disk(const std::filesystem::path& path) {
  std::function<void(const std::filesystem::path&)> hook;
  {
    const std::lock_guard hold(mutex_);
    flushed_paths_.push_back(path);
    hook = on_flush_;
  }
  // Called between the two locks: the path is already in flushed_paths(), and an answer the hook
  // queues can still serve this very flush.
  if (hook) hook(path);
  const std::lock_guard hold(mutex_);
  if (flush_answers_.empty()) return true;
  const bool flushed = flush_answers_.front();
  flush_answers_.pop_front();
  return flushed;
}

void FakeFiles::queue_flush_answer(bool flushed) {
  const std::lock_guard hold(mutex_);
  flush_answers_.push_back(flushed);
}

void FakeFiles::on_flush(std::function<void(const std::filesystem::path&)> hook) {
  const std::lock_guard hold(mutex_);
  on_flush_ = std::move(hook);
}

std::vector<std::filesystem::path> FakeFiles::flushed_paths() const {
  const std::lock_guard hold(mutex_);
  return flushed_paths_;
}

CreatedFile FakeFiles::create_unique_file(const std::filesystem::path& folder,
                                          std::string_view prefix) {
  {
    const std::lock_guard hold(mutex_);
    // Each queued failure refuses one call, in the order queued; the folder is not touched and
    // only the error is set in the result.
    if (!create_failures_.empty()) {
      CreatedFile refused;
      refused.error = create_failures_.front();
      create_failures_.pop_front();
      return refused;
    }
  }
  return posix::create_unique_file(folder, prefix);
}

std::error_code FakeFiles::replace_file(const std::filesystem::path& from,
                                        const std::filesystem::path& to) {
  {
    const std::lock_guard hold(mutex_);
    // A queued failure returns before the rename, so both paths stay as they were.
    if (!replace_failures_.empty()) {
      const std::error_code error = replace_failures_.front();
      replace_failures_.pop_front();
      return error;
    }
  }
  return posix::replace_file(from, to);
}

void FakeFiles::queue_create_failure(std::error_code error) {
  const std::lock_guard hold(mutex_);
  create_failures_.push_back(error);
}

void FakeFiles::queue_replace_failure(std::error_code error) {
  const std::lock_guard hold(mutex_);
  replace_failures_.push_back(error);
}

std::string FakeFiles::cp932_to_utf8(std::string_view cp932) {
  return cp932_.to_utf8(cp932);
}

std::string FakeFiles::utf8_to_cp932(std::string_view utf8) {
  return cp932_.from_utf8(utf8);
}

}  // namespace sorami
