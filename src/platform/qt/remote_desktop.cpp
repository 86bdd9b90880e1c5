/*
 * Moves the pointer and presses the left button through a remote desktop session on D-Bus, opened
 * either with mutter directly or with the desktop portal. Each start function runs an ordered
 * series of calls that opens a session, joins a screen cast to it and starts it; on failure it
 * returns null with the reason in why_not. The streams gained there pair the id the service
 * expects with a monitor's rectangle, from which move derives stream coordinates. Setup waits for
 * replies and signals, while moves and button changes are sent without waiting. The object owns
 * the session, and its destructor ends it.
 */
#include "platform/qt/remote_desktop.h"

#include <linux/input-event-codes.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/posix/private_file.h"
#include "platform/qt/dbus_calls.h"

namespace sorami::qt {
namespace {

const QString kMutterRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kMutterScreenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString kPortalRemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kPortalScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

// How long the user has to answer the consent dialog, and mutter to bring a stream up.
constexpr int kConsentMs = 120000;
// Also the limit for the portal requests made before Start; Start alone gets the long consent
// time.
constexpr int kStreamUpMs = 3000;

// The portal's device and source kinds, and how long the permission lasts: until revoked.
constexpr std::uint32_t kPointerDevice = 2;
constexpr std::uint32_t kMonitorSource = 1;
constexpr std::uint32_t kPersistUntilRevoked = 2;

// Also accepts a message that holds no error, such as the default one start_mutter uses when it
// skipped a call; that reads as "no answer".
std::string reason_of(const QDBusMessage& reply) {
  if (reply.type() == QDBusMessage::ErrorMessage) return reply.errorMessage().toStdString();
  return "no answer";
}

std::optional<QString> object_path(const QDBusMessage& reply) {
  const auto first = dbus::first_argument(reply);
  if (!first) return std::nullopt;
  return first->value<QDBusObjectPath>().path();
}

// An (ii) pair in a variant, as the streams' position and size come.
std::optional<std::pair<int, int>> pair_of(const QVariant& value) {
  // A property missing from the map arrives as an invalid QVariant and ends here, so callers can
  // look up a key without testing for it first.
  if (!value.canConvert<QDBusArgument>()) return std::nullopt;
  const auto argument = value.value<QDBusArgument>();
  int first = 0;
  int second = 0;
  argument.beginStructure();
  argument >> first >> second;
  argument.endStructure();
  return std::pair{first, second};
}

// A stream's monitor from its properties; fallback when they say nothing of it.
Rect area_of(const QVariantMap& properties, Rect fallback) {
  const auto position = pair_of(properties.value(QStringLiteral("position")));
  const auto size = pair_of(properties.value(QStringLiteral("size")));
  // The size decides: without a positive one the fallback stands, whatever the position says,
  // while a missing position just means 0,0. Right and bottom are exclusive: position (1920, 0)
  // with size (2560, 1440) gives {1920, 0, 4480, 1440}.
  if (!size || size->first <= 0 || size->second <= 0) return fallback;
  const int x = position ? position->first : 0;
  const int y = position ? position->second : 0;
  return {x, y, x + size->first, y + size->second};
}

// Mutter ----------------------------------------------------------------------------------------

QDBusMessage mutter(const QString& service, const QString& path, const QString& interface,
                    const QString& method, const QList<QVariant>& arguments = {}) {
  return dbus::call(service, path, interface, method, arguments);
}

// Portal ----------------------------------------------------------------------------------------

// A portal request, waited for: the call names a token, and the portal answers on the request
// object that the token makes.
class PortalRequests {
 public:
  // The code starts at 2, so an Answer that was never filled in, or whose call failed, already
  // reads as a failure to a caller that tests only the code.
  struct Answer {
    std::uint32_t code = 2;  // 0 yes, 1 the user said no, 2 anything else
    QVariantMap results;
    std::string failure;  // when the call itself failed
  };

