// The menu bar as data: the single description from which every backend builds its native
// menu, and which the menu marks address by position. Its items' texts are the command
// table's.
#pragma once

#include <span>

#include "platform/shown_text.h"
#include "platform/window_system.h"

namespace sorami {

namespace cmd {
inline constexpr int kAbout = 104;
inline constexpr int kKeyList = 32830;
inline constexpr int kQuit = 105;
inline constexpr int kSaveFile = 32772;
inline constexpr int kLoadFile = 32773;
inline constexpr int kAppendFile = 32784;
inline constexpr int kMemoryLoad[4] = {32787, 32788, 32791, 32792};
inline constexpr int kMemoryAppend[4] = {32789, 32790, 32793, 32794};
inline constexpr int kMemorySave[4] = {32785, 32786, 32795, 32796};
// Mouse functions in menu order: line, fill, box, circle, vertical/horizontal, move picture.
inline constexpr int kToolModes[6] = {32824, 32825, 32826, 32827, 32828, 32829};
inline constexpr int kSelectLayer[4] = {32797, 32798, 32801, 32806};  // by layer 0..3
inline constexpr int kToggleLayer[4] = {32799, 32800, 32802, 32807};  // by layer 0..3
inline constexpr int kShowAllLayers = 32804;
inline constexpr int kHideAllLayers = 32803;
inline constexpr int kInvertLayers = 32805;
inline constexpr int kMergeVisibleLayers = 32808;
inline constexpr int kBakeMove = 32819;
inline constexpr int kEraserSizes[6] = {32813, 32814, 32815, 32816, 32817, 32818};
inline constexpr int kHatchDensities[4] = {32809, 32810, 32811, 32812};
inline constexpr int kRotationSteps[4] = {32820, 32821, 32822, 32823};
inline constexpr int kSpeeds[6] = {32783, 32774, 32775, 32776, 32777, 32778};
inline constexpr int kDebugSpeed = 32780;
inline constexpr int kSubdivide[2] = {32781, 32782};  // off, on
inline constexpr int kSubdivideOff = kSubdivide[0];
inline constexpr int kSubdivideOn = kSubdivide[1];
// The picture commands at the end of the file menu.
inline constexpr int kTraceImage = 32840;
inline constexpr int kImportSvg = 32841;
inline constexpr int kExportSvg = 32842;
inline constexpr int kExportPng = 32843;
// The sample drawing an installation brings, last in the file menu.
inline constexpr int kOpenSample = 32844;
}  // namespace cmd

// Top-level popups by position.
namespace popup {
inline constexpr int kFile = 0;
inline constexpr int kMouse = 1;
inline constexpr int kLayer = 2;
inline constexpr int kEraser = 3;
inline constexpr int kHatch = 4;
inline constexpr int kRotation = 5;
inline constexpr int kSpeed = 6;
inline constexpr int kSubdivide = 7;
inline constexpr int kHelp = 8;
// Inside "レイヤー": the items of both layer popups list the layers from the last.
inline constexpr int kLayerSelect = 0;
inline constexpr int kLayerShowHide = 1;
constexpr int layer_item(int layer) {
  return 3 - layer;
}
}  // namespace popup

// Both languages' menu bars have one shape: the same items at the same places.
std::span<const MenuItem> menu_bar(Language language);

}  // namespace sorami
