// QtPlatform: its parts, started in order, and the marshalling of the monitor's calls.
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QProxyStyle>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/posix/clock.h"
#include "platform/posix/instance_channel.h"
#include "platform/posix/process_environment.h"
#include "platform/posix/thread_priority.h"
#include "platform/posix/wake_pipe.h"
#include "platform/qt/capture_x11.h"
#include "platform/qt/desktop_input_wayland.h"
#include "platform/qt/desktop_input_x11.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/file_services_qt.h"
#include "platform/qt/gui_thread_calls.h"
#include "platform/qt/main_window.h"
#include "platform/qt/overlay.h"
#include "platform/qt/sound_sdl.h"
#include "platform/qt/termination_signals.h"
#include "platform/qt/text_renderer_qt.h"
#include "platform/qt/utf8_text.h"
#include "platform/qt/x_connections.h"
#include "platform/wayland/session_choice.h"

namespace sorami {
namespace {

// Alt pressed alone must not put the focus into the menu bar, which would swallow the next
// key; Alt with a mnemonic letter still opens its menu.
class AltKeepsKeysStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// The window system's own connections, before the application exists. The display is tried
// first: Qt would abort the process without one.
struct WindowSystemConnections {
  std::unique_ptr<qt::XConnections> x;               // on X11
  std::unique_ptr<qt::DesktopInputWayland> wayland;  // on Wayland
};

WindowSystemConnections connect_window_system(std::function<void()> on_x_lost) {
  WindowSystemConnections made;
  if (wayland::choose_window_system(wayland::session_variables()) ==
      wayland::WindowSystem::Wayland) {
    made.wayland = qt::DesktopInputWayland::connect();
    if (!made.wayland) {
      throw std::runtime_error(
          "cannot connect to the Wayland compositor (is WAYLAND_DISPLAY right? "
          "SORAMI_WINDOW_SYSTEM=x11 uses XWayland instead)");
    }
    return made;
  }
  made.x = std::make_unique<qt::XConnections>(std::move(on_x_lost));
  if (!made.x->for_this_thread()) {
    throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
  }
  return made;
}

// Qt on the chosen window system in device pixels.
std::unique_ptr<QApplication> start_qt(const WindowSystemConnections& connections, int& argc,
                                       char** argv) {
  qputenv("QT_QPA_PLATFORM", connections.wayland ? "wayland" : "xcb");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  auto application = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the shell ends the loop
  QApplication::setStyle(new AltKeepsKeysStyle);
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("IPAGothic")});
  QApplication::setFont(font);
  return application;
}

// On Wayland the replay's pointer is chosen now that the application's event loop exists.
std::unique_ptr<qt::DesktopInput> desktop_input(WindowSystemConnections& connections) {
  if (connections.wayland) {
    connections.wayland->start_injection(qt::injection_request());
    connections.wayland->start_global_shortcuts();
    return std::move(connections.wayland);
  }
  return std::make_unique<qt::DesktopInputX11>(*connections.x);
}

// The mailbox for `sorami --trigger`; none when the runtime folder is missing or another instance
// already listens, which the log says.
std::unique_ptr<posix::InstanceChannel> open_instance_channel(bool& another_instance) {
  posix::PosixProcessEnvironment environment;
  const auto socket = posix::instance_socket_path(environment.folder_variable("XDG_RUNTIME_DIR"));
  if (!socket) {
    std::fputs("Sorami: XDG_RUNTIME_DIR names no folder; sorami --trigger cannot reach this one.\n",
               stderr);
    return nullptr;
  }
  std::error_code error;
  auto channel = posix::InstanceChannel::listen(*socket, error);
  another_instance = error == std::errc::address_in_use;
  if (!channel) {
    std::fprintf(stderr, "Sorami: %s: %s; sorami --trigger reaches %s.\n", socket->c_str(),
                 error.message().c_str(),
                 error == std::errc::address_in_use ? "the Sorami already running" : "no Sorami");
  }
  return channel;
}

// Qt ends the process with exit() from whichever thread sees the X server go, while the
// monitor may be replaying: the static objects would be destroyed under it. While a platform
// exists, an exit() is that, and the process leaves at once instead (the button went with the
// server). The one piece of process state here, since exit() hands its handlers nothing.
std::atomic<bool> platform_alive{false};

void leave_at_once_while_alive() {
  if (!platform_alive.load()) return;
  std::fputs("Sorami: the X server went away; leaving.\n", stderr);
  std::_Exit(1);
}

}  // namespace

