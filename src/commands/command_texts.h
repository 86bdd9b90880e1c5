// The texts the commands show: their warnings, questions, captions and dialog set-ups, one
// place for each, in both languages. The menu items' texts are the command table's; the caption of
// a warning is the services' kCautionCaption.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/shown_text.h"

namespace sorami {

// The pattern with its "%s" replaced by the value: a name put into a message.
inline std::string filled(std::string_view pattern, std::string_view value) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  std::string text(pattern.substr(0, at));
  text += value;
  text += pattern.substr(at + 2);
  return text;
}

// Layers.
inline constexpr ShownText kMergeTargetHiddenText{"結合先レイヤーがアクティブじゃないよ",
                                                  "The layer to merge into is not active"};

// Trim and simplify.
inline constexpr ShownText kTrimPortraitRefusal{"トリミングは横画面で行ってください",
                                                "Trim in the landscape layout"};
inline constexpr ShownText kTrimQuestion{
    "枠からはみ出した線を削除します。この処理は戻れません\nそれでもいいですか？",
    "Deletes the lines outside the frame. This cannot be undone.\nGo ahead?"};
inline constexpr ShownText kSimplifyFineDone{"軽量化成功", "Simplified"};
inline constexpr ShownText kSimplifyFineFailed{"軽量化失敗", "Could not simplify"};
inline constexpr ShownText kSimplifyCoarseDone{"雑に軽量化成功", "Roughly simplified"};
inline constexpr ShownText kSimplifyCoarseFailed{"雑に軽量化失敗", "Could not simplify roughly"};

// History.
inline constexpr ShownText kUndoRefusalText{"やらんぞ", "Not doing it"};
inline constexpr ShownText kUndoRefusalCaption{"これ以上UNDOは", "No more undo"};
inline constexpr ShownText kEraseAllQuestion{
    "全レイヤー削除します。この処理は戻れません\nそれでもいいですか？",
    "Deletes every layer. This cannot be undone.\nGo ahead?"};

// A file dialog's filter with its description in both languages.
struct ShownFilter {
  ShownText description;
  std::string_view pattern;
};
// A dialog's filters, in each language a table the dialog can point at.
template <std::size_t count>
struct ShownFilters {
  std::array<FileFilter, count> japanese;
  std::array<FileFilter, count> english;
  constexpr std::span<const FileFilter> in(Language language) const {
    return language == Language::English ? english : japanese;
  }
};
template <typename... Filters>
consteval ShownFilters<sizeof...(Filters)> shown_filters(const Filters&... filters) {
  return {{FileFilter{filters.description.japanese(), filters.pattern}...},
          {FileFilter{filters.description.english(), filters.pattern}...}};
}

// Files. Every file dialog ends with the filter of every file.
inline constexpr ShownFilter kEveryFileFilter{{"ぜんぶ(*.*)", "All files (*.*)"}, "*.*"};
inline constexpr ShownText kFileDialogTitle{"とっととファイルを選べ。", "Go on, pick a file."};
inline constexpr std::string_view kDefaultExtension = "srm";
inline constexpr auto kFileFilters = shown_filters(
    ShownFilter{{"Soramiファイル(*.SRM)", "Sorami drawings (*.SRM)"}, "*.srm"},
    ShownFilter{{"シングルレイヤファイル(*.DAT)", "Single-layer files (*.DAT)"}, "*.dat"},
    kEveryFileFilter);
// The filter of single-layer files, kFileFilters[1].
inline constexpr int kSingleLayerFilter = 1;
inline constexpr ShownText kNoDataMessage{"データが無いよ", "There is no data"};
inline constexpr ShownText kNoDataCaption{"警告", "Warning"};
inline constexpr ShownText kAppendOnlyDatMessage{"datファイル以外の追加読み込みはできません。",
                                                 "Only .dat files can be appended."};
inline constexpr ShownText kSaveOnlyOurFormatsMessage{
    "srmファイルとdatファイル以外には保存できません。",
    "Drawings save only as .srm or .dat files."};