  // Callers leave the options out of the arguments: they are appended last here, after the token
  // is added. Blocks until the Response signal comes or timeout_ms has passed.
  Answer ask(const QString& interface, const QString& method, QList<QVariant> arguments,
             QVariantMap options, int timeout_ms) {
    // The counter gives each request of this object its own token, sorami1, sorami2 and so on, and
    // so its own request path; a late Response to one cannot be taken for the answer to the next.
    const QString token = QStringLiteral("sorami%1").arg(++made_);
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    // The wait is set up before the call goes out, which the chosen token makes possible. Set up
    // after the reply, it could miss a Response sent in between and run into the timeout.
    dbus::SignalWait response(dbus::kPortal, dbus::portal_request_path(token),
                              QStringLiteral("org.freedesktop.portal.Request"),
                              QStringLiteral("Response"));
    Answer answer;
    const QDBusMessage reply =
        dbus::call(dbus::kPortal, dbus::kPortalPath, interface, method, arguments);
    if (reply.type() == QDBusMessage::ErrorMessage) {
      answer.failure = reason_of(reply);
      return answer;
    }
    const auto message = response.wait(timeout_ms);
    // A Response carries the code and the results; the size test keeps at(0) and at(1) below
    // within range.
    if (!message || message->arguments().size() < 2) {
      answer.failure = "the portal did not answer";
      return answer;
    }
    answer.code = message->arguments().at(0).toUInt();
    answer.results = qdbus_cast<QVariantMap>(message->arguments().at(1));
    return answer;
  }

