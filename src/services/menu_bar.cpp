/*
 * Holds the whole menu as constant tables that nest through spans, from the inner popups up to the
 * bar that menu_bar() hands out. A chosen item is told by its command id, while check marks reach
 * an item by its position. Reordering a table that carries marks therefore moves the marks, and
 * the popup constants, the settings' index fields and the id arrays have to keep the same order.
 */
#include "services/menu_bar.h"

namespace sorami {
namespace {

constexpr MenuItem command(std::string_view text, int id) {
  return {MenuItemKind::Command, text, id, false, {}};
}
constexpr MenuItem separator() {
  return {MenuItemKind::Separator, {}, 0, false, {}};
}
// The span only refers to the items, so they must be an array that lives as long as the menu,
// defined above its popup.
constexpr MenuItem submenu(std::string_view text, std::span<const MenuItem> items) {
  return {MenuItemKind::Popup, text, 0, false, items};
}

constexpr MenuItem kMemoryLoadItems[] = {
    command("0", cmd::kMemoryLoad[0]), command("1", cmd::kMemoryLoad[1]),
    command("2", cmd::kMemoryLoad[2]), command("3", cmd::kMemoryLoad[3])};
constexpr MenuItem kMemoryAppendItems[] = {
    command("0", cmd::kMemoryAppend[0]), command("1", cmd::kMemoryAppend[1]),
    command("2", cmd::kMemoryAppend[2]), command("3", cmd::kMemoryAppend[3])};
constexpr MenuItem kMemorySaveItems[] = {
    command("0", cmd::kMemorySave[0]), command("1", cmd::kMemorySave[1]),
    command("2", cmd::kMemorySave[2]), command("3", cmd::kMemorySave[3])};

// Separators take up a position as well: the first memory popup is at position 4, not 3.
constexpr MenuItem kFileItems[] = {
    command("ファイル読み込み", cmd::kLoadFile),
    command("追加読み込み", cmd::kAppendFile),
    command("ファイル保存", cmd::kSaveFile),
    separator(),
    submenu("メモリロード（上書き）", kMemoryLoadItems),
    submenu("メモリ追加ロード", kMemoryAppendItems),
    submenu("メモリセーブ", kMemorySaveItems),
    separator(),
    command("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", cmd::kQuit),
    separator(),
    command("画像から線画を作る", cmd::kTraceImage),
    command("SVGを読み込む", cmd::kImportSvg),
    command("SVGで書き出す", cmd::kExportSvg),
    command("PNGで書き出す", cmd::kExportPng),
};

constexpr MenuItem kMouseItems[] = {
    command("線直線消しゴム", cmd::kToolModes[0]),
    command("塗り潰し", cmd::kToolModes[1]),
    command("箱", cmd::kToolModes[2]),
    command("円", cmd::kToolModes[3]),
    command("縦線横線", cmd::kToolModes[4]),
    command("絵移動", cmd::kToolModes[5]),
};

// Listed from the last layer, as popup::layer_item() computes: layer 3 is at position 0 and layer
// 0 at position 3.
constexpr MenuItem kLayerSelectItems[] = {
    command("レイヤー4", cmd::kSelectLayer[3]), command("レイヤー3", cmd::kSelectLayer[2]),
    command("レイヤー2", cmd::kSelectLayer[1]), command("レイヤー1", cmd::kSelectLayer[0])};
// The four layers must stay in front, since their marks are set at positions 0 to 3; the commands
// after them carry no layer mark.
constexpr MenuItem kLayerShowHideItems[] = {
    command("レイヤー4", cmd::kToggleLayer[3]), command("レイヤー3", cmd::kToggleLayer[2]),
    command("レイヤー2", cmd::kToggleLayer[1]), command("レイヤー1", cmd::kToggleLayer[0]),
    command("全表示", cmd::kShowAllLayers),     command("全消去", cmd::kHideAllLayers),
    command("反転", cmd::kInvertLayers)};
// The two popups must stay at positions 0 and 1, the values of popup::kLayerSelect and
// popup::kLayerShowHide.
constexpr MenuItem kLayerItems[] = {
    submenu("選択", kLayerSelectItems),
    submenu("表示・隠す", kLayerShowHideItems),
    command("表示レイヤーを結合", cmd::kMergeVisibleLayers),
    command("移動焼き込み", cmd::kBakeMove),
};

// The start value of eraser_index, 2, puts the check mark on 17px.
constexpr MenuItem kEraserItems[] = {
    command("5px", cmd::kEraserSizes[0]),  command("9px", cmd::kEraserSizes[1]),
    command("17px", cmd::kEraserSizes[2]), command("33px", cmd::kEraserSizes[3]),
    command("65px", cmd::kEraserSizes[4]), command("129px", cmd::kEraserSizes[5])};
constexpr MenuItem kHatchItems[] = {
    command("過密", cmd::kHatchDensities[0]), command("濃い", cmd::kHatchDensities[1]),
    command("薄い", cmd::kHatchDensities[2]), command("まばら", cmd::kHatchDensities[3])};
// Position 1 is 5°, which agrees with the start values of rotation_index and rotation_step.
constexpr MenuItem kRotationItems[] = {
    command("1°", cmd::kRotationSteps[0]), command("5°", cmd::kRotationSteps[1]),
    command("25°", cmd::kRotationSteps[2]), command("125°", cmd::kRotationSteps[3])};
// The start-up marks cover six items, so the debug speed has to stay last, outside that count. A
// speed_index of 3 marks 30fps, in keeping with the start wait of 33 ms.
constexpr MenuItem kSpeedItems[] = {
    command("200fps（絵崩れるかも）", cmd::kSpeeds[0]),
    command("100fps", cmd::kSpeeds[1]),
    command("60fps", cmd::kSpeeds[2]),
    command("30fps", cmd::kSpeeds[3]),
    command("15fps", cmd::kSpeeds[4]),
    command("5fps", cmd::kSpeeds[5]),
    {MenuItemKind::Command, "1fps(debug)", cmd::kDebugSpeed, true, {}},
};
constexpr MenuItem kSubdivideItems[] = {
    command("しない", cmd::kSubdivideOff),
    command("する（ゲロ吐きそうなくらい超じかんかかる）", cmd::kSubdivideOn)};
constexpr MenuItem kHelpItems[] = {command("ﾊﾞｰｼﾞｮﾝ情報(&A) ...", cmd::kAbout),
                                   command("キー一覧(&K) ...", cmd::kKeyList)};

// The order is that of the popup constants, kFile = 0 to kHelp = 8; a popup inserted in the middle
// would shift the marks of those behind it.
constexpr MenuItem kMenuBar[] = {
    submenu("ﾌｧｲﾙ(&F)", kFileItems),  submenu("マウス機能", kMouseItems),
    submenu("レイヤー", kLayerItems), submenu("消しゴム", kEraserItems),
    submenu("塗り潰し", kHatchItems), submenu("回転角度", kRotationItems),
    submenu("はやさ", kSpeedItems),   submenu("ぶんかい", kSubdivideItems),
    submenu("ﾍﾙﾌﾟ(&H)", kHelpItems),
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const MenuItem> menu_bar() {
  return kMenuBar;
}

}  // namespace sorami
