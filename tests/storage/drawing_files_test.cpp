// The .srm and .dat formats byte for byte, and their readers on odd, oversized and cut-off
// files.
#include "storage/drawing_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>
#include <streambuf>
#include <utility>
#include <vector>

#include "storage_fixtures.h"

namespace sorami {
namespace {

// The journal starts with some history, so that a load which clears it can be told from one which
// leaves it alone.
struct DrawingFilesTest : ::testing::Test {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  std::unique_ptr<UndoJournal> journal = std::make_unique<UndoJournal>();

  // Some tests call this again by hand to refill the journal; it does not touch the document.
  void SetUp() override {
    journal->write_position = 120;
    journal->depth = 3;
  }
  bool journal_emptied() const { return journal->write_position == 0 && journal->depth == 0; }

  void load_srm(const std::string& bytes) {
    std::istringstream in(bytes);
    load_drawing_file(*doc, *journal, in);
  }
  void load_dat(const std::string& bytes) {
    std::istringstream in(bytes);
    load_single_layer_file(*doc, *journal, in);
  }
  void append_dat(const std::string& bytes) {
    std::istringstream in(bytes);
    append_single_layer_file(*doc, *journal, in);
  }
  // Every record of the list past its count, and the count, set to something no file says.
  static void fill_with_garbage(PointList& list) {
    // A count still at 5 afterwards shows that the reader left the list alone, and a stray 4444
    // shows a record it should have replaced.
    for (PointRecord& record : list.records) record = {9, 4444, 5555};
    list.count = 5;
  }
};

// Little-endian, lowest byte first. The cast to unsigned makes the shifts plain bit moves for
// negative values too: -10 becomes f6 ff ff ff.
std::string int32_bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

// A record takes 12 bytes: the pen, three bytes of padding, then x and y as 32-bit integers.
std::string record_bytes(std::uint8_t pen, std::int32_t x, std::int32_t y) {
  return std::string(1, static_cast<char>(pen)) + std::string(3, '\0') + int32_bytes(x) +
         int32_bytes(y);
}

// The file is a layer word of 4, then for each layer its count and that many records. Cutting
// toward zero makes -3.7 into -3 (fd ff ff ff) and -0.5 into 0, while 70000.2 gives 70000, or 70
// 11 01 00.
TEST_F(DrawingFilesTest, TheDrawingFileIsWrittenByteForByte) {
  doc->layer_store[0].records[0] = {1, 12.9, -0.5};  // fractions are cut toward zero
  doc->layer_store[0].records[1] = {0, -3.7, 70000.2};
  doc->layer_store[0].count = 2;
  doc->layer_store[2].records[0] = {2, 1, 2};
  doc->layer_store[2].count = 1;
  doc->layer_store[3].records[0] = {1, 99, 99};  // beyond the count: not written
  std::ostringstream out;
  write_drawing_file(out, doc->layer_store);
  EXPECT_EQ(out.str(), hex("04 00 00 00"
                           "02 00 00 00"
                           "01 00 00 00  0c 00 00 00  00 00 00 00"
                           "00 00 00 00  fd ff ff ff  70 11 01 00"
                           "00 00 00 00"
                           "01 00 00 00"
                           "02 00 00 00  01 00 00 00  02 00 00 00"
                           "00 00 00 00"));
}

// Here the origin's x and y come first, then one count and its records. The origin is cut toward
// zero as well: 300.9 gives 300 (2c 01 00 00) and -200.2 gives -200 (38 ff ff ff).
TEST_F(DrawingFilesTest, TheSingleLayerFileIsWrittenByteForByte) {
  PointList& points = doc->work_buffer;
  points.records[0] = {1, 5, 6};
  // Converting a double outside the range of the integer type is undefined in C++, so the writer
  // has to clamp first: the results are the largest and the smallest 32-bit value.
  points.records[1] = {0, 2147483648.0 * 4, -1e300};  // far outside 32 bits: saturated
  points.count = 2;
  std::ostringstream out;
  write_single_layer_file(out, {300.9, -200.2}, points);
  EXPECT_EQ(out.str(), hex("2c 01 00 00  38 ff ff ff  02 00 00 00"
                           "01 00 00 00  05 00 00 00  06 00 00 00"
                           "00 00 00 00  ff ff ff 7f  00 00 00 80"));
}

TEST_F(DrawingFilesTest, ADrawingFileReplacesTheLayersAndKeepsOddPens) {
  fill_with_garbage(doc->layer_store[1]);
  // The offsets and the origin are set away from their defaults, so the checks below can see the
  // load reset them.
  doc->layer_offset = {Vec2{1, 1}, Vec2{2, 2}, Vec2{3, 3}, Vec2{4, 4}};
  doc->active_layer = 2;
  doc->origin_marker = {300, 200};
  // Layers 0 and 1 are empty, layer 2 has one record and layer 3 is empty. The record's padding is
  // ff, which would spoil the pen if it were read as a 32-bit word.
  load_srm(
      hex("04 00 00 00  00 00 00 00  00 00 00 00"
          "01 00 00 00  07 ff ff ff  0a 00 00 00  f6 ff ff ff"
          "00 00 00 00"));
  EXPECT_EQ(doc->layer_store[1].count, 0);
  ASSERT_EQ(doc->layer_store[2].count, 1);
  EXPECT_EQ(doc->layer_store[2].records[0], (PointRecord{7, 10, -10})) << "padding is not read";
  EXPECT_EQ(doc->work_buffer.count, 1) << "the work buffer is the active layer";
  EXPECT_EQ(doc->baseline_store[2].count, 1);
  EXPECT_EQ(doc->origin_marker, (Vec2{58, 58}));
  for (const Vec2& offset : doc->layer_offset) EXPECT_EQ(offset, (Vec2{}));
  EXPECT_TRUE(journal_emptied());
}

TEST_F(DrawingFilesTest, AnOversizedBlockKeepsItsFirstPointsAndTheNextBlocksFollowIt) {
  std::string bytes = int32_bytes(4) + int32_bytes(1) + record_bytes(1, 1, 1);
  // Three records more than a layer holds. The reader must step over them, or it would take the
  // first surplus record for layer 2's count.
  const int oversized = kPointCapacity + 3;
  bytes += int32_bytes(oversized);
  for (int i = 0; i < oversized; ++i) bytes += record_bytes(1, i, 0);
  bytes += int32_bytes(1) + record_bytes(0, 777, 0);
  bytes += int32_bytes(2) + record_bytes(1, 888, 0) + record_bytes(0, 889, 0);
  load_srm(bytes);
  EXPECT_EQ(doc->layer_store[1].count, kPointCapacity);
  EXPECT_EQ(doc->layer_store[1].records[kPointCapacity - 1].x, kPointCapacity - 1);
  ASSERT_EQ(doc->layer_store[2].count, 1);
  EXPECT_EQ(doc->layer_store[2].records[0].x, 777);
  ASSERT_EQ(doc->layer_store[3].count, 2);
  EXPECT_EQ(doc->layer_store[3].records[1].x, 889);
}

// The layer word says 1, yet four blocks are read. A negative count becomes zero and takes up no
// record bytes, so the block after -5 starts straight behind it.
TEST_F(DrawingFilesTest, TheLayerWordIsIgnoredAndNegativeCountsReadAsZero) {
  load_srm(int32_bytes(1) + int32_bytes(-5) + int32_bytes(1) + record_bytes(1, 3, 4) +
           int32_bytes(std::numeric_limits<std::int32_t>::min()));
  EXPECT_EQ(doc->layer_store[0].count, 0);
  ASSERT_EQ(doc->layer_store[1].count, 1) << "a second block although the word said one";
  EXPECT_EQ(doc->layer_store[1].records[0], (PointRecord{1, 3, 4}));
  EXPECT_EQ(doc->layer_store[2].count, 0);
  EXPECT_EQ(doc->layer_store[3].count, 0);
}

// The drawing used by the cut-off tests: layers of 2, 1, 0 and 3 points.
struct CutDrawing {
  std::unique_ptr<std::array<PointList, kLayerCount>> layers =
      std::make_unique<std::array<PointList, kLayerCount>>();
  std::string bytes;
  CutDrawing() {
    const int counts[kLayerCount] = {2, 1, 0, 3};
    for (int layer = 0; layer < kLayerCount; ++layer) {
      PointList& list = (*layers)[layer];
      for (int i = 0; i < counts[layer]; ++i) {
        // The x tells both layer and index: point 2 of layer 3 is pen 0 at (302, -2). All values
        // are whole numbers, so writing loses nothing and reloaded records compare equal.
        list.records[i] = {static_cast<std::uint8_t>(i % 2), 100.0 * layer + i, -1.0 * i};
      }
      list.count = counts[layer];
    }
    std::ostringstream out;
    write_drawing_file(out, *layers);
    bytes = out.str();
  }
};

// Tries each prefix of the 92 bytes: 4 for the layer word, 16 for four counts and 72 for six
// records. The lengths must rise from zero, because the journal is filled only once: the first
// load that succeeds empties it, and the short lengths expect it untouched.
TEST_F(DrawingFilesTest, ACutOffDrawingFileKeepsExactlyTheWholeRecordsItHolds) {
  const CutDrawing drawing;
  for (std::size_t length = 0; length <= drawing.bytes.size(); ++length) {
    for (PointList& layer : doc->layer_store) fill_with_garbage(layer);
    load_srm(drawing.bytes.substr(0, length));
    if (length < 8) {
      // Not even the first count: not a drawing, and nothing changes.
      for (const PointList& layer : doc->layer_store) ASSERT_EQ(layer.count, 5) << length;
      EXPECT_FALSE(journal_emptied()) << length;
      continue;
    }
    // Walks the layout of the uncut drawing and counts the records that end within the prefix.
    // With 40 bytes, layer 0's records end at 20 and 32, so both count; layer 1's would end at 48,
    // so it has none. The offset keeps growing past the cut, which leaves the later layers at zero
    // too.
    std::size_t offset = 4;  // after the layer word
    for (int layer = 0; layer < kLayerCount; ++layer) {
      offset += 4;  // the count
      int whole = 0;
      for (int i = 0; i < (*drawing.layers)[layer].count; ++i) {
        offset += kPointRecordBytes;
        if (offset <= length) ++whole;
      }
      const PointList& got = doc->layer_store[layer];
      ASSERT_EQ(got.count, whole) << "length " << length << ", layer " << layer;
      for (int i = 0; i < whole; ++i) {
        EXPECT_EQ(got.records[i], (*drawing.layers)[layer].records[i]) << length << "/" << layer;
      }
    }
  }
}

// A file of any length whose bytes are made as they are read: zeros, but for the blocks placed
// in it. It counts what it hands out, so a reader that reads past records instead of seeking
// shows.
class SparseFile : public std::streambuf {
 public:
  // Each piece is a file offset and the bytes that stand there; the rest of the size reads as
  // zeros.
  SparseFile(std::int64_t size, std::vector<std::pair<std::int64_t, std::string>> pieces)
      : size_(size), pieces_(std::move(pieces)) {}
  std::int64_t bytes_read() const { return bytes_read_; }

