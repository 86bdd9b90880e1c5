// The fake platform's files, which a test of files alone also makes without a platform.
// - Files: flush_to_disk records the path, runs the on_flush hook and answers from a queue the
//   test fills (an empty queue answers true); it does not touch the disk, since durability
//   cannot be observed without a crash. create_unique_file and replace_file are posix's on the
//   real files unless the test queued a failure for them.
// - Text encoding: the posix CP932 converter (glibc iconv).
// - Pictures: images are binary netpbm both ways, deterministic and readable by any tool: the
//   decoder reads P5 (grey) and P6 (colour) with a maximum value of 255, the PNG encoder writes
//   P6. XML is read by the posix reader (pugixml), as on the desktop.
//
// A mutex guards the queues and the records; the hooks run without it held.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/posix/cp932.h"

namespace sorami {

class FakeFiles final : public FileServices {
 public:
  bool flush_to_disk(const std::filesystem::path& path) override;
  CreatedFile create_unique_file(const std::filesystem::path& folder,
                                 std::string_view prefix) override;
  std::error_code replace_file(const std::filesystem::path& from,
                               const std::filesystem::path& to) override;

  std::string cp932_to_utf8(std::string_view cp932) override;
  std::string utf8_to_cp932(std::string_view utf8) override;

  DecodedImage decode_image(std::span<const std::byte> file_bytes) override;
  std::vector<std::byte> encode_png(PixelView image) override;
  XmlDocument read_xml(std::span<const std::byte> file_bytes) override;

  void queue_flush_answer(bool flushed);
  // Runs at every flush, before it answers, on the calling thread.
  void on_flush(std::function<void(const std::filesystem::path&)> hook);
  std::vector<std::filesystem::path> flushed_paths() const;
  // The next create_unique_file or replace_file fails with the error instead of reaching the
  // disk; an empty queue lets them through to the real files.
  void queue_create_failure(std::error_code error);
  void queue_replace_failure(std::error_code error);

 private:
  mutable std::mutex mutex_;
  std::deque<bool> flush_answers_;
  std::function<void(const std::filesystem::path&)> on_flush_;
  std::vector<std::filesystem::path> flushed_paths_;
  std::deque<std::error_code> create_failures_;
  std::deque<std::error_code> replace_failures_;

  posix::Cp932Converter cp932_;
};

}  // namespace sorami
