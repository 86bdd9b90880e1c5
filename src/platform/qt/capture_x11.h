// The screen read back on X: MIT-SHM's XShmGetImage of the root window into a segment kept
// for the next call, or XGetImage where the server has no shared memory for us (a remote
// display); on the calling thread's own connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ground.h"

namespace sorami::qt {

class XConnections;

class CaptureX11 {
 public:
  explicit CaptureX11(XConnections& connections) : connections_(connections) {}
  ~CaptureX11();
  CaptureX11(const CaptureX11&) = delete;
  CaptureX11& operator=(const CaptureX11&) = delete;

  // As ScreenCapture::capture_screen; false on a visual other than 24-bit true colour.
  bool capture(Rect area, std::span<std::uint32_t> pixels);

 private:
  bool capture_shared(Rect area, std::span<std::uint32_t> pixels);
  void release_segment();

  XConnections& connections_;
  void* display_ = nullptr;  // the connection the segment is attached on
  int segment_id_ = -1;
  void* segment_ = nullptr;
  std::size_t segment_bytes_ = 0;
  bool shared_memory_failed_ = false;
  void* shm_info_ = nullptr;  // XShmSegmentInfo, kept out of the header
};

}  // namespace sorami::qt
