/*
 * Copies a rectangle of the X root window into the caller's pixels, rows packed, each value
 * 0x00RRGGBB. capture() checks the request, clips it to the screen and tries shared memory, then
 * falls back to XGetImage. The shared segment and its info belong to the object and outlive a
 * call; they are tied to the connection in display_, so a call that gets another connection
 * releases them first. Once the shared way has failed, the object does not try it again.
 */
#include "platform/qt/capture_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/qt/x_connections.h"

namespace sorami::qt {
namespace {

// copy_rows moves no colour channels about, so a visual with any other order of red, green and
// blue has to be refused here.
bool true_colour_24(Display* display) {
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));
  return DefaultDepth(display, DefaultScreen(display)) >= 24 && visual->red_mask == 0xff0000 &&
         visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
}

// The image's rows into the pixels, each pixel's low 24 bits, which the masks say are RGB.
void copy_rows(const XImage& image, Rect area, std::span<std::uint32_t> pixels) {
  const auto width = static_cast<std::size_t>(area.width());
  for (int y = 0; y < area.height(); ++y) {
    // The image's rows are stepped in bytes, since X may pad them beyond width * 4; the output
    // rows follow each other without a gap.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line);
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) out[x] = row[x] & 0xffffffu;
  }
}

}  // namespace

CaptureX11::~CaptureX11() {
  release_segment();
}

void CaptureX11::release_segment() {
  if (!segment_) return;
  auto* info = static_cast<XShmSegmentInfo*>(shm_info_);
  // The detach needs both the info and the connection it was attached on, so it comes before the
  // delete and before capture() changes display_. With the server lost there is nobody to send it
  // to, and only our own mapping is undone.
  if (display_ && !connections_.server_lost()) XShmDetach(static_cast<Display*>(display_), info);
  shmdt(segment_);
  delete info;
  shm_info_ = nullptr;
  segment_ = nullptr;
  segment_bytes_ = 0;
  segment_id_ = -1;
}

bool CaptureX11::capture_shared(Rect area, std::span<std::uint32_t> pixels) {
  auto* display = static_cast<Display*>(display_);
  const int screen = DefaultScreen(display);
  const std::size_t bytes =
      static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()) * 4;
  // The segment only grows: 1920 x 1080 takes 8,294,400 bytes, and a later 100 x 100 needs 40,000
  // of them and reuses it.
  if (bytes > segment_bytes_) {
    release_segment();
    // Marked for removal at once: the segment goes when both sides let go of it, even if the
    // program ends without the detach.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    // Done before shmat's result is looked at, so a failed mapping leaves no segment behind. Linux
    // still lets the server attach by id afterwards, while our mapping holds the segment.
    shmctl(id, IPC_RMID, nullptr);
    // shmat's failure is the address (void*)-1.
    if (reinterpret_cast<std::intptr_t>(address) == -1) return false;
    auto* info = new XShmSegmentInfo{};
    info->shmid = id;
    info->shmaddr = static_cast<char*>(address);
    info->readOnly = False;
    if (!XShmAttach(display, info)) {
      shmdt(address);
      delete info;
      return false;
    }
    segment_id_ = id;
    segment_ = address;
    segment_bytes_ = bytes;
    shm_info_ = info;
  }
  auto* info = static_cast<XShmSegmentInfo*>(shm_info_);
  XImage* image = XShmCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, static_cast<char*>(segment_), info, static_cast<unsigned>(area.width()),
      static_cast<unsigned>(area.height()));
  if (!image) return false;
  // The server refuses an area that reaches beyond the root window, so capture() passes only
  // clipped ones.
  const bool got =
      XShmGetImage(display, DefaultRootWindow(display), image, area.left, area.top, AllPlanes) != 0;
  // A 24-bit depth can also be stored in three bytes a pixel, which copy_rows would misread; such
  // an image counts as a failure.
  if (got && image->bits_per_pixel == 32) copy_rows(*image, area, pixels);
  const bool ok = got && image->bits_per_pixel == 32;
  image->data = nullptr;  // the segment is ours, not the image's
  XDestroyImage(image);
  return ok;
}

bool CaptureX11::capture(Rect area, std::span<std::uint32_t> pixels) {
  if (area.empty()) return false;
  const std::size_t size =
      static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
  if (pixels.size() < size) return false;
  Display* display = connections_.for_this_thread();
  if (!display || !true_colour_24(display)) return false;
  if (display_ != display) {
    release_segment();
    display_ = display;
  }
  // The root's part off the screen reads as black, as the monitors' gaps do.
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  // For an area from -100 to 300 across, on_root runs from 0 to 300. Each of its rows is then
  // copied to y * 400 + 100 in the output, leaving the first 100 pixels black.
  const Rect on_root{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
                     std::min(area.bottom, height)};
  if (on_root != area) {
    std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(size), 0u);
    // An area wholly off the screen is a success, all black, unlike an empty area, which is
    // refused above.
    if (on_root.empty()) return true;
    std::vector<std::uint32_t> part(static_cast<std::size_t>(on_root.width()) *
                                    static_cast<std::size_t>(on_root.height()));
    // This goes one level deep: the clipped area lies on the root, so the inner call finds it
    // equal to its own clip.
    if (!capture(on_root, part)) return false;
    for (int y = 0; y < on_root.height(); ++y) {
      std::copy_n(part.begin() + static_cast<std::ptrdiff_t>(y) * on_root.width(), on_root.width(),
                  pixels.begin() +
                      static_cast<std::ptrdiff_t>(y + on_root.top - area.top) * area.width() +
                      (on_root.left - area.left));
    }
    return true;
  }
  if (!shared_memory_failed_ && XShmQueryExtension(display)) {
    if (capture_shared(area, pixels)) return true;
    shared_memory_failed_ = true;  // a remote display: the plain request from now on
    release_segment();
  }
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.left, area.top,
                            static_cast<unsigned>(area.width()),
                            static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
  if (!image) return false;
  const bool ok = image->bits_per_pixel == 32;
  if (ok) copy_rows(*image, area, pixels);
  XDestroyImage(image);
  return ok;
}

}  // namespace sorami::qt
