#include "shell/app.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_table.h"
#include "commands/command_texts.h"
#include "commands/file_commands.h"
#include "commands/history_commands.h"
#include "commands/menu_bar.h"
#include "commands/menu_marks.h"
#include "commands/menu_shortcuts.h"
#include "commands/work_buffer_edits.h"
#include "geometry/canvas_layout.h"
#include "shell/display.h"
#include "shell/eraser_cursor.h"
#include "shell/icons.h"
#include "shell/key_list.h"
#include "storage/autosave.h"
#include "storage/dialog_folders.h"
#include "storage/key_bindings.h"
#include "storage/point_dump.h"
#include "storage/settings.h"
#include "tools/mouse_tools.h"
#include "tools/tool_context.h"

namespace sorami {
namespace {

// The window before the settings are read: the start canvas and its margins.
constexpr Size kFirstClientSize{kDefaultClientWidth, kDefaultClientHeight};
// The about box, and the picture commands on letters no key function uses by default: Alt+I
// traces an image, Alt+O opens an SVG, Alt+E exports SVG, Alt+W writes a PNG.
constexpr Accelerator kAccelerators[] = {
    {true, U'/', cmd::kAbout},      {true, U'?', cmd::kAbout},     {true, U'i', cmd::kTraceImage},
    {true, U'I', cmd::kTraceImage}, {true, U'o', cmd::kImportSvg}, {true, U'O', cmd::kImportSvg},
    {true, U'e', cmd::kExportSvg},  {true, U'E', cmd::kExportSvg}, {true, U'w', cmd::kExportPng},
    {true, U'W', cmd::kExportPng}};

// The draw-out functions bound to the chords, by their keys as the key list names them.
std::string trigger_names(const KeyBindingTable& bindings, const KeyNames& key_names,
                          std::span<const KeyChord> chords, Language language) {
  constexpr ShownText kBetween{"、", ", "};
  std::string names;
  for (const KeyFunction function : kTriggerFunctions) {
    const KeyBinding& binding = binding_of(bindings, function);
    const KeyChord chord{binding.key_code, binding.requires_shift != 0, binding.requires_ctrl != 0};
    if (std::find(chords.begin(), chords.end(), chord) == chords.end()) continue;
    std::string name = key_display_text(bindings, function, key_names);
    name.erase(0, name.find_first_not_of(' '));
    if (names.find(name) != std::string::npos) continue;  // two functions on one chord
    if (!names.empty()) names += kBetween.in(language);
    names += name;
  }
  return names;
}

}  // namespace

App::App(Platform& backend, AppOptions options)
    : options_(std::move(options)),
      platform_(backend, lock_),
      model_(make_model()),
      services_{platform_, model_->settings, model_->shell},
      pens_(make_pens(model_->settings)) {
  // The first paint, before the settings are read, draws into a surface of the first size.
  build_surface(kFirstClientSize, kFirstClientSize);
}

App::~App() = default;

void App::build_surface(Size largest, Size first) {
  surface_ = std::make_unique<Surface>(largest.width, largest.height, first.width, first.height);
  tools_drawing_ = std::make_unique<DrawingContext>(*surface_);
  Model& m = *model_;
  display_ = std::make_unique<Display>(
      *surface_, platform_.text_renderer(),
      DisplaySources{m.settings, m.shell, m.document, m.gesture, m.draw_out, m.journal,
                     m.key_bindings, m.key_names, pens_, m.saved_drawing});
  tools_ = std::make_unique<ToolContext>(ToolContext{m.document, m.recorder, m.gesture, m.geometry,
                                                     services_, *surface_, *tools_drawing_, pens_,
                                                     *display_});
  commands_ = std::make_unique<CommandContext>(CommandContext{services_,
                                                              m.document,
                                                              m.recorder,
                                                              m.gesture,
                                                              m.draw_out,
                                                              m.journal,
                                                              m.geometry,
                                                              m.file_dialog,
                                                              m.saved_drawing,
                                                              m.key_bindings,
                                                              m.commands,
                                                              {},
                                                              options_.sample_drawing});
}

int App::run() {
  if (!start_up()) return 0;
  const int exit_code = platform_.run_event_loop();
  shut_down();
  return exit_code == 0 && initial_drawing_failed_ ? 1 : exit_code;
}

bool App::start_up() {
  Model& m = *model_;
  // Before the window is made: its menus and every text after them speak this language.
  m.settings.language =
      chosen_language(ProfileFile::open(platform_.files(), std::filesystem::path(kSystemIni)),
                      options_.desktop_language);
  services_.load_beep(std::filesystem::path(kBeepFile));
  commit_and_refresh(m.document);

  WindowDescription window;
  window.title = kWindowTitle;
  window.class_name = kWindowClassName;
  window.menu_bar = menu_bar(m.settings.language);
  window.accelerators = kAccelerators;
  window.large_icon_png = icons::large_png();
  window.small_icon_png = icons::small_png();
  window.eraser_cursor = eraser_cursor_picture();
  window.client = kFirstClientSize;
  window.sink = this;
  window.language = m.settings.language;
  if (!platform_.create_main_window(window)) return false;
  if (m.shell.beep_sound.empty()) services_.tell(kBeepMissingNote);

  {
    ModelLock::MessageHold hold(lock_);
    m.key_source = load_key_bindings(m.key_bindings, platform_.files());
    m.key_names.take_layout_names([this](int code) { return platform_.layout_key_name(code); });
    show_menu_shortcuts(platform_, m.key_bindings, m.key_names, kAccelerators);
    // Two instances answering one press would both replay into the target, their strokes mixed.
    m.shell.keys_left_to_another = platform_.another_instance_runs();
    if (m.shell.keys_left_to_another) {
      platform_.set_title(std::string(kWindowTitle) +
                          std::string(services_.text(kKeysLeftToAnotherText)));
      tell_and_log(services_.text(kKeysLeftToAnotherNote));
    } else {
      const std::vector<KeyChord> held =
          platform_.grab_trigger_keys(trigger_chords(m.key_bindings));
      if (!held.empty()) {
        tell_and_log(filled(services_.text(kTriggerKeysHeldNote),
                            trigger_names(m.key_bindings, m.key_names, held, m.settings.language)));
      }
    }
    load_settings(m.settings, platform_.files());
    m.file_dialog.folders = load_dialog_folders(platform_.files());
    kept_folders_ = m.file_dialog.folders;
    pens_ = make_pens(m.settings);
    // Room for the larger of the two layouts, the square portrait one; the surface starts at the
    // size of the layout in use and grows to the larger one when the layout turns.
    const int w = m.settings.canvas_width;
    const int h = m.settings.canvas_height;
    build_surface(canvas_layout(w, h, true).client,
                  canvas_layout(w, h, m.shell.portrait_mode).client);
    services_.fit_canvas();
    follow_client_size();
    place_menu_marks(platform_, m.settings, m.document, m.gesture.tool_mode);
    m.gesture.last_window_pointer = platform_.pointer_position();
    offer_autosave();
    FileCommands files{services_, m.document,    m.draw_out,
                       m.journal, m.file_dialog, m.saved_drawing};
    // A drawing restored from the autosave is asked about as any unsaved one.
    if (!options_.initial_drawing.empty() && may_replace(files, Replaced::Drawing)) {
      std::string failure;
      run_edit(*commands_, [&] { failure = load_drawing_named(files, options_.initial_drawing); });
      if (!failure.empty()) report_initial_drawing(failure);
    }
  }
  start_monitor();
  return true;
}

void App::tell_and_log(std::string_view text) {
  services_.tell(text);
  append_to_log(std::string(text) + "\n", platform_, services_.settings.language);
}

void App::report_initial_drawing(const std::string& reason) {
  initial_drawing_failed_ = true;
  const std::string line = options_.initial_drawing + ": " + reason;
  std::fprintf(stderr, "sorami: %s\n", line.c_str());
  const std::string text = std::string(services_.text(kInitialDrawingFailed)) + "\n" + line;
  platform_.message_box({MessageBoxOwner::MainWindow, text, services_.text(kCautionCaption),
                         MessageBoxButtons::Ok, MessageBoxIcon::None});
}

void App::offer_autosave() {
  Model& m = *model_;
  if (!autosave_left()) return;
  const UiBusyScope busy(m.shell);
  const MessageBoxAnswer answer =
      platform_.message_box({MessageBoxOwner::MainWindow, services_.text(kAutosaveOffer),
                             kWindowTitle, MessageBoxButtons::YesNo, MessageBoxIcon::Information});
  if (answer != MessageBoxAnswer::Yes) {
    remove_autosave(m.saved_drawing);
    return;
  }
  run_edit(*commands_, [&] {
    if (load_autosave(m.document, m.journal, m.saved_drawing)) m.document.origin_placed = true;
  });
  services_.request_repaint();
}

void App::close_when_allowed() {
  Model& m = *model_;
  FileCommands files{services_, m.document, m.draw_out, m.journal, m.file_dialog, m.saved_drawing};
  const Unsaved unsaved = ask_before_replacing(files, Replaced::Drawing);
  if (unsaved == Unsaved::Kept) return;
  changes_discarded_ = unsaved == Unsaved::Discarded;
  platform_.destroy_main_window();
}

void App::start_monitor() {
  Model& m = *model_;
  monitor_context_ = std::make_unique<HotkeyMonitor>(
      HotkeyMonitor{services_, lock_, m.document, m.recorder, m.gesture, m.draw_out, m.key_bindings,
                    m.key_names});
  // Set before the thread runs, so that its first test never finds it clear.
  m.shell.monitor_run = true;
  if (!options_.monitor_thread) return;
  monitor_ = std::thread([this] {
    platform_.raise_current_thread_priority();
    hotkey_monitor(*monitor_context_);
  });
}

void App::shut_down() {
  {
    const ModelLock::MessageHold hold(lock_);
    end_autosave(platform_, model_->saved_drawing, model_->document, changes_discarded_);
  }
  model_->shell.monitor_run = false;
  // A replay in progress stops at its next step, as at Esc, with the button up.
  model_->draw_out.stop_requested = true;
  platform_.wake_input_wait();
  if (!monitor_.joinable()) return;
  while (!model_->shell.monitor_ended) platform_.sleep_ms(1);
  monitor_.join();
  if (model_->draw_out.button_down) set_button(platform_, model_->draw_out, false);
}

void App::handle_message(const Message& message) {
  ModelLock::MessageHold hold(lock_);
  follow_client_size();
  route(message);
  Model& m = *model_;
  if (message.kind != MessageKind::Paint &&
      follow_changes(platform_, m.saved_drawing, m.document, m.gesture.button_held)) {
    services_.request_repaint();  // the status line's changed mark
  }
  follow_client_size();
  follow_eraser();
  // A dialog's folder is kept for the next start as soon as it is chosen.
  keep_dialog_folders(platform_.files(), m.file_dialog.folders, kept_folders_);
  // What this message changed on the surface, and only that, is shown.
  platform_.present(surface_->view(), surface_->take_unpresented());
}

void App::follow_client_size() {
  const ShellState& shell = model_->shell;
  const int width = shell.client_width;
  const int height = shell.client_height;
  if (width == surface_->width() && height == surface_->height()) return;
  surface_->resize(width, height);
  // A window that changed its size is painted afresh.
  services_.request_repaint();
}

void App::follow_eraser() {
  const CanvasCursor cursor = eraser_in_hand(*tools_) ? CanvasCursor::Eraser : CanvasCursor::Arrow;
  if (cursor == canvas_cursor_) return;
  canvas_cursor_ = cursor;
  platform_.set_canvas_cursor(cursor);
}

void App::route(const Message& message) {
  Model& m = *model_;
  switch (message.kind) {
    case MessageKind::Created:
      break;
    case MessageKind::Destroyed:
      platform_.end_event_loop(0);
      break;
    case MessageKind::CloseRequested:
      close_when_allowed();
      break;
    case MessageKind::Paint:
      display_->repaint();
      break;
    case MessageKind::KeyDown:
      handle_key_down(*commands_, message.key);
      break;
    case MessageKind::KeyUp:
      return;  // not the window procedure's: no checkpoint
    case MessageKind::Command:
      if (message.command == cmd::kAbout) {
        show_about();
      } else if (message.command == cmd::kKeyList) {
        show_key_list();
      } else if (message.command == cmd::kQuit) {
        close_when_allowed();
      } else if (!handle_command(*commands_, message.command)) {
        return;  // not ours: no checkpoint
      }
      break;
    // The eraser changes the work buffer as the edit keys do, and follows the same rule.
    case MessageKind::PointerMove:
      run_edit(*commands_, [&] { tool_pointer_move(*tools_, message.x, message.y); });
      break;
    case MessageKind::ButtonDown:
      run_edit(*commands_, [&] { tool_button_down(*tools_, message.x, message.y); });
      break;
    case MessageKind::ButtonUp:
      run_edit(*commands_, [&] { tool_button_up(*tools_, message.x, message.y); });
      break;
  }
  // The journal's status line goes onto the surface at once, without waiting for a repaint.
  if (take_pending_checkpoint(m.document, m.journal, services_)) display_->show_undo_status();
}

void App::show_about() {
  const UiBusyScope busy(model_->shell);
  platform_.show_about_dialog(
      {services_.text(kAboutCaption), kVersionLine, kCreditsLine, icons::large_png()});
}

void App::show_key_list() {
  const std::string text = key_list_text(model_->key_bindings, model_->key_names,
                                         model_->key_source, model_->settings.language);
  model_->shell.ui_busy = true;
  platform_.message_box({MessageBoxOwner::MainWindow, text, services_.text(kKeyListCaption),
                         MessageBoxButtons::Ok, MessageBoxIcon::None});
  model_->shell.ui_busy = false;
}

int run_sorami(Platform& backend, AppOptions options) {
  // Without a model there are no settings: the desktop's language.
  const Language language = options.desktop_language;
  std::unique_ptr<App> app;
  try {
    app = std::make_unique<App>(backend, std::move(options));
  } catch (const std::bad_alloc&) {
    backend.message_box({MessageBoxOwner::None, kOutOfMemoryText.in(language),
                         kCautionCaption.in(language), MessageBoxButtons::Ok,
                         MessageBoxIcon::None});
    return 1;
  }
  return app->run();
}

}  // namespace sorami