struct QtPlatform::Parts {
  qt::TerminationSignals termination;  // first: before any thread is made
  WindowSystemConnections connections;
  std::unique_ptr<QApplication> application;
  QTranslator translator;  // the Japanese texts of Qt's own buttons and dialogs, when chosen
  qt::GuiThreadCalls calls;
  std::unique_ptr<qt::DesktopInput> input;
  const qt::DesktopInput::Missing missing = input->missing_fail_safes();
  bool another_instance = false;  // its mailbox answers: it holds the keys
  std::unique_ptr<posix::InstanceChannel> instance_channel =
      open_instance_channel(another_instance);
  posix::WakePipe monitor_wake;  // ends the monitor's wait for input
  qt::SoundSdl sound;
  qt::TextRendererQt text_renderer;
  qt::FileServicesQt files;
  qt::Dialogs dialogs;
  qt::Overlay overlay{input->wayland_connections()};
  // On X, on the monitor's connection; Wayland lets no client read the screen.
  std::unique_ptr<qt::CaptureX11> capture =
      input->x_connections() ? std::make_unique<qt::CaptureX11>(*input->x_connections()) : nullptr;
  QPointer<qt::MainWindow> window;   // null while there is no window
  QPointer<qt::MainWindow> retired;  // destroyed, its deletion deferred to the event loop
  bool loop_ended = false;
  int exit_code = 0;

  // A lost server closes the window on the window thread, so the program ends as when the
  // user quits.
  Parts(QtPlatform& platform, int& argc, char** argv)
      : connections(connect_window_system(
            [this, &platform] { calls.post([&platform] { platform.destroy_main_window(); }); })),
        application(start_qt(connections, argc, argv)),
        input(desktop_input(connections)) {
    platform_alive = true;
    if (!missing.log.empty()) std::fprintf(stderr, "Sorami: %s\n", missing.log.c_str());
  }

  ~Parts() {
    platform_alive = false;
    calls.close();
    delete window.data();
    delete retired.data();
  }

  QWidget* owner(MessageBoxOwner owner) const {
    return owner == MessageBoxOwner::MainWindow ? window.data() : nullptr;
  }
};

// A signal closes the window as the user would; without a window it ends the loop.
QtPlatform::QtPlatform(int& argc, char** argv)
    : parts_(std::make_unique<Parts>(*this, argc, argv)) {
  parts_->termination.watch([this] {
    if (parts_->window) {
      destroy_main_window();
    } else {
      QCoreApplication::quit();
    }
  });
}

QtPlatform::~QtPlatform() = default;

// Time -----------------------------------------------------------------------------------------

std::uint32_t QtPlatform::tick_count() {
  return posix::tick_count_ms();
}

std::uint64_t QtPlatform::clock_ms() {
  return posix::monotonic_ms();
}

void QtPlatform::sleep_ms(std::uint32_t ms) {
  posix::sleep_ms(ms);
}

void QtPlatform::sleep_until_ms(std::uint64_t deadline_ms) {
  posix::sleep_until_ms(deadline_ms);
}

// Linux's sleeps are already as fine as the replay needs; a replay's duration is when the
// raw-input thread watches the pointer.
void QtPlatform::begin_fine_timer() {
  parts_->input->watch_pointer(true);
}

void QtPlatform::end_fine_timer() {
  parts_->input->watch_pointer(false);
}

void QtPlatform::raise_current_thread_priority() {
  posix::raise_current_thread_priority();
}

// Input ----------------------------------------------------------------------------------------

bool QtPlatform::key_down_at_message(int virtual_key) {
  return parts_->window && parts_->window->key_down_at_message(virtual_key);
}

bool QtPlatform::key_down_now(int virtual_key) {
  return parts_->input->key_down_now(virtual_key);
}

std::string QtPlatform::layout_key_name(int virtual_key) {
  return parts_->input->layout_key_name(virtual_key);
}

std::uint64_t QtPlatform::top_level_window_at(Point position) {
  return parts_->input->top_level_window_at(position);
}

ScreenLayout QtPlatform::screen_layout() {
  return parts_->input->screen_layout();
}

int QtPlatform::key_presses_since_last_read(int virtual_key) {
  return parts_->input->key_presses_since_last_read(virtual_key);
}

// On the desktop's news of the keys, a word in the mailbox or a wake; a desktop without news
// is polled, so the wait is a poll's.
void QtPlatform::wait_for_input(std::uint32_t timeout_ms) {
  Parts& parts = *parts_;
  const int news = parts.input->input_news();
  posix::wait_readable({news, parts.instance_channel ? parts.instance_channel->descriptor() : -1,
                        parts.monitor_wake.read_end()},
                       news >= 0 ? timeout_ms : std::min(timeout_ms, kInputPollMs));
  parts.input->drain_input_news();
  parts.monitor_wake.drain();
}

void QtPlatform::wake_input_wait() {
  parts_->monitor_wake.ring();
}