 protected:
  // Makes the next chunk of up to 4096 bytes and moves position_ to its end, so position_ is the
  // file offset of egptr(), not of the next byte to be read.
  int_type underflow() override {
    if (position_ >= size_) return traits_type::eof();
    const std::int64_t n = std::min<std::int64_t>(sizeof chunk_, size_ - position_);
    std::fill(chunk_, chunk_ + n, '\0');
    for (const auto& [at, bytes] : pieces_) {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The byte's place within this chunk. It is negative or at least n when the byte belongs
        // to another chunk, so a piece may lie across a chunk border.
        const std::int64_t where = at + static_cast<std::int64_t>(i) - position_;
        if (where >= 0 && where < n) chunk_[where] = bytes[i];
      }
    }
    setg(chunk_, chunk_, chunk_ + n);
    position_ += n;
    // Counts whole chunks as they are made; seeking adds nothing.
    bytes_read_ += n;
    return traits_type::to_int_type(chunk_[0]);
  }
  pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode) override {
    // position_ is already at the end of the chunk, so the bytes not yet taken from it are
    // subtracted.
    const std::int64_t here = position_ - (egptr() - gptr());
    const std::int64_t base = way == std::ios_base::beg   ? 0
                              : way == std::ios_base::cur ? here
                                                          : size_;
    const std::int64_t target = base + offset;
    // The end itself is a valid target, and reading there gives end of file; anything beyond it
    // fails.
    if (target < 0 || target > size_) return pos_type(off_type(-1));
    position_ = target;
    // Empties the get area, so the next read calls underflow at the new position instead of
    // handing out bytes of the old chunk.
    setg(chunk_, chunk_, chunk_);
    return pos_type(target);
  }
  // The base class's seekpos always fails, so seeks to an absolute position need this override
  // too.
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }

 private:
  std::int64_t size_;
  std::vector<std::pair<std::int64_t, std::string>> pieces_;
  std::int64_t position_ = 0;
  std::int64_t bytes_read_ = 0;
  char chunk_[4096];
};

