/*
 * Pairs a plain mutex with the id of the thread that holds it, so that both scope guards can skip
 * a lock or unlock that does not apply.
 */
#include "services/model_lock.h"

namespace sorami {

void ModelLock::lock() {
  mutex_.lock();
  holder_ = std::this_thread::get_id();
}

void ModelLock::unlock() {
  // Cleared while the mutex is still held; done afterwards, it could wipe out the id the next
  // holder had just stored.
  holder_ = std::thread::id{};
  mutex_.unlock();
}

bool ModelLock::held_by_this_thread() const {
  return holder_ == std::this_thread::get_id();
}

ModelLock::MessageHold::MessageHold(ModelLock& lock)
    : lock_(lock), taken_(!lock.held_by_this_thread()) {
  if (taken_) lock_.lock();
}

ModelLock::MessageHold::~MessageHold() {
  if (taken_) lock_.unlock();
}

ModelLock::Release::Release(ModelLock& lock) : lock_(lock), released_(lock.held_by_this_thread()) {
  if (released_) lock_.unlock();
}

ModelLock::Release::~Release() {
  if (released_) lock_.lock();
}

}  // namespace sorami
