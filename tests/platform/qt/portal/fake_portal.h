// A desktop portal of the test's own on a private session bus, on a thread of its own: it
// answers RemoteDesktop, ScreenCast and GlobalShortcuts requests as xdg-desktop-portal does
// (each call's reply names a request object, the answer comes as its Response signal), with
// two monitors' streams, and records what it was asked.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace sorami::test {

class FakePortal {
 public:
  // The monitors the streams show: 1280x720 at the origin, 800x600 to its right.
  static constexpr std::uint32_t kLeftNode = 42;
  static constexpr std::uint32_t kRightNode = 43;

  FakePortal();
  ~FakePortal();

  struct Call {
    QString interface;
    QString member;
    QList<QVariant> arguments;
  };
  std::vector<Call> calls();  // in the order they came
  std::vector<Call> calls_of(const QString& member);

  // The Start request's answer: 0 yes, 1 the user said no.
  std::atomic<std::uint32_t> start_answer{0};
  // The session the portal made last.
  QString last_session();
  // Emits GlobalShortcuts' Activated for the session and the shortcut.
  void activate(const QString& session, const QString& shortcut);

  class Object;

 private:
  std::mutex mutex_;  // the portal's thread records, the test reads
  std::vector<Call> calls_;
  QString last_session_;
  int tokens_ = 0;  // on the portal's thread only
  QThread thread_;
  QObject context_;  // lives on the thread: what runs there is queued to it
  std::unique_ptr<Object> object_;
  QDBusConnection connection_;
};

}  // namespace sorami::test