TEST_F(DrawingFilesTest, AHugeCountIsPassedBySeekingNotByReading) {
  // Layer 0 announces the largest count; layer 1 follows all of its records.
  const std::int64_t block1 = 8 + std::int64_t{std::numeric_limits<std::int32_t>::max()} * 12;
  // block1 is 8 + 2147483647 * 12 = 25769803772, too large for 32 bits, so the reader's offsets
  // must be 64-bit. The zeros after layer 1's record read as empty layers 2 and 3.
  SparseFile file(block1 + 8 + 12 + 4 + 4,
                  {{0, int32_bytes(4) + int32_bytes(std::numeric_limits<std::int32_t>::max()) +
                           record_bytes(1, 7, 8)},
                   {block1, int32_bytes(1) + record_bytes(1, 30, 40)}});
  std::istream in(&file);
  ASSERT_TRUE(load_drawing_file(*doc, *journal, in));
  EXPECT_EQ(doc->layer_store[0].count, kPointCapacity);
  EXPECT_EQ(doc->layer_store[0].records[0], (PointRecord{1, 7, 8}));
  ASSERT_EQ(doc->layer_store[1].count, 1);
  EXPECT_EQ(doc->layer_store[1].records[0], (PointRecord{1, 30, 40}));
  EXPECT_LT(file.bytes_read(), 1 << 20) << "the surplus records were read, not passed";
}