bool QtPlatform::left_button_down_now() {
  return parts_->input->left_button_down_now();
}

Point QtPlatform::pointer_position() {
  return parts_->input->pointer_position();
}

std::optional<Point> QtPlatform::pointer_sample() {
  return parts_->input->pointer_sample();
}

Point QtPlatform::pointer_position_confirmed() {
  return parts_->input->pointer_position_confirmed();
}

std::vector<KeyChord> QtPlatform::grab_trigger_keys(std::span<const KeyChord> chords) {
  return parts_->input->grab_trigger_keys(chords);
}

// On the GUI thread, where the grabs' connection is read; once the window is gone a call from
// the monitor does nothing, and the grabs go with the platform.
void QtPlatform::take_replay_keys(bool on) {
  if (parts_->calls.on_gui_thread()) {
    parts_->input->take_replay_keys(on);
  } else {
    parts_->calls.call([this, on] { parts_->input->take_replay_keys(on); });
  }
}

bool QtPlatform::another_instance_runs() {
  return parts_->another_instance;
}

// Words that name no function are dropped: the socket is open to any of the user's programs.
TriggerRequest QtPlatform::take_trigger_request() {
  if (!parts_->instance_channel) return TriggerRequest::None;
  while (const auto word = parts_->instance_channel->take_word()) {
    const TriggerRequest request = trigger_request_of_word(*word);
    if (request != TriggerRequest::None) {
      parts_->input->trigger_requested();
      return request;
    }
  }
  return TriggerRequest::None;
}

void QtPlatform::move_pointer(Point position) {
  parts_->input->move_pointer(position);
}

void QtPlatform::set_left_button(bool down) {
  parts_->input->set_left_button(down);
}

// XTest and the virtual pointer reach every window alike: no target can refuse them.
bool QtPlatform::injection_refused() {
  return false;
}

// Main window ----------------------------------------------------------------------------------

bool QtPlatform::create_main_window(const WindowDescription& description) {
  Parts& parts = *parts_;
  if (parts.window || !description.sink) return false;
  // The class name becomes the window's X class (before the first window is made).
  if (!description.class_name.empty()) {
    QCoreApplication::setApplicationName(qt::text_of(description.class_name));
  }
  // Qt's own buttons and dialogs speak the window's language: English is Qt's own.
  if (description.language == Language::Japanese &&
      parts.translator.load(QStringLiteral("qtbase_ja"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&parts.translator);
  }
  parts.overlay.set_language(description.language);
  // Closing the window asks the shell, from the event loop rather than inside the close event,
  // since the shell may open a dialog to ask the user.
  parts.window =
      new qt::MainWindow(description, parts.input->keymap(), parts.input->x_connections(), [this] {
        parts_->calls.post([this] {
          if (parts_->window) parts_->window->deliver({MessageKind::CloseRequested});
        });
      });
  if (!parts.missing.window.empty()) {
    std::string notice;
    for (const ShownText& sentence : parts.missing.window) {
      if (!notice.empty() && description.language == Language::English) notice += ' ';
      notice += sentence.in(description.language);
    }
    parts.window->show_notice(qt::text_of(notice));
  }
  parts.calls.open();
  parts.window->show();
  // Shortcuts and keys need an active window, also where no window manager activates it.
  parts.window->raise();
  parts.window->activateWindow();
  parts.window->canvas().setFocus();
  parts.window->request_paint();  // a new window is all invalid, as on Windows
  parts.window->deliver({MessageKind::Created});
  return true;
}

int QtPlatform::run_event_loop() {
  Parts& parts = *parts_;
  // Registered as late as can be: exit() runs it before the destructors of what was made
  // before it, which is everything Qt and the shell have made by now.
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit(leave_at_once_while_alive); });
  if (!parts.loop_ended) parts.exit_code = QApplication::exec();
  parts.loop_ended = false;
  return parts.exit_code;
}

void QtPlatform::end_event_loop(int exit_code) {
  parts_->exit_code = exit_code;
  parts_->loop_ended = true;
  QCoreApplication::exit(exit_code);
}

// The monitor's waiting calls are released before the shell hears of the end, as a real
// window's end releases them.
void QtPlatform::destroy_main_window() {
  Parts& parts = *parts_;
  if (!parts.window) return;
  parts.calls.close();
  parts.dialogs.end_all();
  parts.overlay.hide();
  qt::MainWindow* gone = parts.window;
  parts.window = nullptr;
  parts.retired = gone;
  MessageSink* sink = gone->retire();
  // Later: this may run inside one of the window's own event handlers.
  gone->deleteLater();
  if (sink) sink->handle_message({MessageKind::Destroyed});
}

