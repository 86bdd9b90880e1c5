// The running instance's mailbox: words handed over in order, one listener per socket, and a
// socket left behind by an instance that is gone replaced rather than refused.
#include "platform/posix/instance_channel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sorami {
namespace {

using posix::InstanceChannel;
using posix::SendOutcome;

// Sends words to a listening instance over real sockets in temporary folders. A test derives the
// socket path from a folder, opens a channel with listen(), sends words and draws them out with
// take_word(), which returns nothing when none waits. Sender and listener share one thread, which
// works because a word stays in the socket until it is taken. Folders are emptied first, since a
// socket left by an earlier run would change what listen() and send() find.
std::filesystem::path fresh_folder(const char* name) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Also checks that the error code is set exactly when the outcome is Failed. NoInstance is
// therefore an ordinary answer and leaves the code clear.
SendOutcome send(const std::filesystem::path& socket, std::string_view word) {
  std::error_code error;
  const SendOutcome outcome = posix::send_to_instance(socket, word, error);
  EXPECT_EQ(outcome == SendOutcome::Failed, static_cast<bool>(error)) << word;
  return outcome;
}

TEST(InstanceChannel, WordsArriveInOrderAndAnOverlongOneIsDroppedWhole) {
  const auto socket = *posix::instance_socket_path(fresh_folder("channel_words"));
  std::error_code error;
  const auto channel = InstanceChannel::listen(socket, error);
  ASSERT_TRUE(channel) << error.message();
  EXPECT_FALSE(channel->take_word()) << "nothing waits before anyone sent";

  // One character over the limit. The word of exactly kMaxInstanceWord below must still go
  // through, so the limit is inclusive.
  const std::string overlong(posix::kMaxInstanceWord + 1, 'x');
  EXPECT_EQ(send(socket, "drawout"), SendOutcome::Sent);
  EXPECT_EQ(send(socket, std::string(posix::kMaxInstanceWord, 'y')), SendOutcome::Sent);
  // The refusal happens at the sender. No part of the word reaches the channel, so "resume" comes
  // right after the longest allowed word.
  EXPECT_EQ(posix::send_to_instance(socket, overlong, error), SendOutcome::Failed);
  EXPECT_EQ(send(socket, "resume"), SendOutcome::Sent);
  EXPECT_EQ(channel->take_word(), "drawout");
  EXPECT_EQ(channel->take_word(), std::string(posix::kMaxInstanceWord, 'y'));
  EXPECT_EQ(channel->take_word(), "resume");
  EXPECT_FALSE(channel->take_word());
}

TEST(InstanceChannel, OneListenerPerSocketAndTheSocketGoesWithIt) {
  const auto socket = *posix::instance_socket_path(fresh_folder("channel_one"));
  EXPECT_EQ(send(socket, "drawout"), SendOutcome::NoInstance) << "no socket yet";
  std::error_code error;
  {
    // The inner block sets the channel's lifetime: its destruction must remove the socket file,
    // which is checked after the block.
    const auto first = InstanceChannel::listen(socket, error);
    ASSERT_TRUE(first) << error.message();
    EXPECT_EQ(std::filesystem::status(socket).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "only the user's own processes may write to it";
    // The refused attempt must leave the first listener's socket in place, as the send that
    // follows shows.
    const auto second = InstanceChannel::listen(socket, error);
    EXPECT_FALSE(second);
    EXPECT_EQ(error, std::errc::address_in_use);
    EXPECT_EQ(send(socket, "drawout"), SendOutcome::Sent) << "the first still listens";
    EXPECT_EQ(first->take_word(), "drawout");
  }
  EXPECT_FALSE(std::filesystem::exists(socket));
  EXPECT_EQ(send(socket, "drawout"), SendOutcome::NoInstance);
}

// A process that bound the socket and ended without removing it, as a crash leaves it.
TEST(InstanceChannel, ASocketLeftByAnInstanceThatIsGoneIsTakenOver) {
  const auto socket = *posix::instance_socket_path(fresh_folder("channel_stale"));
  // A separate process binds the path and exits, which closes the socket but leaves its file
  // behind. Double quotes surround the path because the shell argument already uses single ones.
  const std::string leave_socket =
      "python3 -c 'import socket; socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM).bind(\"" +
      socket.string() + "\")'";
  ASSERT_EQ(std::system(leave_socket.c_str()), 0);
  ASSERT_TRUE(std::filesystem::is_socket(socket));
  // The file exists but nothing is bound to it any more. That counts as no instance, just like a
  // missing file.
  EXPECT_EQ(send(socket, "drawout"), SendOutcome::NoInstance) << "no one answers there";

  std::error_code error;
  // Must replace the leftover file, as binding to a path that already exists fails.
  const auto channel = InstanceChannel::listen(socket, error);
  ASSERT_TRUE(channel) << error.message();
  EXPECT_EQ(send(socket, "same-place"), SendOutcome::Sent);
  EXPECT_EQ(channel->take_word(), "same-place");
}

TEST(InstanceChannel, NoRuntimeFolderOrOneTooDeepForASocketGivesNoPath) {
  EXPECT_FALSE(posix::instance_socket_path(std::nullopt));
  EXPECT_FALSE(posix::instance_socket_path(std::filesystem::path()));
  // The folder has 121 characters and "/sorami.sock" adds 12, giving 133, more than the 108 bytes
  // a Linux socket address has for its path.
  EXPECT_FALSE(posix::instance_socket_path("/" + std::string(120, 'd')));
  EXPECT_EQ(posix::instance_socket_path("/run/user/1000"), "/run/user/1000/sorami.sock");
}

}  // namespace
}  // namespace sorami
