/*
 * Holds one session with the desktop portal and turns its key signals into a queue of words.
 * connect() subscribes to the signals and requests the session; answered() later stores its handle
 * and sends any shortcuts that bind() had to keep back. From then on activated() appends the id of
 * each press in this session, and take_word() removes them oldest first. The session and request
 * fields belong to the GUI thread, while words_ is shared between threads under its mutex.
 */
#include "platform/qt/global_shortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <cstdio>
#include <utility>

#include "platform/qt/dbus_calls.h"

namespace sorami::qt {
namespace {

const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// One a(sa{sv}) entry of BindShortcuts.
struct ShortcutEntry {
  QString id;
  QVariantMap properties;
};

// The order of writing is the wire format: the string, then the map, inside one structure, giving
// (sa{sv}).
QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry) {
  argument.beginStructure();
  argument << entry.id << entry.properties;
  argument.endStructure();
  return argument;
}

// Qt's type registration requires this reading direction too; it must take the fields in the order
// in which they are written.
const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry) {
  argument.beginStructure();
  argument >> entry.id >> entry.properties;
  argument.endStructure();
  return argument;
}

}  // namespace
}  // namespace sorami::qt

Q_DECLARE_METATYPE(sorami::qt::ShortcutEntry)

namespace sorami::qt {

std::unique_ptr<GlobalShortcuts> GlobalShortcuts::connect() {
  const auto version =
      dbus::property(dbus::kPortal, dbus::kPortalPath, kShortcuts, QStringLiteral("version"));
  // A missing version and version 0 both end here, before any object or subscription is made.
  if (!version || version->toUInt() < 1) return nullptr;
  // Qt D-Bus marshals only custom types it has been told of, so the entry and its list are
  // registered before send_bind() wraps the list in a QVariant.
  qDBusRegisterMetaType<ShortcutEntry>();
  qDBusRegisterMetaType<QList<ShortcutEntry>>();
  std::unique_ptr<GlobalShortcuts> shortcuts(new GlobalShortcuts);
  QDBusConnection::sessionBus().connect(dbus::kPortal, dbus::kPortalPath, kShortcuts,
                                        QStringLiteral("Activated"), shortcuts.get(),
                                        SLOT(activated(QDBusMessage)));
  // Success here means only that the request went out: session_ stays empty until answered() runs.
  // On failure the destructor undoes the subscription and, with no session, closes nothing.
  if (!shortcuts->ask(QStringLiteral("CreateSession"), {},
                      {{QStringLiteral("session_handle_token"), QStringLiteral("sorami")}},
                      shortcuts->create_request_)) {
    return nullptr;
  }
  return shortcuts;
}

GlobalShortcuts::~GlobalShortcuts() {
  QDBusConnection::sessionBus().disconnect(dbus::kPortal, dbus::kPortalPath, kShortcuts,
                                           QStringLiteral("Activated"), this,
                                           SLOT(activated(QDBusMessage)));
  if (!session_.isEmpty()) {
    dbus::call(dbus::kPortal, session_, QStringLiteral("org.freedesktop.portal.Session"),
               QStringLiteral("Close"), {});
  }
}

bool GlobalShortcuts::ask(const QString& method, QList<QVariant> arguments, QVariantMap options,
                          QString& request) {
  // The counter gives each request its own token, "sorami_keys1" and then "sorami_keys2", and so
  // its own path, by which answered() tells the answers apart.
  const QString token = QStringLiteral("sorami_keys%1").arg(++made_);
  options.insert(QStringLiteral("handle_token"), token);
  arguments.append(options);
  request = dbus::portal_request_path(token);
  // Subscribed before the call is made, since the portal may answer at once and a response without
  // a listener would be lost.
  QDBusConnection::sessionBus().connect(dbus::kPortal, request, kRequest,
                                        QStringLiteral("Response"), this,
                                        SLOT(answered(QDBusMessage)));
  const QDBusMessage reply =
      dbus::call(dbus::kPortal, dbus::kPortalPath, kShortcuts, method, arguments);
  if (reply.type() != QDBusMessage::ErrorMessage) return true;
  std::fprintf(stderr, "Sorami: the desktop's global shortcuts: %s\n",
               reply.errorMessage().toUtf8().constData());
  request.clear();
  return false;
}

// Before the session exists the shortcuts wait in wanted_, where a second call replaces the first;
// answered() sends them once the handle arrives.
void GlobalShortcuts::bind(std::vector<Shortcut> shortcuts) {
  wanted_ = std::move(shortcuts);
  if (!session_.isEmpty()) send_bind();
}

// Needs a value in wanted_ and a session in session_; both callers make sure of that.
void GlobalShortcuts::send_bind() {
  QList<ShortcutEntry> entries;
  for (const Shortcut& shortcut : *wanted_) {
    entries.append(
        {QString::fromStdString(shortcut.id),
         {{QStringLiteral("description"), QString::fromStdString(shortcut.description)},
          {QStringLiteral("preferred_trigger"), QString::fromStdString(shortcut.trigger)}}});
  }
  wanted_.reset();
  // ask() appends the options map, which therefore arrives as the fourth argument.
  ask(QStringLiteral("BindShortcuts"),
      {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(entries), QString()}, {},
      bind_request_);
}

void GlobalShortcuts::answered(const QDBusMessage& response) {
  // A request is answered once, so its subscription ends with the first response.
  QDBusConnection::sessionBus().disconnect(dbus::kPortal, response.path(), kRequest,
                                           QStringLiteral("Response"), this,
                                           SLOT(answered(QDBusMessage)));
  const QList<QVariant> arguments = response.arguments();
  // Code 0 is success. A response without arguments counts as 2, a failure, so it can never pass
  // for a granted request.
  const std::uint32_t code = arguments.isEmpty() ? 2 : arguments.at(0).toUInt();
  // The nested map arrives still marshalled as a QDBusArgument, which qdbus_cast unpacks.
  const QVariantMap results =
      arguments.size() < 2 ? QVariantMap{} : qdbus_cast<QVariantMap>(arguments.at(1));
  if (response.path() == create_request_) {
    // Any failure leaves session_ empty, which keeps bind() from sending and activated() from
    // accepting presses.
    session_ = code == 0 ? results.value(QStringLiteral("session_handle")).toString() : QString();
    if (session_.isEmpty()) {
      std::fputs("Sorami: the desktop made no session for its global shortcuts.\n", stderr);
    } else if (wanted_) {
      send_bind();
    }
  } else if (response.path() == bind_request_ && code != 0) {
    std::fputs("Sorami: the desktop did not bind the draw-out keys as global shortcuts.\n", stderr);
  }
}

void GlobalShortcuts::activated(const QDBusMessage& signal) {
  const QList<QVariant> arguments = signal.arguments();
  // The signal is broadcast for every session, so the handle in its first argument must equal
  // ours; the second is the shortcut's id.
  if (arguments.size() < 2 || session_.isEmpty() ||
      arguments.at(0).value<QDBusObjectPath>().path() != session_) {
    return;
  }
  const std::lock_guard hold(words_mutex_);
  words_.push_back(arguments.at(1).toString().toStdString());
}

// Takes one press per call and never waits: nullopt means that the queue is empty now.
std::optional<std::string> GlobalShortcuts::take_word() {
  const std::lock_guard hold(words_mutex_);
  if (words_.empty()) return std::nullopt;
  std::string word = std::move(words_.front());
  words_.pop_front();
  return word;
}

}  // namespace sorami::qt
