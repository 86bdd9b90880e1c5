/*
 * Makes blocking calls on the session bus and catches a signal that answers one later. For a
 * portal request the order matters: portal_request_path gives the object from the token, a
 * SignalWait is made on it, the call is sent, and only then is wait() entered.
 */
#include "platform/qt/dbus_calls.h"

#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>
#include <utility>

namespace sorami::qt::dbus {

QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QList<QVariant>& arguments, int timeout_ms) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, timeout_ms);
}

std::optional<QVariant> first_argument(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    return std::nullopt;
  }
  return reply.arguments().constFirst();
}

std::optional<QVariant> property(const QString& service, const QString& path,
                                 const QString& interface, const QString& name) {
  const auto value =
      first_argument(call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                          QStringLiteral("Get"), {interface, name}));
  if (!value) return std::nullopt;
  // Get wraps the value in a variant of its own, which is taken off here so that the caller sees
  // the plain value.
  return value->value<QDBusVariant>().variant();
}

// The portal builds the path from our unique bus name without its colon and with dots as
// underscores: :1.42 and the token t7 end in /request/1_42/t7.
QString portal_request_path(const QString& token) {
  QString sender = QDBusConnection::sessionBus().baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return kPortalPath + QStringLiteral("/request/%1/%2").arg(sender, token);
}

SignalWait::SignalWait(QString service, QString path, QString interface, QString name)
    : service_(std::move(service)),
      path_(std::move(path)),
      interface_(std::move(interface)),
      name_(std::move(name)) {
  QDBusConnection::sessionBus().connect(service_, path_, interface_, name_, this,
                                        SLOT(caught(QDBusMessage)));
}

SignalWait::~SignalWait() {
  QDBusConnection::sessionBus().disconnect(service_, path_, interface_, name_, this,
                                           SLOT(caught(QDBusMessage)));
}

std::optional<QDBusMessage> SignalWait::wait(int timeout_ms) {
  // The signal may have been delivered before wait() was entered; a loop started then would only
  // run until the timeout.
  if (!caught_) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(this, &SignalWait::arrived, &loop, &QEventLoop::quit);
    timer.start(timeout_ms);
    loop.exec();
  }
  return caught_;
}

void SignalWait::caught(const QDBusMessage& message) {
  // The first signal is kept and later ones are dropped, so a repeated wait() returns the same
  // message at once.
  if (caught_) return;
  caught_ = message;
  Q_EMIT arrived();
}

}  // namespace sorami::qt::dbus
