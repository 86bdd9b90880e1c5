/*
 * Plays the desktop portal on a bus connection of its own: a virtual object records each call it
 * handles, then answers it. A call whose options carry a handle token gets two messages, a reply
 * naming a request path and then a Response signal from that path; the rest get a single reply.
 * Calls are handled on the portal's thread while the test reads from its own, so the recorded
 * calls and the last session are shared under one mutex. The constructor takes the service name
 * only after the object is in place, and the destructor gives the name up before it removes the
 * object.
 */
#include "fake_portal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMetaObject>

namespace sorami::test {
namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

struct Pair {
  int first = 0;
  int second = 0;
};
// One element of the Start answer's streams array, on the bus a struct of a node id and a property
// map.
struct StreamEntry {
  std::uint32_t node = 0;
  QVariantMap properties;
};

}  // namespace
}  // namespace sorami::test

// The macro has to stand at global scope and before the first QVariant::fromValue of these types,
// hence the namespaces closed above and opened again below.
Q_DECLARE_METATYPE(sorami::test::Pair)
Q_DECLARE_METATYPE(sorami::test::StreamEntry)

namespace sorami::test {
namespace {

// The structure brackets make the two numbers one D-Bus struct instead of two loose integers.
QDBusArgument& operator<<(QDBusArgument& argument, const Pair& pair) {
  argument.beginStructure();
  argument << pair.first << pair.second;
  argument.endStructure();
  return argument;
}
// Registering a type with Qt's D-Bus code needs both directions, so the reading operators must
// exist though the portal only writes these types.
const QDBusArgument& operator>>(const QDBusArgument& argument, Pair& pair) {
  argument.beginStructure();
  argument >> pair.first >> pair.second;
  argument.endStructure();
  return argument;
}
QDBusArgument& operator<<(QDBusArgument& argument, const StreamEntry& entry) {
  argument.beginStructure();
  argument << entry.node << entry.properties;
  argument.endStructure();
  return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, StreamEntry& entry) {
  argument.beginStructure();
  argument >> entry.node >> entry.properties;
  argument.endStructure();
  return argument;
}

StreamEntry stream(std::uint32_t node, Pair position, Pair size) {
  return {node,
          {{QStringLiteral("position"), QVariant::fromValue(position)},
           {QStringLiteral("size"), QVariant::fromValue(size)}}};
}

}  // namespace

class FakePortal::Object final : public QDBusVirtualObject {
 public:
  explicit Object(FakePortal& portal) : portal_(portal) {}
  QString introspect(const QString& /*path*/) const override { return {}; }

  // Returns true on every path: on false Qt would send an error reply of its own.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    {
      // Recorded before any reply goes out, so a caller that has its answer finds the call in
      // calls(). The block ends the lock here because CreateSession locks the same mutex again
      // below, and a std::mutex taken twice by one thread can deadlock.
      const std::lock_guard hold(portal_.mutex_);
      portal_.calls_.push_back({message.interface(), message.member(), message.arguments()});
    }
    // Any property read gets the same unsigned 2, whichever property was asked for.
    if (message.member() == QLatin1String("Get")) {
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(2u))));
      return true;
    }
    const QList<QVariant> arguments = message.arguments();
    // An empty argument list has no last element, so it is given an empty map. A last argument
    // that is no map, such as the y of a pointer move, casts to an empty map too and so counts as
    // having no token.
    const QVariantMap options =
        arguments.isEmpty() ? QVariantMap{} : qdbus_cast<QVariantMap>(arguments.constLast());
    const QString token = options.value(QStringLiteral("handle_token")).toString();
    if (token.isEmpty()) {  // the notifications and Close answer at once
      connection.send(message.createReply());
      return true;
    }
    // A sender ":1.42" becomes "1_42", since an object path allows neither the colon nor the dot.
    // With the token "t" the request path ends in "/request/1_42/t".
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString request = kPath + QStringLiteral("/request/%1/%2").arg(sender, token);
    // Sent before the Response below, so the caller learns the request's path first.
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    std::uint32_t code = 0;
    QVariantMap results;
    if (message.member() == QLatin1String("CreateSession")) {
      const QString session =
          kPath +
          QStringLiteral("/session/%1/%2")
              .arg(sender, options.value(QStringLiteral("session_handle_token")).toString());
      results.insert(QStringLiteral("session_handle"), session);
      // Stored before the Response is sent, so last_session() is already right when the client
      // hears of its session.
      const std::lock_guard hold(portal_.mutex_);
      portal_.last_session_ = session;
    } else if (message.member() == QLatin1String("Start")) {
      // The results are filled whatever the code is: a refused Start still carries streams and a
      // token, and uses up a token number.
      code = portal_.start_answer.load();
      results.insert(QStringLiteral("devices"), 2u);
      results.insert(QStringLiteral("streams"), QVariant::fromValue(QList<StreamEntry>{
                                                    stream(kLeftNode, {0, 0}, {1280, 720}),
                                                    stream(kRightNode, {1280, 0}, {800, 600})}));
      // Counted up before use: the first Start gets "token-1", the next "token-2".
      results.insert(QStringLiteral("restore_token"),
                     QStringLiteral("token-%1").arg(++portal_.tokens_));
    }
    // The signal comes from the request's own path, not from the portal's.
    QDBusMessage response = QDBusMessage::createSignal(
        request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response.setArguments({code, results});
    connection.send(response);
    return true;
  }

 private:
  FakePortal& portal_;
};

FakePortal::FakePortal()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                QStringLiteral("fake-portal"))) {
  qDBusRegisterMetaType<Pair>();
  qDBusRegisterMetaType<StreamEntry>();
  qDBusRegisterMetaType<QList<StreamEntry>>();
  // Moved while this thread still owns it; calls queued to it then run in the new thread's event
  // loop.
  context_.moveToThread(&thread_);
  thread_.start();
  // Made and registered on its own thread, where the bus then calls it.
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        object_ = std::make_unique<Object>(*this);
        // SubPath brings calls on paths below the portal's here too, such as Close on a session.
        connection_.registerVirtualObject(kPath, object_.get(), QDBusConnection::SubPath);
      },
      Qt::BlockingQueuedConnection);
  connection_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

// The thread must still be running for the blocking call that removes the object, so it is told to
// quit only afterwards and is waited for before the members go.
FakePortal::~FakePortal() {
  connection_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        connection_.unregisterObject(kPath, QDBusConnection::UnregisterTree);
        object_.reset();
      },
      Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
}

std::vector<FakePortal::Call> FakePortal::calls() {
  const std::lock_guard hold(mutex_);
  return calls_;
}

std::vector<FakePortal::Call> FakePortal::calls_of(const QString& member) {
  std::vector<Call> found;
  // calls() returns a copy, so moving entries out of it leaves the record whole.
  for (Call& call : calls()) {
    if (call.member == member) found.push_back(std::move(call));
  }
  return found;
}

QString FakePortal::last_session() {
  const std::lock_guard hold(mutex_);
  return last_session_;
}

// The signal carries the session as an object path, the shortcut's id, a fixed timestamp of 1 and
// an empty options map.
void FakePortal::activate(const QString& session, const QString& shortcut) {
  QDBusMessage signal = QDBusMessage::createSignal(
      kPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
  signal.setArguments({QVariant::fromValue(QDBusObjectPath(session)), shortcut,
                       QVariant::fromValue<qulonglong>(1), QVariantMap{}});
  connection_.send(signal);
}

}  // namespace sorami::test
