// The texts the commands show: their warnings, questions, captions and dialog set-ups, one
// place for each. The menu items' texts are the command table's; the caption of a warning is
// the services' kCautionCaption.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialogs.h"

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
inline constexpr std::string_view kMergeTargetHiddenText = "結合先レイヤーがアクティブじゃないよ";

// Trim and simplify.
inline constexpr std::string_view kTrimPortraitRefusal = "トリミングは横画面で行ってください";
inline constexpr std::string_view kTrimQuestion =
    "枠からはみ出した線を削除します。この処理は戻れません\nそれでもいいですか？";
inline constexpr std::string_view kSimplifyFineDone = "軽量化成功";
inline constexpr std::string_view kSimplifyFineFailed = "軽量化失敗";
inline constexpr std::string_view kSimplifyCoarseDone = "雑に軽量化成功";
inline constexpr std::string_view kSimplifyCoarseFailed = "雑に軽量化失敗";

// History.
inline constexpr std::string_view kUndoRefusalText = "やらんぞ";
inline constexpr std::string_view kUndoRefusalCaption = "これ以上UNDOは";
inline constexpr std::string_view kEraseAllQuestion =
    "全レイヤー削除します。この処理は戻れません\nそれでもいいですか？";

// Files. Every file dialog ends with the filter of every file.
inline constexpr FileFilter kEveryFileFilter{"ぜんぶ(*.*)", "*.*"};
inline constexpr std::string_view kFileDialogTitle = "とっととファイルを選べ。";
inline constexpr std::string_view kDefaultExtension = "srm";
inline constexpr FileFilter kFileFilters[] = {
    {"Soramiファイル(*.SRM)", "*.srm"},
    {"シングルレイヤファイル(*.DAT)", "*.dat"},
    kEveryFileFilter,
};
// The filter of single-layer files, kFileFilters[1].
inline constexpr int kSingleLayerFilter = 1;
inline constexpr std::string_view kNoDataMessage = "データが無いよ";
inline constexpr std::string_view kNoDataCaption = "警告";
inline constexpr std::string_view kAppendOnlyDatMessage =
    "datファイル以外の追加読み込みはできません。";
inline constexpr std::string_view kSaveOnlyOurFormatsMessage =
    "srmファイルとdatファイル以外には保存できません。";
// Said of a name the load cannot take as a drawing: another extension, or too short a file.
inline constexpr std::string_view kNotADrawingReason = "図のファイルではありません";
// Said under the canvas when the installation brings no sample drawing.
inline constexpr std::string_view kNoSampleNote = "サンプルの線画が見つかりません";
// Asked before changes that were not saved are lost, under the caution caption; "%s" is the
// drawing's file name.
inline constexpr std::string_view kUnsavedChangesNamed = "「%s」への変更を保存しますか？";
inline constexpr std::string_view kUnsavedChangesUntitled = "この線画への変更を保存しますか？";

// The settings files' reset.
inline constexpr std::string_view kResetQuestion = "key.iniの初期化を行います。良いですか？";
inline constexpr std::string_view kResetDone = "完了。キー情報は次回以降の起動で反映されます。";

// Pictures.
inline constexpr FileFilter kImageFilters[] = {
    {"画像ファイル(*.PNG;*.JPG;*.BMP;*.GIF)", "*.png;*.jpg;*.jpeg;*.bmp;*.gif"},
    kEveryFileFilter,
};
inline constexpr FileFilter kSvgFilters[] = {{"SVGファイル(*.SVG)", "*.svg"}, kEveryFileFilter};
inline constexpr FileFilter kPngFilters[] = {{"PNGファイル(*.PNG)", "*.png"}, kEveryFileFilter};
inline constexpr std::string_view kAppendQuestion =
    "いまの線画に追加しますか？\n（いいえで置き換えます）";
inline constexpr std::string_view kPartsIgnoredMessage =
    "塗り・文字・画像・フィルターは読み込みません（線だけ読み込みました）";

}  // namespace sorami