// Said of a name the load cannot take as a drawing: another extension, or too short a file.
inline constexpr ShownText kNotADrawingReason{"図のファイルではありません", "not a drawing file"};
// Said under the canvas when the installation brings no sample drawing.
inline constexpr ShownText kNoSampleNote{"サンプルの線画が見つかりません",
                                         "The sample drawing cannot be found"};
// Asked before changes that were not saved are lost, under the caution caption; "%s" is the
// drawing's file name.
inline constexpr ShownText kUnsavedChangesNamed{"「%s」への変更を保存しますか？",
                                                "Save the changes to \"%s\"?"};
inline constexpr ShownText kUnsavedChangesUntitled{"この線画への変更を保存しますか？",
                                                   "Save the changes to this drawing?"};

// The settings files' reset.
inline constexpr ShownText kResetQuestion{"key.iniの初期化を行います。良いですか？",
                                          "Resets key.ini. Go ahead?"};
inline constexpr ShownText kResetDone{"完了。キー情報は次回以降の起動で反映されます。",
                                      "Done. The keys take effect from the next start."};

// Pictures.
inline constexpr auto kImageFilters = shown_filters(
    ShownFilter{{"画像ファイル(*.PNG;*.JPG;*.BMP;*.GIF)", "Images (*.PNG;*.JPG;*.BMP;*.GIF)"},
                "*.png;*.jpg;*.jpeg;*.bmp;*.gif"},
    kEveryFileFilter);
// Compressed SVG (.svgz) opens as plain SVG does; an export writes plain SVG only.
inline constexpr auto kSvgOpenFilters = shown_filters(
    ShownFilter{{"SVGファイル(*.SVG;*.SVGZ)", "SVG files (*.SVG;*.SVGZ)"}, "*.svg;*.svgz"},
    kEveryFileFilter);
inline constexpr auto kSvgSaveFilters = shown_filters(
    ShownFilter{{"SVGファイル(*.SVG)", "SVG files (*.SVG)"}, "*.svg"}, kEveryFileFilter);
inline constexpr auto kPngFilters = shown_filters(
    ShownFilter{{"PNGファイル(*.PNG)", "PNG files (*.PNG)"}, "*.png"}, kEveryFileFilter);
inline constexpr ShownText kAppendQuestion{"いまの線画に追加しますか？\n（いいえで置き換えます）",
                                           "Add to the drawing you have?\n(No replaces it)"};
// After a picture's name: the tolerance its lines were simplified with and the points they
// took, then, when some did not fit, that they were left out.
inline constexpr ShownText kPictureLoadedNote{": 許容誤差 %.2fpx %d点%s",
                                              ": tolerance %.2fpx, %d points%s"};
// The trace dialog: its controls, and the line under its preview (strokes, points, the
// threshold used and the tolerance it took).
inline constexpr ShownText kTraceThresholdLabel{"しきい値", "Threshold"};
inline constexpr ShownText kTraceAutomaticLabel{"自動", "Automatic"};
inline constexpr ShownText kTraceToleranceLabel{"許容誤差（px）", "Tolerance (px)"};
inline constexpr ShownText kTraceWorkingText{"なぞっています…", "Tracing..."};
inline constexpr ShownText kCancelLabel{"キャンセル", "Cancel"};
inline constexpr ShownText kTracePreviewNote{
    "線 %d本・%d点（しきい値 %d、許容誤差 %.2fpx）",
    "%d strokes, %d points (threshold %d, tolerance %.2fpx)"};
inline constexpr ShownText kStrokesLeftOutNote{"（入りきらない線を省きました）",
                                               " (the lines that did not fit were left out)"};
inline constexpr ShownText kPartsIgnoredMessage{
    "塗り・文字・画像・フィルターは読み込みません（線だけ読み込みました）",
    "Fills, text, images and filters are not read (only the lines were)"};

}  // namespace sorami