void QtPlatform::request_repaint() {
  parts_->calls.post([this] {
    if (parts_->window) parts_->window->request_paint();
  });
}

void QtPlatform::set_title(std::string_view utf8) {
  parts_->calls.post([this, title = std::string(utf8)] {
    if (parts_->window) parts_->window->setWindowTitle(QString::fromStdString(title));
  });
}

void QtPlatform::fit_client_area(Size size) {
  parts_->calls.call([this, size] {
    if (parts_->window) parts_->window->fit_client_area(size);
  });
}

void QtPlatform::lower_and_shrink() {
  parts_->calls.call([this] {
    if (parts_->window) parts_->window->lower_and_shrink();
  });
  parts_->input->settle_pointer();
}

Size QtPlatform::client_size() {
  return parts_->window ? parts_->window->client_size() : Size{};
}

void QtPlatform::set_menu_item_checked(std::span<const int> position_path, bool checked) {
  if (parts_->window) parts_->window->menus().set_checked(position_path, checked);
}

void QtPlatform::set_menu_item_shortcut(std::span<const int> position_path, std::string_view utf8) {
  if (parts_->window) parts_->window->menus().set_shortcut(position_path, utf8);
}

void QtPlatform::redraw_menu_bar() {
  if (parts_->window) parts_->window->menus().redraw();
}

void QtPlatform::set_canvas_cursor(CanvasCursor cursor) {
  if (parts_->window) parts_->window->set_canvas_cursor(cursor);
}

void QtPlatform::present(PixelView surface, Rect changed) {
  if (parts_->window) parts_->window->present(surface, changed);
}

TextRenderer& QtPlatform::text_renderer() {
  return parts_->text_renderer;
}

// The screen read back -------------------------------------------------------------------------

bool QtPlatform::capture_screen(Rect area, std::span<std::uint32_t> pixels) {
  return parts_->capture && parts_->capture->capture(area, pixels);
}

// Overlay --------------------------------------------------------------------------------------

void QtPlatform::show_overlay(const OverlayView& view) {
  parts_->calls.post(
      [this, text = QString::fromUtf8(view.text.data(), static_cast<qsizetype>(view.text.size())),
       corner = view.corner, area = view.panel_area, warning = view.warning,
       outline = std::vector<ScreenLine>(view.outline.begin(), view.outline.end())]() mutable {
        parts_->overlay.show(text, corner, area, warning, std::move(outline));
      });
}

void QtPlatform::hide_overlay() {
  parts_->calls.post([this] { parts_->overlay.hide(); });
}

// Dialogs --------------------------------------------------------------------------------------

namespace {

// A box asked for by another thread, owning its texts until the GUI thread has shown it.
struct AskedBox {
  std::string text;
  std::string caption;
  MessageBoxRequest request;
  MessageBoxAnswer answer;

  explicit AskedBox(const MessageBoxRequest& asked)
      : text(asked.text),
        caption(asked.caption),
        request(asked),
        answer(unchosen_answer(asked.buttons)) {
    request.text = text;
    request.caption = caption;
  }
};

}  // namespace

MessageBoxAnswer QtPlatform::message_box(const MessageBoxRequest& request) {
  Parts& parts = *parts_;
  if (parts.calls.on_gui_thread()) {
    return parts.dialogs.message_box(parts.owner(request.owner), request);
  }
  const auto asked = std::make_shared<AskedBox>(request);
  const bool answered = parts.calls.call_until_done([this, asked](qt::GuiThreadCalls::Done done) {
    parts_->dialogs.when_no_dialog_is_open([this, asked, done = std::move(done)] {
      asked->answer =
          parts_->dialogs.message_box(parts_->owner(asked->request.owner), asked->request);
      done();
    });
  });
  return answered ? asked->answer : unchosen_answer(request.buttons);
}

std::optional<std::string> QtPlatform::open_file_dialog(const FileDialogRequest& request) {
  return parts_->dialogs.open_file(parts_->window, request);
}

std::optional<ChosenFile> QtPlatform::save_file_dialog(const FileDialogRequest& request) {
  return parts_->dialogs.save_file(parts_->window, request);
}

void QtPlatform::show_about_dialog(const AboutDescription& description) {
  parts_->dialogs.about(parts_->window, description);
}

std::optional<TraceValues> QtPlatform::trace_dialog(const TraceDialogRequest& request,
                                                    TracePreview& preview) {
  return parts_->dialogs.trace(parts_->window, request, preview);
}

// Sound and files ------------------------------------------------------------------------------

void QtPlatform::play_sound(std::span<const std::byte> wav_image) {
  parts_->sound.play(wav_image);
}

FileServices& QtPlatform::files() {
  return parts_->files;
}

}  // namespace sorami
