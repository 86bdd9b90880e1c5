// The tracer's working picture: one byte a pixel holding every fact the steps keep about it
// (the line being thinned, the ink, the walk's marks and degree), so that the working memory
// is a fixed few bytes a pixel whatever the ink's pattern.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace sorami {

// A pixel's index in the padded grid: the largest image (kMaxImagePixels) has far fewer than
// 2^32, and half the bytes of a size_t matter where cells are listed.
using Cell = std::uint32_t;

// The bits of a cell.
enum : std::uint8_t {
  kLineBit = 1,    // dark and not yet thinned away: at the end, the skeleton
  kInkBit = 2,     // dark once solid regions are hollowed: how far a line's end reaches
  kSeenBit = 4,    // taken by the current fill, or walked
  kDoomedBit = 8,  // to be deleted at the end of a thinning pass; the second fill's mark
};
// The skeleton's degree (0..8) sits in the high half.
constexpr int kDegreeShift = 4;

// Neighbour bits, clockwise from north, as in Zhang and Suen's P2..P9.
enum : unsigned { kN = 1, kNE = 2, kE = 4, kSE = 8, kS = 16, kSW = 32, kW = 64, kNW = 128 };

// The padded grid: a one-pixel light border, so that every pixel of the image has all eight
// neighbours inside the array.
class Grid {
 public:
  Grid(int width, int height)
      : w_(width + 2), h_(height + 2), cells_(static_cast<std::size_t>(w_) * h_, 0) {
    offsets_ = {-w_, -w_ + 1, 1, w_ + 1, w_, w_ - 1, -1, -w_ - 1};
  }
  int width() const { return w_; }
  int height() const { return h_; }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y + 1) * w_ + x + 1; }
  std::uint8_t& operator[](std::size_t i) { return cells_[i]; }
  std::uint8_t operator[](std::size_t i) const { return cells_[i]; }
  std::size_t size() const { return cells_.size(); }
  bool line(std::size_t i) const { return (cells_[i] & kLineBit) != 0; }
  // N, NE, E, SE, S, SW, W, NW.
  const std::array<std::ptrdiff_t, 8>& offsets() const { return offsets_; }
  std::size_t neighbour(std::size_t i, int k) const {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + offsets_[k]);
  }
  // Which of the eight neighbours are line pixels.
  unsigned neighbours(std::size_t i) const {
    unsigned code = 0;
    for (int k = 0; k < 8; ++k) {
      if (line(neighbour(i, k))) code |= 1u << k;
    }
    return code;
  }
  // Calls f(i) on every line pixel in index order, skipping eight light cells at a time; f may
  // clear line bits and change the other bits of any cell, but never sets a line bit.
  template <typename F>
  void for_each_line(F&& f) {
    constexpr std::uint64_t kLineBits = 0x0101010101010101ull * kLineBit;
    const std::size_t n = cells_.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, cells_.data() + i, 8);
      if ((word & kLineBits) == 0) continue;
      for (std::size_t j = i; j < i + 8; ++j) {
        if (line(j)) f(j);
      }
    }
    for (; i < n; ++i) {
      if (line(i)) f(i);
    }
  }
  // Clears the bits in every cell.
  void clear_bits(std::uint8_t bits) {
    for (std::uint8_t& cell : cells_) cell &= static_cast<std::uint8_t>(~bits);
  }

 private:
  int w_;
  int h_;
  std::vector<std::uint8_t> cells_;
  std::array<std::ptrdiff_t, 8> offsets_{};
};

// Takes the 8-connected piece of cells holding any of the `inside` bits, from `start`,
// setting `mark` on each and calling visit(i) once for each. Cells already marked are not
// taken, so marks left by earlier pieces do no harm: no cell of another piece touches this
// one. The fill keeps at most seed_limit seeds; past that it sweeps the rows the piece has
// reached for taken cells with untaken neighbours and goes on from them, so its memory stays
// bounded whatever the piece's shape.
inline constexpr std::size_t kFillSeeds = 1u << 20;

template <typename Visit>
class PieceFill {
 public:
  PieceFill(Grid& grid, std::uint8_t inside, std::uint8_t mark, Visit& visit,
            std::size_t seed_limit)
      : grid_(grid),
        w_(static_cast<std::size_t>(grid.width())),
        inside_(inside),
        mark_(mark),
        visit_(visit),
        seed_limit_(seed_limit) {}

  void run(Cell start) {
    seeds_.assign(1, start);
    top_row_ = bottom_row_ = start / w_;
    while (true) {
      while (!seeds_.empty()) {
        const std::size_t from = seeds_.back();
        seeds_.pop_back();
        if (takes(from)) take_run(from);
      }
      if (!overflowed_) return;
      overflowed_ = false;
      sweep();
    }
  }

 private:
  bool takes(std::size_t i) const { return (grid_[i] & inside_) && !(grid_[i] & mark_); }
  void seed(std::size_t i) {
    if (seeds_.size() < seed_limit_) {
      seeds_.push_back(static_cast<Cell>(i));
    } else {
      overflowed_ = true;
    }
  }
  // The run along the row (the padded border stops it), then a seed for each run that touches
  // it in the rows above and below, diagonals included.
  void take_run(std::size_t from) {
    std::size_t left = from;
    while (takes(left - 1)) --left;
    std::size_t right = from;
    while (takes(right + 1)) ++right;
    for (std::size_t i = left; i <= right; ++i) {
      grid_[i] |= mark_;
      visit_(static_cast<Cell>(i));
    }
    top_row_ = std::min(top_row_, from / w_);
    bottom_row_ = std::max(bottom_row_, from / w_);
    for (const std::size_t row_start : {left - 1 - w_, left - 1 + w_}) {
      bool in_run = false;
      for (std::size_t i = row_start; i <= row_start + (right - left) + 2; ++i) {
        const bool t = takes(i);
        if (t && !in_run) seed(i);
        in_run = t;
      }
    }
  }
  // Seeds dropped for want of room: every taken cell with an untaken neighbour seeds again.
  void sweep() {
    for (std::size_t row = top_row_; row <= bottom_row_; ++row) {
      for (std::size_t i = row * w_ + 1; i + 1 < (row + 1) * w_; ++i) {
        if (!(grid_[i] & mark_) || !(grid_[i] & inside_)) continue;
        for (int k = 0; k < 8; ++k) {
          if (takes(grid_.neighbour(i, k))) seed(grid_.neighbour(i, k));
        }
      }
    }
  }

  Grid& grid_;
  std::size_t w_;
  std::uint8_t inside_;
  std::uint8_t mark_;
  Visit& visit_;
  std::size_t seed_limit_;
  std::vector<Cell> seeds_;
  std::size_t top_row_ = 0;
  std::size_t bottom_row_ = 0;
  bool overflowed_ = false;
};

template <typename Visit>
void fill_piece(Grid& grid, Cell start, std::uint8_t inside, std::uint8_t mark, Visit&& visit,
                std::size_t seed_limit = kFillSeeds) {
  PieceFill<std::remove_reference_t<Visit>> fill(grid, inside, mark, visit, seed_limit);
  fill.run(start);
}

}  // namespace sorami
