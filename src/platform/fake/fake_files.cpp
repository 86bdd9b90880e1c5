// The fake platform's file durability: recorded and answered, the disk left alone.
#include "platform/fake/fake_platform.h"

#include <utility>

namespace sorami {

bool FakePlatform::flush_to_disk(const std::filesystem::path& path) {
  std::function<void(const std::filesystem::path&)> hook;
  {
    const std::lock_guard hold(mutex_);
    flushed_paths_.push_back(path);
    hook = on_flush_;
  }
  if (hook) hook(path);
  const std::lock_guard hold(mutex_);
  if (flush_answers_.empty()) return true;
  const bool flushed = flush_answers_.front();
  flush_answers_.pop_front();
  return flushed;
}

void FakePlatform::queue_flush_answer(bool flushed) {
  const std::lock_guard hold(mutex_);
  flush_answers_.push_back(flushed);
}

void FakePlatform::on_flush(std::function<void(const std::filesystem::path&)> hook) {
  const std::lock_guard hold(mutex_);
  on_flush_ = std::move(hook);
}

std::vector<std::filesystem::path> FakePlatform::flushed_paths() const {
  const std::lock_guard hold(mutex_);
  return flushed_paths_;
}

}  // namespace sorami
