// Platform's move_pointer and set_left_button: XTest's fake motion to absolute screen
// coordinates and fake button 1, each flushed at once so that the replay's pace is the pace
// at which the events reach the X server. Events go to whatever window lies under the pointer,
// like the synthetic mouse events of the design.
#pragma once

#include "platform/ground.h"
#include "platform/qt/x_connections.h"

namespace sorami::qt {

class InjectionX11 {
 public:
  explicit InjectionX11(XConnections& connections);

  // Whether the X server has the XTest extension; without it nothing is sent.
  bool available() const { return available_; }

  void move_pointer(Point position);
  void set_left_button(bool down);

 private:
  XConnections& connections_;
  bool available_ = false;
};

}  // namespace sorami::qt
