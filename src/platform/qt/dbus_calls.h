// Calls on the session bus, and the one signal a call is answered by, waited for on the calling
// thread with the toolkit's event loop turning meanwhile (the portals answer a request later,
// with a signal, not with the call's reply).
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace sorami::qt::dbus {

// A method call and its reply (an error reply when the bus or the service says no, or after
// the timeout).
QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QList<QVariant>& arguments, int timeout_ms = 5000);
// The first argument of a reply that is not an error.
std::optional<QVariant> first_argument(const QDBusMessage& reply);
// A property of an object, read with org.freedesktop.DBus.Properties.Get.
std::optional<QVariant> property(const QString& service, const QString& path,
                                 const QString& interface, const QString& name);

// The desktop portal's service, and the one object whose interfaces it offers.
inline const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The object on which the desktop portal answers the request the token names: the portals
// answer later, with a Response signal there, which must be watched before the call is made.
QString portal_request_path(const QString& token);

// Catches one signal of one object from the moment it is made, so that a signal sent in
// answer to a call made afterwards is not missed.
class SignalWait final : public QObject {
  Q_OBJECT

 public:
  SignalWait(QString service, QString path, QString interface, QString name);
  ~SignalWait() override;
  SignalWait(const SignalWait&) = delete;
  SignalWait& operator=(const SignalWait&) = delete;

  // The signal's message, once it came; nothing after the timeout.
  std::optional<QDBusMessage> wait(int timeout_ms);

 Q_SIGNALS:
  void arrived();

 private Q_SLOTS:
  void caught(const QDBusMessage& message);

 private:
  QString service_, path_, interface_, name_;
  std::optional<QDBusMessage> caught_;
};

}  // namespace sorami::qt::dbus
