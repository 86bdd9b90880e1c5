// What the sanitizers are told to leave alone in this test, built into it so that it holds
// however the test is run.
//
// LeakSanitizer: Qt's session-bus connection keeps buffers that libdbus frees only at exit.
// ThreadSanitizer: Qt, Xlib/xcb and the libraries below them are not built with it, and their
// own threads (Qt's X event reader, its D-Bus thread) synchronise through futexes it cannot
// see. The backend hands nothing between threads through them (its queue is a std::mutex and
// an eventfd), so a race with one of their frames on its stacks is theirs.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so\n"
         "race:libQt6Gui.so\n"
         "race:libQt6Widgets.so\n"
         "race:libQt6DBus.so\n"
         "race:libQt6XcbQpa.so\n"
         "race:libxcb.so\n"
         "race:libX11.so\n"
         "race:libglib-2.0.so\n"
         "race:libfontconfig.so\n"
         "race:libdbus-1.so\n";
}
