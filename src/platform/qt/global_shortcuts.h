// The draw-out keys through the desktop portal's global shortcuts (KDE Plasma's portal offers
// them): the desktop owns the keys and says when one was pressed, whatever window has the focus.
// Sorami asks for its own chords as the preferred triggers; the user may change or refuse them
// in the desktop's settings. Everything is asked without waiting: the portal answers each
// request later, on the GUI thread's event loop.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sorami::qt {

class GlobalShortcuts final : public QObject {
  Q_OBJECT

 public:
  struct Shortcut {
    std::string id;       // the word take_word gives at its press
    std::string trigger;  // the preferred keys, as "CTRL+SHIFT+Pause"
    std::string description;
  };

  // Asks the portal for a session; nullptr when no portal offers global shortcuts. GUI thread.
  static std::unique_ptr<GlobalShortcuts> connect();
  ~GlobalShortcuts() override;
  GlobalShortcuts(const GlobalShortcuts&) = delete;
  GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;

  // Binds the shortcuts, once the session is there. GUI thread.
  void bind(std::vector<Shortcut> shortcuts);
  // The id of the next shortcut pressed since the last call. Any thread.
  std::optional<std::string> take_word();

 private Q_SLOTS:
  void answered(const QDBusMessage& response);
  void activated(const QDBusMessage& signal);

 private:
  GlobalShortcuts() = default;
  // Makes the request and watches for its answer; false when the portal refused the call.
  bool ask(const QString& method, QList<QVariant> arguments, QVariantMap options, QString& request);
  void send_bind();

  int made_ = 0;
  QString create_request_;
  QString bind_request_;
  QString session_;  // empty until the portal made it
  std::optional<std::vector<Shortcut>> wanted_;
  std::mutex words_mutex_;  // the GUI thread adds, the monitor takes
  std::deque<std::string> words_;
};

}  // namespace sorami::qt
