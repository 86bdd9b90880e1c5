// The portal tests' entry: a private session bus of their own (a dbus-daemon that activates no
// service, so no real portal ever answers), and the application whose event loop the portal
// code turns while it waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr const char* kBusConfig = R"(<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The daemon's pid, with its address in DBUS_SESSION_BUS_ADDRESS; -1 when it did not start.
pid_t start_bus(const std::string& config) {
  int address[2];
  if (pipe(address) != 0) return -1;
  const pid_t daemon = fork();
  if (daemon == 0) {
    close(address[0]);
    // Quiet: it says at start that a container keeps it from raising its file limit.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    const std::string print = "--print-address=" + std::to_string(address[1]);
    execlp("dbus-daemon", "dbus-daemon", ("--config-file=" + config).c_str(), "--nofork",
           print.c_str(), nullptr);
    _exit(127);
  }
  close(address[1]);
  std::string text;
  char c = 0;
  while (read(address[0], &c, 1) == 1 && c != '\n') text += c;
  close(address[0]);
  if (text.empty()) return -1;
  setenv("DBUS_SESSION_BUS_ADDRESS", text.c_str(), 1);
  return daemon;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const std::string config = ::testing::TempDir() + "sorami-portal-bus.conf";
  std::ofstream(config) << kBusConfig;
  const pid_t bus = start_bus(config);
  if (bus < 0) {
    std::fputs("portal tests: dbus-daemon did not start\n", stderr);
    return 1;
  }
  int code = 0;
  {
    QCoreApplication application(argc, argv);
    code = RUN_ALL_TESTS();
  }
  kill(bus, SIGTERM);
  waitpid(bus, nullptr, 0);
  return code;
}
