/*
 * Converts point lists to and from the two binary layouts, one batch of records at a time. Both
 * writers send their points through write_points and the three loaders fetch theirs through
 * read_points, whose result, the number of whole records found, decides the list's count. The
 * drawing loader fills the layer store and then loads the work buffer from it, while the
 * single-layer loaders fill the work buffer directly. Each of them ends by committing the buffer,
 * so the points have to be in it by then.
 */
#include "storage/drawing_files.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>

#include "document/saturate.h"

namespace sorami {
namespace {

// Records are moved through the stream in batches of this many.
constexpr int kBatchRecords = 256;

// Shifting fixes the byte order whatever the host's own is: 258 becomes 02 01 00 00. The unsigned
// copy lets negative values go the same way, -1 becoming four FF bytes.
void put_int32(char* out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

// Each byte passes through unsigned char first, since a signed char of FF would otherwise spread
// ones over the higher bits. 02 01 00 00 gives 2 + 256 = 258.
std::int32_t get_int32(const char* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

void write_int32(std::ostream& out, std::int32_t value) {
  char bytes[4];
  put_int32(bytes, value);
  out.write(bytes, sizeof bytes);
}

void write_points(std::ostream& out, const PointList& list) {
  // The callers write the count word with this same clamp, so the announced count and the records
  // that follow agree. 600 points go out in batches of 256, 256 and 88.
  const int count = std::clamp(list.count, 0, kPointCapacity);
  char batch[kBatchRecords * kPointRecordBytes];
  for (int first = 0; first < count; first += kBatchRecords) {
    const int n = std::min(kBatchRecords, count - first);
    for (int i = 0; i < n; ++i) {
      const PointRecord& point = list.records[first + i];
      char* record = batch + i * kPointRecordBytes;
      record[0] = static_cast<char>(point.pen);
      // The batch array starts uninitialised, so the padding is cleared in each record to keep
      // stray memory out of the file.
      record[1] = record[2] = record[3] = 0;
      put_int32(record + 4, saturate_to_int32(point.x));
      put_int32(record + 8, saturate_to_int32(point.y));
    }
    out.write(batch, n * kPointRecordBytes);
  }
}

std::optional<std::int32_t> read_int32(std::istream& in) {
  char bytes[4];
  // A short read leaves the stream failed, so later calls also give nothing until the state is
  // cleared.
  if (!in.read(bytes, sizeof bytes)) return std::nullopt;
  return get_int32(bytes);
}

// Reads up to count records into the list from index first; returns how many whole records
// the file held. A record cut off by the end of the file is not stored.
int read_points(std::istream& in, PointList& list, int first, int count) {
  // The caller keeps first + count within the list's capacity.
  char batch[kBatchRecords * kPointRecordBytes];
  int read = 0;
  while (read < count) {
    const int wanted = std::min(kBatchRecords, count - read);
    in.read(batch, wanted * kPointRecordBytes);
    // A short read fails the stream but gcount still tells what arrived: 30 bytes are two whole
    // records, and the 6 bytes left over are dropped.
    const int whole = static_cast<int>(in.gcount() / kPointRecordBytes);
    for (int i = 0; i < whole; ++i) {
      const char* record = batch + i * kPointRecordBytes;
      list.records[first + read + i] = {static_cast<std::uint8_t>(record[0]),
                                        static_cast<double>(get_int32(record + 4)),
                                        static_cast<double>(get_int32(record + 8))};
    }
    read += whole;
    if (whole < wanted) break;
  }
  return read;
}

// Passes over records beyond the capacity; false when the file ends among them. A file seeks
// past them (a count of two thousand million would take a long read); a stream that cannot
// seek reads past them.
bool skip_points(std::istream& in, std::int64_t count) {
  // Needs 64 bits: 2,000,000,000 records are 24,000,000,000 bytes.
  const std::int64_t bytes = count * kPointRecordBytes;
  if (bytes == 0) return true;
  const std::streampos here = in.tellg();
  if (here != std::streampos(-1) && in.seekg(0, std::ios::end)) {
    const std::streampos end = in.tellg();
    if (end != std::streampos(-1)) {
      const std::int64_t left = static_cast<std::int64_t>(end - here);
      // Compared before seeking, because a seek beyond the end of a file can succeed and hide that
      // the records are missing.
      if (left < bytes) return false;
      return static_cast<bool>(in.seekg(here + static_cast<std::streamoff>(bytes)));
    }
  }
  // A failed seek leaves the stream failed, and ignore would then pass over nothing. The position
  // is restored too, as the attempt may have moved it.
  in.clear();
  if (here != std::streampos(-1)) in.seekg(here);
  in.ignore(static_cast<std::streamsize>(bytes));
  return in.gcount() == bytes;
}

// The origin marker from the header, when both words are there.
std::optional<Vec2> read_origin(std::istream& in) {
  const auto x = read_int32(in);
  const auto y = read_int32(in);
  if (!x || !y) return std::nullopt;
  return Vec2{static_cast<double>(*x), static_cast<double>(*y)};
}

// The single-layer count, when it lies in 1..10000.
std::optional<int> read_single_layer_count(std::istream& in) {
  const auto count = read_int32(in);
  if (!count || *count < 1 || *count > kPointCapacity) return std::nullopt;
  return *count;
}

}  // namespace

void write_drawing_file(std::ostream& out, const std::array<PointList, kLayerCount>& layers) {
  write_int32(out, kDrawingFileLayers);
  for (const PointList& layer : layers) {
    write_int32(out, std::clamp(layer.count, 0, kPointCapacity));
    write_points(out, layer);
  }
}

void write_single_layer_file(std::ostream& out, Vec2 origin, const PointList& points) {
  write_int32(out, saturate_to_int32(origin.x));
  write_int32(out, saturate_to_int32(origin.y));
  write_int32(out, std::clamp(points.count, 0, kPointCapacity));
  write_points(out, points);
}

bool load_drawing_file(Document& document, UndoJournal& journal, std::istream& in) {
  // The layer-count word is passed over: four blocks follow anyway.
  if (!read_int32(in)) return false;
  // Read before any layer is emptied, so that a file too short for it leaves the document as it
  // was.
  std::optional<std::int32_t> announced = read_int32(in);
  if (!announced) return false;
  for (PointList& layer : document.layer_store) layer.count = 0;
  bool more = true;
  for (int layer = 0; layer < kLayerCount && more; ++layer) {
    // The count of layer 0 was already read above.
    if (layer > 0) announced = read_int32(in);
    if (!announced) break;
    const std::int32_t count = std::max(*announced, 0);
    const int stored = std::min(count, kPointCapacity);
    const int read = read_points(in, document.layer_store[layer], 0, stored);
    document.layer_store[layer].count = read;
    // A count of 10500 stores 10000 records and passes over 500, or 6000 bytes, to reach the next
    // count. After a short read there is no next block to look for.
    more = read == stored && skip_points(in, std::int64_t{count} - stored);
  }
  for (Vec2& offset : document.layer_offset) offset = {};
  document.origin_marker = kDrawingFileOrigin;
  // Comes before the commit, so that the commit works on the points just read and not on those of
  // the previous drawing.
  load_work_buffer(document, document.active_layer);
  commit_and_refresh(document);
  journal.clear();
  return true;
}

void load_single_layer_file(Document& document, UndoJournal& journal, std::istream& in) {
  const auto origin = read_origin(in);
  if (!origin) return;
  document.origin_marker = *origin;
  const auto count = read_single_layer_count(in);
  if (!count) return;
  document.work_buffer.count = read_points(in, document.work_buffer, 0, *count);
  // The save folded the offset into the points, so keeping an offset here would shift them a
  // second time.
  document.layer_offset[document.active_layer] = {};
  commit_and_refresh(document);
  journal.clear();
}

void append_single_layer_file(Document& document, UndoJournal& journal, std::istream& in) {
  const auto origin = read_origin(in);
  if (!origin) return;
  document.origin_marker = *origin;
  const auto count = read_single_layer_count(in);
  if (!count) return;
  PointList& work = document.work_buffer;
  const int start = std::clamp(work.count, 0, kPointCapacity);
  // With 9990 points present and 20 announced, min(10010, 10000) - 9990 leaves 10 to read. A full
  // buffer gives 0, and read_points then returns without touching the stream.
  const int wanted = std::min(start + *count, kPointCapacity) - start;
  const int read = read_points(in, work, start, wanted);
  work.count = start + read;
  commit_and_refresh(document);
  // With nothing appended the points are unchanged, so the undo steps still apply and are kept.
  if (read > 0) journal.clear();
}

}  // namespace sorami
