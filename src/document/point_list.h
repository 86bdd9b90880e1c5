// A layer's picture as a list of points of fixed capacity.
#pragma once

#include <array>
#include <cstdint>

namespace sorami {

inline constexpr int kPointCapacity = 10000;
inline constexpr int kLayerCount = 4;
inline constexpr int kSlotCount = 4;

// The pen values the program writes; other values come only from files.
inline constexpr std::uint8_t kPenUp = 0;
inline constexpr std::uint8_t kPenDown = 1;

// A stroke is a run of down points closed by one up point: the line from point i to
// point i + 1 is drawn exactly when point i is down.
struct PointRecord {
  std::uint8_t pen = kPenUp;
  double x = 0.0;  // layer coordinates, pixels
  double y = 0.0;
  friend bool operator==(const PointRecord&, const PointRecord&) = default;
};

// Only the first count records belong to the list; those beyond keep what they held.
struct PointList {
  std::array<PointRecord, kPointCapacity> records;
  std::int32_t count = 0;
};

// A displacement or a position in client coordinates, as doubles.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

}  // namespace sorami
