// Readable forms of the records, for test failure messages.
#include "platform/fake/fake_records.h"

#include <ostream>

namespace sorami {

// Writes one event on one line, such as "{120 ms press 40,25}" for a press at x 40, y 25.
std::ostream& operator<<(std::ostream& out, const InjectedEvent& event) {
  const char* kind = event.kind == InjectedEvent::Kind::Move    ? "move"
                     : event.kind == InjectedEvent::Kind::Press ? "press"
                                                                : "release";
  return out << "{" << event.time_ms << " ms " << kind << " " << event.x << "," << event.y << "}";
}

std::ostream& operator<<(std::ostream& out, MenuMark mark) {
  switch (mark) {
    case MenuMark::Untouched:
      return out << "untouched";
    case MenuMark::Checked:
      return out << "checked";
    case MenuMark::Plain:
      return out << "plain";
  }
  // Reached only by a value outside the three enumerators: nothing is written, but the stream is
  // still returned so that chained output goes on.
  return out;
}

}  // namespace sorami
