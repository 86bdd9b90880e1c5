// The replay's hand on GNOME: a RemoteDesktop session of mutter's over D-Bus. Mutter moves the
// pointer absolutely only within a screen-cast stream, in that monitor's pixels, so the session
// records the monitors too and each move goes to the stream whose monitor holds the point.
// Two ways lead to such a session:
// - the desktop portal (org.freedesktop.portal.RemoteDesktop), for use on the desktop: the user
//   says yes once in its consent dialog, and the restore token it hands back, kept in the
//   settings folder, lets later starts skip the question;
// - mutter's own org.gnome.Mutter.RemoteDesktop, which asks nobody, where no dialog can be
//   answered (headless sessions: SORAMI_REMOTE_DESKTOP=mutter).
// Started on the GUI thread once the application exists; the moves and the button come from
// the monitor thread, sent without waiting for mutter's reply.
#pragma once

#include <QString>
#include <QVariant>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ground.h"
#include "platform/wayland/pointer_injector.h"

namespace sorami::qt {

class RemoteDesktop final : public wayland::PointerInjector {
 public:
  // Mutter's own interface; nullptr, with the reason in why_not, when mutter does not give one.
  static std::unique_ptr<RemoteDesktop> start_mutter(std::string& why_not);
  // The portal, with the restore token read from and written to token_file.
  static std::unique_ptr<RemoteDesktop> start_portal(const std::filesystem::path& token_file,
                                                     std::string& why_not);
  // Whether a desktop portal with a RemoteDesktop interface is on the session bus.
  static bool portal_offered();
  ~RemoteDesktop() override;
  RemoteDesktop(const RemoteDesktop&) = delete;
  RemoteDesktop& operator=(const RemoteDesktop&) = delete;

  void move(int x, int y) override;
  void set_left_button(bool down) override;

  // A monitor's stream: how a move names it, and the monitor's place in the layout.
  struct Stream {
    QVariant id;  // mutter: the stream's object path as a string; portal: its node number
    Rect area;
  };

 private:
  enum class Route { Mutter, Portal };
  RemoteDesktop(Route route, QString session, std::vector<Stream> streams);
  Route route_;
  QString session_;  // the session's object path
  std::vector<Stream> streams_;
};

}  // namespace sorami::qt