 private:
  int made_ = 0;
};

// Reads an array of (node id, properties) structures. Extraction moves a cursor through the
// argument, so the fields must be read in this order and each begin matched by its end. A missing
// value gives an empty list, which start_portal treats as failure.
std::vector<RemoteDesktop::Stream> portal_streams(const QVariant& value) {
  std::vector<RemoteDesktop::Stream> streams;
  if (!value.canConvert<QDBusArgument>()) return streams;
  const auto argument = value.value<QDBusArgument>();
  argument.beginArray();
  while (!argument.atEnd()) {
    std::uint32_t node = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> node >> properties;
    argument.endStructure();
    // The node stays an unsigned 32-bit value inside the variant, the type the portal wants back
    // in move. A stream that tells no size gets an empty rectangle.
    streams.push_back({QVariant::fromValue(node), area_of(properties, {})});
  }
  argument.endArray();
  return streams;
}

}  // namespace

// Takes over a session that is already started. The streams must not be empty, since move
// dereferences the nearest one; start_mutter passes exactly one and start_portal refuses an empty
// list.
RemoteDesktop::RemoteDesktop(Route route, QString session, std::vector<Stream> streams)
    : route_(route), session_(std::move(session)), streams_(std::move(streams)) {}

// The remote desktop session comes first because the screen cast is tied to it by its SessionId,
// and the monitor is recorded before Start. Once the session exists, each failure path must send
// Stop before returning, as no object is there yet to do it.
std::unique_ptr<RemoteDesktop> RemoteDesktop::start_mutter(std::string& why_not) {
  const QDBusMessage created =
      mutter(kMutterRemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
             kMutterRemoteDesktop, QStringLiteral("CreateSession"));
  const auto session = object_path(created);
  if (!session) {
    why_not = "mutter's RemoteDesktop: " + reason_of(created);
    return nullptr;
  }
  const QString session_interface = kMutterRemoteDesktop + QStringLiteral(".Session");
  const auto id = dbus::property(kMutterRemoteDesktop, *session, session_interface,
                                 QStringLiteral("SessionId"));
  const auto cast_session =
      object_path(mutter(kMutterScreenCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
                         kMutterScreenCast, QStringLiteral("CreateSession"),
                         {QVariantMap{{QStringLiteral("remote-desktop-session-id"),
                                       id ? id->toString() : QString()}}}));
  // The primary monitor's stream ("" names it): mutter's own interface lists no monitors.
  const QDBusMessage recorded =
      cast_session
          ? mutter(kMutterScreenCast, *cast_session, kMutterScreenCast + QStringLiteral(".Session"),
                   QStringLiteral("RecordMonitor"), {QString(), QVariantMap{}})
          : QDBusMessage();
  // Without a cast session, recorded is an empty message and yields no path, so the one test of
  // stream covers both calls.
  const auto stream = object_path(recorded);
  if (!id || !stream) {
    why_not = "mutter's ScreenCast: " + reason_of(recorded);
    mutter(kMutterRemoteDesktop, *session, session_interface, QStringLiteral("Stop"));
    return nullptr;
  }
  // Mutter takes absolute moves only once the stream's PipeWire node is up.
  const QString stream_interface = kMutterScreenCast + QStringLiteral(".Stream");
  // Listening begins before Start, so that a signal sent while Start is still being answered is
  // not lost.
  dbus::SignalWait stream_up(kMutterScreenCast, *stream, stream_interface,
                             QStringLiteral("PipeWireStreamAdded"));
  const QDBusMessage started =
      mutter(kMutterRemoteDesktop, *session, session_interface, QStringLiteral("Start"));
  if (started.type() == QDBusMessage::ErrorMessage || !stream_up.wait(kStreamUpMs)) {
    why_not = "mutter's RemoteDesktop session did not start: " + reason_of(started);
    mutter(kMutterRemoteDesktop, *session, session_interface, QStringLiteral("Stop"));
    return nullptr;
  }
  // Not fatal when unreadable: the area is then empty and move passes its coordinates on
  // unshifted.
  const auto parameters =
      dbus::property(kMutterScreenCast, *stream, stream_interface, QStringLiteral("Parameters"));
  const Rect area = area_of(parameters ? qdbus_cast<QVariantMap>(*parameters) : QVariantMap{}, {});
  // Mutter names a stream by its object path, so the id is a string here, where the portal's is a
  // node number.
  return std::unique_ptr<RemoteDesktop>(
      new RemoteDesktop(Route::Mutter, *session, {{QVariant(*stream), area}}));
}

// A property that cannot be read counts as not offered, so this can be asked on a desktop without
// the portal.
bool RemoteDesktop::portal_offered() {
  const auto version = dbus::property(dbus::kPortal, dbus::kPortalPath, kPortalRemoteDesktop,
                                      QStringLiteral("version"));
  return version && version->toUInt() >= 1;
}

// Devices and sources are both chosen on the session before Start, the step that may show the
// consent dialog. After the session is made, a failure has to close it here.
std::unique_ptr<RemoteDesktop> RemoteDesktop::start_portal(const std::filesystem::path& token_file,
                                                           std::string& why_not) {
  PortalRequests requests;
  const auto created = requests.ask(
      kPortalRemoteDesktop, QStringLiteral("CreateSession"), {},
      {{QStringLiteral("session_handle_token"), QStringLiteral("sorami")}}, kStreamUpMs);
  const QString session = created.results.value(QStringLiteral("session_handle")).toString();
  if (created.code != 0 || session.isEmpty()) {
    why_not = "the RemoteDesktop portal made no session" +
              (created.failure.empty() ? std::string() : ": " + created.failure);
    return nullptr;
  }
  const QDBusObjectPath session_path(session);
  QVariantMap devices{{QStringLiteral("types"), kPointerDevice},
                      {QStringLiteral("persist_mode"), kPersistUntilRevoked}};
  // With a token from an earlier run the portal can restore the permission without asking; without
  // one the request goes out all the same and the user is asked.
  if (const auto token = posix::read_private_file(token_file)) {
    devices.insert(QStringLiteral("restore_token"), QString::fromStdString(*token));
  }
  const auto selected = requests.ask(kPortalRemoteDesktop, QStringLiteral("SelectDevices"),
                                     {QVariant::fromValue(session_path)}, devices, kStreamUpMs);
  // Several monitors may be granted, each as a stream of its own, which is why move has to choose
  // among them.
  const auto sources = requests.ask(
      kPortalScreenCast, QStringLiteral("SelectSources"), {QVariant::fromValue(session_path)},
      {{QStringLiteral("types"), kMonitorSource}, {QStringLiteral("multiple"), true}}, kStreamUpMs);
  // If either selection failed, Start is skipped and the default Answer, code 2 with no results,
  // leads into the failure branch below.
  const auto started =
      selected.code == 0 && sources.code == 0
          ? requests.ask(kPortalRemoteDesktop, QStringLiteral("Start"),
                         {QVariant::fromValue(session_path), QString()}, {}, kConsentMs)
          : PortalRequests::Answer{};
  std::vector<Stream> streams = portal_streams(started.results.value(QStringLiteral("streams")));
  // The granted devices are a bit mask: 3 & 2 is 2, so the pointer is included, while 1 & 2 is 0
  // and the session is refused. A missing entry reads as 0.
  const bool pointer =
      (started.results.value(QStringLiteral("devices")).toUInt() & kPointerDevice) != 0;
  if (started.code != 0 || !pointer || streams.empty()) {
    why_not = started.code == 1 ? "the user did not allow the remote desktop"
                                : "the RemoteDesktop portal gave no pointer and screen";
    dbus::call(dbus::kPortal, session, QStringLiteral("org.freedesktop.portal.Session"),
               QStringLiteral("Close"), {});
    return nullptr;
  }
  // A new token each time: the one used is spent.
  const QString token = started.results.value(QStringLiteral("restore_token")).toString();
  // A failed write costs only the stored permission; the session just started is used regardless.
  if (!token.isEmpty() && !posix::write_private_file(token_file, token.toStdString())) {
    std::fprintf(stderr, "Sorami: cannot keep the remote desktop's permission in %s.\n",
                 token_file.c_str());
  }
  return std::unique_ptr<RemoteDesktop>(
      new RemoteDesktop(Route::Portal, session, std::move(streams)));
}

RemoteDesktop::~RemoteDesktop() {
  if (route_ == Route::Mutter) {
    mutter(kMutterRemoteDesktop, session_, kMutterRemoteDesktop + QStringLiteral(".Session"),
           QStringLiteral("Stop"));
  } else {
    dbus::call(dbus::kPortal, session_, QStringLiteral("org.freedesktop.portal.Session"),
               QStringLiteral("Close"), {});
  }
}

// To the stream whose monitor holds the point, or the nearest one, in its own pixels.
void RemoteDesktop::move(int x, int y) {
  // Steps from the point to the monitor, across plus down, 0 when inside. The + 1 fits the
  // exclusive edges: with right at 1920, x = 1919 gives 0 and x = 1920 gives 1.
  const auto distance = [x, y](const Stream& s) {
    const int dx =
        x < s.area.left ? s.area.left - x : (x >= s.area.right ? x - s.area.right + 1 : 0);
    const int dy =
        y < s.area.top ? s.area.top - y : (y >= s.area.bottom ? y - s.area.bottom + 1 : 0);
    return dx + dy;
  };
  // On equal distances the earlier stream wins.
  const Stream& stream = *std::min_element(
      streams_.begin(), streams_.end(),
      [&](const Stream& a, const Stream& b) { return distance(a) < distance(b); });
  const Rect& area = stream.area;
  // Clamps onto the monitor, then makes the point relative to its corner: with an area of {1920,
  // 0, 3840, 1080}, (2000, 100) becomes (80, 100) and (5000, -20) becomes (1919, 0). An empty area
  // skips this, as clamp needs its low bound not above its high one. The results are doubles
  // because both D-Bus methods take them so.
  const double sx = area.width() > 0 ? std::clamp(x, area.left, area.right - 1) - area.left : x;
  const double sy = area.height() > 0 ? std::clamp(y, area.top, area.bottom - 1) - area.top : y;
  QDBusMessage message;
  if (route_ == Route::Mutter) {
    message = QDBusMessage::createMethodCall(kMutterRemoteDesktop, session_,
                                             kMutterRemoteDesktop + QStringLiteral(".Session"),
                                             QStringLiteral("NotifyPointerMotionAbsolute"));
    message.setArguments({stream.id, sx, sy});
  } else {
    message = QDBusMessage::createMethodCall(dbus::kPortal, dbus::kPortalPath, kPortalRemoteDesktop,
                                             QStringLiteral("NotifyPointerMotionAbsolute"));
    message.setArguments(
        {QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap{}, stream.id, sx, sy});
  }
  // send queues the message and returns without a reply, so a move costs no round trip and a
  // refusal by the service goes unnoticed here.
  QDBusConnection::sessionBus().send(message);
}

// The two services type the state differently, and D-Bus matches types strictly: mutter takes a
// boolean, the portal an unsigned 1 or 0. The button code is a signed 32-bit integer for both.
void RemoteDesktop::set_left_button(bool down) {
  QDBusMessage message;
  if (route_ == Route::Mutter) {
    message = QDBusMessage::createMethodCall(kMutterRemoteDesktop, session_,
                                             kMutterRemoteDesktop + QStringLiteral(".Session"),
                                             QStringLiteral("NotifyPointerButton"));
    message.setArguments({static_cast<std::int32_t>(BTN_LEFT), down});
  } else {
    message = QDBusMessage::createMethodCall(dbus::kPortal, dbus::kPortalPath, kPortalRemoteDesktop,
                                             QStringLiteral("NotifyPointerButton"));
    message.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap{},
                          static_cast<std::int32_t>(BTN_LEFT), down ? 1u : 0u});
  }
  QDBusConnection::sessionBus().send(message);
}

}  // namespace sorami::qt
