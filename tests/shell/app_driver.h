// What the program's tests share: a working folder of the test's own (where the program looks
// for its files) and messages delivered as the backend delivers them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "platform/fake/fake_platform.h"
#include "shell/app.h"

namespace sorami {

class InFreshFolder {
 public:
  explicit InFreshFolder(const std::string& group) : previous_(std::filesystem::current_path()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process in the name: the same test may run at once from another build's suite.
    folder_ = std::filesystem::path(::testing::TempDir()) /
              (group + "_" + std::to_string(::getpid())) / info->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~InFreshFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_.parent_path(), ignored);
  }
  InFreshFolder(const InFreshFolder&) = delete;
  InFreshFolder& operator=(const InFreshFolder&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  void write(const std::filesystem::path& name, const std::string& bytes) const {
    std::filesystem::create_directories((folder_ / name).parent_path());
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

inline void send(FakePlatform& fake, MessageKind kind, int x = 0, int y = 0, int key = 0) {
  Message m;
  m.kind = kind;
  m.x = x;
  m.y = y;
  m.key = key;
  fake.deliver(m);
}

// Starts the program on the fake with the monitor polled by the test, runs the scenario as its
// event loop and closes the window; the program's exit code.
inline int run_app(FakePlatform& fake, std::unique_ptr<App>& app,
                   const std::function<void()>& scenario) {
  AppOptions options;
  options.monitor_thread = false;
  app = std::make_unique<App>(fake, std::move(options));
  fake.on_event_loop([&] {
    scenario();
    fake.destroy_main_window();
  });
  return app->run();
}

inline void command(FakePlatform& fake, int id) {
  Message m;
  m.kind = MessageKind::Command;
  m.command = id;
  fake.deliver(m);
}

}  // namespace sorami