// The origin needs 8 bytes and the count 12. From there on the load goes through with the whole
// records present, even none: at 12 bytes the work buffer becomes empty and the journal is
// cleared.
TEST_F(DrawingFilesTest, ACutOffSingleLayerFileKeepsWhatWasThere) {
  const auto stored = std::make_unique<PointList>();
  const PointList& points = *stored;
  for (int i = 0; i < 3; ++i) stored->records[i] = {1, 10.0 + i, 20.0 + i};
  stored->count = 3;
  std::ostringstream out;
  write_single_layer_file(out, {300, 200}, points);
  const std::string bytes = out.str();
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    // A load of 12 bytes or more clears the journal, so it is refilled for each length.
    SetUp();
    fill_with_garbage(doc->work_buffer);
    doc->origin_marker = {1, 1};
    load_dat(bytes.substr(0, length));
    EXPECT_EQ(doc->origin_marker, (length >= 8 ? Vec2{300, 200} : Vec2{1, 1})) << length;
    if (length < 12) {
      EXPECT_EQ(doc->work_buffer.count, 5) << "no count: the work buffer stays, " << length;
      EXPECT_FALSE(journal_emptied()) << length;
      continue;
    }
    // Integer division drops a partial record: 35 bytes leave 23 after the header, which is one
    // whole record.
    const int whole = static_cast<int>((length - 12) / kPointRecordBytes);
    ASSERT_EQ(doc->work_buffer.count, whole) << length;
    for (int i = 0; i < whole; ++i) EXPECT_EQ(doc->work_buffer.records[i], points.records[i]);
    EXPECT_TRUE(journal_emptied()) << length;
  }
}

