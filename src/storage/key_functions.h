// The 53 key functions: each one's section in key.ini and the default texts of its "key",
// "Shift" and "Ctrl" values. The order is fixed: it is the order of key.ini's sections and of
// the binding table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/shown_text.h"

namespace sorami {

// In table order; the comments name the ones whose action is not plain from the name.
enum class KeyFunction : std::uint8_t {
  DrawOut,  // at the pointer
  VertexDisplay,
  FlipHorizontal,
  Simplify,
  Trim,
  FlipVertical,
  Enlarge,
  Shrink,
  LandscapeLayout,
  PortraitLayout,
  StepBack,
  ClearOrRestore,
  MoveUp,
  MoveDown,
  MoveLeft,
  MoveRight,
  ShrinkVertically,
  EnlargeVertically,
  ShrinkHorizontally,
  EnlargeHorizontally,
  RotateStepLeft,
  RotateStepRight,
  RotateLeft90,
  RotateRight90,
  DumpPoints,
  SimplifyCoarse,
  OriginToTopLeft,
  StepForward,
  ConvertToLandscape,  // the layout and the drawing with it
  ConvertToPortrait,
  Fill,
  ThinFill,  // bound, without an action: the fill tool's Shift does it
  ResumeDrawOut,
  SelectLayer0,
  SelectLayer1,
  SelectLayer2,
  ToggleLayer0,
  ToggleLayer1,
  ToggleLayer2,
  DrawOutAtSamePlace,  // at the pointer remembered by the last DrawOut
  SelectLayer3,
  ToggleLayer3,
  EraseAllLayers,
  TrueUndo,
  OriginToPointer,
  Circle,
  VerticalHorizontal,
  Box,
  CopyToSlotZero,
  PasteSlotZero,
  NormalLine,
  MovePicture,
  Underdrawing,
};

inline constexpr int kKeyFunctionCount = static_cast<int>(KeyFunction::Underdrawing) + 1;

// The function's place in the tables.
constexpr std::size_t table_index(KeyFunction function) {
  return static_cast<std::size_t>(function);
}

struct KeyFunctionDefaults {
  // The function's name; its Japanese is also its section in key.ini.
  ShownText name;
  std::string_view key;    // a character, or "#" and a virtual-key code in decimal
  std::string_view shift;  // "1": Shift must be down; "0": up
  std::string_view ctrl;
};

extern const std::array<KeyFunctionDefaults, kKeyFunctionCount> kKeyFunctions;

}  // namespace sorami
