// GNOME's remote desktop and KDE's global shortcuts through the desktop portal, against a
// portal of the test's own: the consent asked once and its restore token kept for the next
// start in a file only the user reads, the moves sent to the stream whose monitor holds them in
// that monitor's pixels, a refusal said and nothing kept, and the shortcuts bound with their
// preferred keys and read back at their press.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "fake_portal.h"
#include "platform/posix/private_file.h"
#include "platform/qt/global_shortcuts.h"
#include "platform/qt/remote_desktop.h"

namespace sorami {
namespace {

namespace fs = std::filesystem;
using test::FakePortal;

// The condition is tested before the clock and before any event is handled: one that already holds
// returns at once, and one that never does gives up after about three seconds.
bool wait_until(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Clears what an earlier run left, so no old token is found. Only the folder exists on return, not
// the file.
fs::path fresh_token_file(const char* name) {
  const auto folder = fs::path(::testing::TempDir()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder / "remote-desktop.token";
}

// For calls whose options come last, such as SelectDevices and SelectSources. The map arrives
// still marshalled, which is why it takes qdbus_cast; the argument list must not be empty.
QVariantMap options_of(const FakePortal::Call& call) {
  return qdbus_cast<QVariantMap>(call.arguments.constLast());
}

// Both starts share one portal and one token file. The first desktop is destroyed before the
// second is made, so the token can be seen to pass through the file.
TEST(PortalRemoteDesktop, AsksOnceThenStartsWithTheKeptToken) {
  FakePortal portal;
  const auto token_file = fresh_token_file("portal_token");
  std::string why_not;
  auto first = qt::RemoteDesktop::start_portal(token_file, why_not);
  ASSERT_TRUE(first) << why_not;
  const auto selected = portal.calls_of(QStringLiteral("SelectDevices"));
  ASSERT_EQ(selected.size(), 1u);
  const QVariantMap devices = options_of(selected[0]);
  EXPECT_EQ(devices.value(QStringLiteral("types")).toUInt(), 2u) << "the pointer";
  EXPECT_EQ(devices.value(QStringLiteral("persist_mode")).toUInt(), 2u) << "until revoked";
  EXPECT_FALSE(devices.contains(QStringLiteral("restore_token")));
  const auto sources = portal.calls_of(QStringLiteral("SelectSources"));
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(options_of(sources[0]).value(QStringLiteral("types")).toUInt(), 1u) << "monitors";
  EXPECT_EQ(posix::read_private_file(token_file), "token-1");
  // Nothing waits between this and the next check, so the Close must have reached the portal by
  // the time the destructor returns.
  first.reset();
  EXPECT_EQ(portal.calls_of(QStringLiteral("Close")).size(), 1u) << "the session is closed";

  auto second = qt::RemoteDesktop::start_portal(token_file, why_not);
  ASSERT_TRUE(second) << why_not;
  const auto again = portal.calls_of(QStringLiteral("SelectDevices"));
  // The portal's record keeps growing, so the second start's call is at index 1.
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(options_of(again[1]).value(QStringLiteral("restore_token")).toString(),
            QStringLiteral("token-1"));
  EXPECT_EQ(posix::read_private_file(token_file), "token-2") << "a token is spent once used";
}

TEST(PortalRemoteDesktop, MovesGoToTheStreamOfTheirMonitorInItsPixels) {
  FakePortal portal;
  std::string why_not;
  auto desktop = qt::RemoteDesktop::start_portal(fresh_token_file("portal_moves"), why_not);
  ASSERT_TRUE(desktop) << why_not;
  // Each case: a point of the layout, the stream it goes to and where in that monitor.
  struct MoveCase {
    int x, y;
    std::uint32_t node;
    double sx, sy;
  };
  // The right monitor begins at x 1280, so 1300 becomes 1300 - 1280 = 20 there. For 2500 the
  // difference is 1220, beyond its 800 pixels, so x is held at 799, and y 650 at 599.
  const MoveCase cases[] = {
      {100, 50, FakePortal::kLeftNode, 100, 50},
      {1300, 10, FakePortal::kRightNode, 20, 10},
      {1279, 719, FakePortal::kLeftNode, 1279, 719},
      {-5, 800, FakePortal::kLeftNode, 0, 719},  // off every monitor: the nearest, its edge
      {2500, 650, FakePortal::kRightNode, 799, 599},
  };
  for (const auto& c : cases) desktop->move(c.x, c.y);
  desktop->set_left_button(true);
  desktop->set_left_button(false);
  // The buttons are sent after the moves, so once both are recorded the moves are expected to be
  // there as well.
  ASSERT_TRUE(wait_until(
      [&] { return portal.calls_of(QStringLiteral("NotifyPointerButton")).size() == 2; }));
  const auto moves = portal.calls_of(QStringLiteral("NotifyPointerMotionAbsolute"));
  ASSERT_EQ(moves.size(), std::size(cases));
  const QString session = portal.last_session();
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const auto& arguments = moves[i].arguments;
    // Session, options, stream node, x and y, in that order.
    ASSERT_EQ(arguments.size(), 5);
    EXPECT_EQ(arguments[0].value<QDBusObjectPath>().path(), session);
    EXPECT_EQ(arguments[2].toUInt(), cases[i].node) << cases[i].x << "," << cases[i].y;
    // Exact comparison of doubles works here because the expected values are small whole numbers.
    EXPECT_EQ(arguments[3].toDouble(), cases[i].sx) << cases[i].x << "," << cases[i].y;
    EXPECT_EQ(arguments[4].toDouble(), cases[i].sy) << cases[i].x << "," << cases[i].y;
  }
  const auto buttons = portal.calls_of(QStringLiteral("NotifyPointerButton"));
  EXPECT_EQ(buttons[0].arguments[2].toInt(), 272) << "BTN_LEFT";
  // The state follows the button code: 1 for the press, 0 for the release.
  EXPECT_EQ(buttons[0].arguments[3].toUInt(), 1u);
  EXPECT_EQ(buttons[1].arguments[3].toUInt(), 0u);
}

TEST(PortalRemoteDesktop, ARefusalKeepsNothingAndSaysSo) {
  FakePortal portal;
  // Set before the start, because the portal reads it while it handles Start.
  portal.start_answer = 1;
  const auto token_file = fresh_token_file("portal_refused");
  std::string why_not;
  EXPECT_FALSE(qt::RemoteDesktop::start_portal(token_file, why_not));
  EXPECT_EQ(why_not, "the user did not allow the remote desktop");
  // The fake portal sends a restore token even with a refusal, so the missing file shows that the
  // answer's code was heeded.
  EXPECT_FALSE(fs::exists(token_file));
  // The session is made before Start is asked, so a refusal still leaves one to close.
  EXPECT_EQ(portal.calls_of(QStringLiteral("Close")).size(), 1u);
}

TEST(PortalGlobalShortcuts, BindsThePreferredKeysAndReadsTheirPresses) {
  FakePortal portal;
  auto shortcuts = qt::GlobalShortcuts::connect();
  ASSERT_TRUE(shortcuts);
  shortcuts->bind({{"chord 0", "Pause", "Sorami: draw-out key Pause"},
                   {"chord 2", "CTRL+Pause", "Sorami: draw-out key CTRL+Pause"}});
  // The bind call can return before the session exists, so the request is waited for while events
  // are handled.
  ASSERT_TRUE(wait_until([&] { return !portal.calls_of(QStringLiteral("BindShortcuts")).empty(); }))
      << "bound once the session is made";
  const auto bound = portal.calls_of(QStringLiteral("BindShortcuts"))[0].arguments;
  EXPECT_EQ(bound[0].value<QDBusObjectPath>().path(), portal.last_session());
  // The list of shortcuts has no registered type and arrives marshalled. It has to be read in its
  // exact layout, an array of structs each holding an id and a property map, with each begin
  // matched by its end.
  const auto entries = bound[1].value<QDBusArgument>();
  std::vector<std::pair<QString, QString>> asked;
  entries.beginArray();
  while (!entries.atEnd()) {
    QString id;
    QVariantMap properties;
    entries.beginStructure();
    entries >> id >> properties;
    entries.endStructure();
    asked.emplace_back(id, properties.value(QStringLiteral("preferred_trigger")).toString());
  }
  entries.endArray();
  const std::vector<std::pair<QString, QString>> wanted = {
      {QStringLiteral("chord 0"), QStringLiteral("Pause")},
      {QStringLiteral("chord 2"), QStringLiteral("CTRL+Pause")}};
  EXPECT_EQ(asked, wanted);

  EXPECT_FALSE(shortcuts->take_word());
  // Sent ahead of the real press: if sessions were not told apart, "chord 0" would be the first
  // word taken.
  portal.activate(QStringLiteral("/org/freedesktop/portal/desktop/session/other/x"),
                  QStringLiteral("chord 0"));
  portal.activate(portal.last_session(), QStringLiteral("chord 2"));
  std::optional<std::string> word;
  // Taking a word uses it up, so the condition keeps it in a variable outside; a second call would
  // find nothing, as the last check shows.
  ASSERT_TRUE(wait_until([&] { return (word = shortcuts->take_word()).has_value(); }));
  EXPECT_EQ(word, "chord 2") << "another session's shortcut is not ours";
  EXPECT_FALSE(shortcuts->take_word());
}

// No FakePortal is made here, and those of other tests give the service name up when destroyed, so
// nobody owns it on the bus.
TEST(PortalGlobalShortcuts, NoPortalNoShortcuts) {
  EXPECT_FALSE(qt::GlobalShortcuts::connect());
  EXPECT_FALSE(qt::RemoteDesktop::portal_offered());
}

}  // namespace
}  // namespace sorami