// Unlike the drawing file's reader, which trims a large count and takes a negative one as zero,
// this one refuses both, and zero as well. The origin stands before the count and is already taken
// by then. No pass clears the journal, so one filling serves all three.
TEST_F(DrawingFilesTest, ARefusedCountChangesOnlyTheOrigin) {
  for (std::int32_t count : {0, -1, kPointCapacity + 1}) {
    fill_with_garbage(doc->work_buffer);
    doc->layer_offset[0] = {5, 5};
    load_dat(hex("2c 01 00 00  c8 00 00 00") + int32_bytes(count) + record_bytes(1, 1, 1));
    EXPECT_EQ(doc->origin_marker, (Vec2{300, 200})) << count;
    EXPECT_EQ(doc->work_buffer.count, 5) << count;
    EXPECT_EQ(doc->layer_offset[0], (Vec2{5, 5})) << count;
    EXPECT_EQ(doc->layer_store[0].count, 0) << "nothing committed, " << count;
    EXPECT_FALSE(journal_emptied()) << count;
  }
}

// The largest count that is accepted; one more is refused.
TEST_F(DrawingFilesTest, AFullSingleLayerFileLoadsWhole) {
  const auto full = std::make_unique<PointList>();
  for (int i = 0; i < kPointCapacity; ++i) full->records[i] = {1, i * 1.0, 5};
  full->count = kPointCapacity;
  std::ostringstream out;
  write_single_layer_file(out, {300, 200}, *full);
  load_dat(out.str());
  ASSERT_EQ(doc->work_buffer.count, kPointCapacity);
  EXPECT_EQ(doc->work_buffer.records[kPointCapacity - 1], (PointRecord{1, kPointCapacity - 1, 5}));
  EXPECT_TRUE(journal_emptied());
}

// Layer 0's count of 5 must survive, while layer 1 gets the new point in its store and its
// baseline and has its offset set back to zero.
TEST_F(DrawingFilesTest, ASingleLayerLoadReplacesOnlyTheActiveLayer) {
  doc->active_layer = 1;
  doc->layer_offset[1] = {10, 10};
  fill_with_garbage(doc->layer_store[0]);
  load_dat(hex("05 00 00 00  06 00 00 00  01 00 00 00") + record_bytes(1, 7, 8));
  ASSERT_EQ(doc->layer_store[1].count, 1);
  EXPECT_EQ(doc->layer_store[1].records[0], (PointRecord{1, 7, 8}));
  EXPECT_EQ(doc->baseline_store[1].count, 1);
  EXPECT_EQ(doc->layer_offset[1], (Vec2{}));
  EXPECT_EQ(doc->layer_store[0].count, 5);
  EXPECT_TRUE(journal_emptied());
}

TEST_F(DrawingFilesTest, AnAppendFillsUpToTheCapacityAndKeepsTheOffset) {
  // Leaves room for ten of the thirty points: x from 0 to 9 goes into the last ten places. Unlike
  // a load, an append keeps the layer's offset.
  doc->work_buffer.count = kPointCapacity - 10;
  doc->layer_offset[0] = {3, 4};
  std::string bytes = hex("2c 01 00 00  c8 00 00 00") + int32_bytes(30);
  for (int i = 0; i < 30; ++i) bytes += record_bytes(1, i, 0);
  append_dat(bytes);
  EXPECT_EQ(doc->origin_marker, (Vec2{300, 200}));
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  EXPECT_EQ(doc->work_buffer.records[kPointCapacity - 10].x, 0);
  EXPECT_EQ(doc->work_buffer.records[kPointCapacity - 1].x, 9) << "the last 20 are ignored";
  EXPECT_EQ(doc->layer_store[0].count, kPointCapacity);
  EXPECT_EQ(doc->layer_offset[0], (Vec2{3, 4}));
  EXPECT_TRUE(journal_emptied());

  // Refills only the journal; the document keeps the full work buffer from the first append.
  SetUp();
  append_dat(bytes);  // already full: nothing is appended, so the history stays
  EXPECT_EQ(doc->work_buffer.count, kPointCapacity);
  EXPECT_FALSE(journal_emptied());
}

}  // namespace
}  // namespace sorami
