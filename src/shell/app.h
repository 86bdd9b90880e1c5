// The program: start-up in its order, the window procedure that routes every message and takes
// the checkpoint after each one it handles itself, the about box, and shut-down in its order.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/platform.h"
#include "raster/drawing_context.h"
#include "raster/surface.h"
#include "services/model_lock.h"
#include "services/pens.h"
#include "shell/hotkey_monitor.h"
#include "shell/model.h"
#include "shell/unlocking_platform.h"
#include "storage/dialog_folders.h"

namespace sorami {

class Display;
struct ToolContext;
struct CommandContext;

inline constexpr std::string_view kWindowClassName = "SORAMI";
inline constexpr std::string_view kBeepFile = "wav/beep1.wav";
inline constexpr ShownText kAboutCaption{"ﾊﾞｰｼﾞｮﾝ情報", "About Sorami"};
inline constexpr std::string_view kVersionLine = "Sorami Version 6.0";
inline constexpr std::string_view kCreditsLine = "Line art, replayed by hand.";
// Said, with the name and the reason on a second line, when the drawing named on the command
// line cannot be loaded; the program starts with an empty canvas and ends with exit code 1.
inline constexpr ShownText kInitialDrawingFailed{"ファイルを読み込めませんでした。",
                                                 "The file could not be loaded."};
// The stores could not be allocated.
inline constexpr ShownText kOutOfMemoryText{"メモリが足りないため起動できません。",
                                            "Not enough memory to start."};
// Said under the canvas when the beep cannot sound: no file, or one that cannot be read.
inline constexpr ShownText kBeepMissingNote{
    "wav/beep1.wav が無いか読めないため、音は鳴りません",
    "wav/beep1.wav is missing or unreadable, so there is no sound"};
// Said under the canvas when another program holds draw-out keys; "%s" names them. The
// draw-out still sees them, but that program receives them too.
inline constexpr ShownText kTriggerKeysHeldNote{
    "描き出しのキー %s は他のプログラムが押さえています",
    "Another program holds the draw-out key %s"};
// Said under the canvas of an instance started while another runs, as its title says.
inline constexpr ShownText kKeysLeftToAnotherNote{
    "先に起動した Sorami が動いているため、描き出しのキーはそちらが受けます",
    "A Sorami started earlier is running, so it takes the draw-out keys"};
// Asked at start-up when the last run ended (crashed, was killed) with changes not saved.
inline constexpr ShownText kAutosaveOffer{
    "前回、保存されないまま終わった線画があります。\n復元しますか？",
    "The last run ended with a drawing that was not saved.\nRestore it?"};

struct AppOptions {
  // Tests on virtual time poll the monitor themselves instead of running its thread.
  bool monitor_thread = true;
  // A drawing named on the command line, loaded at start-up as the load command would.
  std::string initial_drawing;
  // The sample drawing the installation brings, for the file menu; empty when there is none.
  std::filesystem::path sample_drawing;
  // The desktop's language, which the window speaks unless system.ini chooses one.
  Language desktop_language = Language::Japanese;
};

class App final : public MessageSink {
 public:
  // Creates the model with every store; throws std::bad_alloc when the memory is not there.
  explicit App(Platform& backend, AppOptions options = {});
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Start-up, the event loop, shut-down; the process's exit code (1 after a normal end when
  // the drawing named on the command line could not be loaded).
  int run();
  // The window procedure; the backend calls it on the window thread.
  void handle_message(const Message& message) override;

  Model& model() { return *model_; }
  Surface& surface() { return *surface_; }
  ModelLock& model_lock() { return lock_; }
  HotkeyMonitor& monitor() { return *monitor_context_; }

 private:
  bool start_up();
  // A surface of the first size that may grow to the largest.
  void build_surface(Size largest, Size first);
  void start_monitor();
  // Under the canvas, on stderr and in log.txt: what keeps the draw-out keys from this instance.
  void tell_and_log(std::string_view text);
  // On stderr and in a box.
  void report_initial_drawing(const std::string& reason);
  void route(const Message& message);
  void follow_client_size();
  // The canvas's cursor shows the eraser while a press would erase or an eraser stroke runs.
  void follow_eraser();
  void show_about();
  void show_key_list();
  // Quit and the window's close: destroys the window unless the user keeps unsaved changes.
  void close_when_allowed();
  void offer_autosave();
  void shut_down();

  AppOptions options_;
  ModelLock lock_;
  UnlockingPlatform platform_;
  std::unique_ptr<Model> model_;
  Services services_;
  Pens pens_;
  std::unique_ptr<Surface> surface_;
  std::unique_ptr<DrawingContext> tools_drawing_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<ToolContext> tools_;
  std::unique_ptr<CommandContext> commands_;
  std::unique_ptr<HotkeyMonitor> monitor_context_;
  std::thread monitor_;
  bool initial_drawing_failed_ = false;
  bool changes_discarded_ = false;                    // at the close: the autosave goes too
  CanvasCursor canvas_cursor_ = CanvasCursor::Arrow;  // as the window was made
  DialogFolders kept_folders_;                        // as system.ini holds them
};

// Runs the program on a backend: the exit code, or 1 with a message when the stores cannot be
// allocated.
int run_sorami(Platform& backend, AppOptions options = {});

}  // namespace sorami
