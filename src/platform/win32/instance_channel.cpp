#include "platform/win32/instance_channel.h"

// After windows.h, whose types it uses.
#include <sddl.h>

#include <system_error>
#include <vector>

#include "platform/win32/wide_text.h"

namespace sorami::win32 {
namespace {

// A client that connects and says nothing holds the one pipe no longer than this.
constexpr std::uint64_t kSilentClientMs = 1000;
// How long a sender waits while another sender is being served.
constexpr DWORD kBusyWaitMs = 2000;

std::string reason_of(DWORD error) {
  return std::error_code(static_cast<int>(error), std::system_category()).message() + " (error " +
         std::to_string(error) + ")";
}

// The user's SID as text ("S-1-5-21-..."); empty when the token cannot be read.
std::wstring user_sid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<std::byte> buffer(size);
  std::wstring text;
  LPWSTR sid = nullptr;
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
    text = sid;
    LocalFree(sid);
  }
  CloseHandle(token);
  return text;
}

// Pipes are one namespace for the whole machine: the user and the session in the name keep
// each user's instance and each session's apart.
std::wstring pipe_name(const std::wstring& sid) {
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  return L"\\\\.\\pipe\\Sorami-" + sid + L"-" + std::to_wstring(session);
}

}  // namespace

std::optional<std::string> send_to_instance(std::string_view word) {
  if (word.size() > kMaxInstanceWord) return "the word is too long";
  const std::wstring sid = user_sid();
  if (sid.empty()) return "the user's account cannot be read: " + reason_of(GetLastError());
  const std::wstring name = pipe_name(sid);
  HANDLE pipe = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 3 && pipe == INVALID_HANDLE_VALUE; ++attempt) {
    pipe = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return "no Sorami is running in this session";
    if (error != ERROR_PIPE_BUSY) return utf8_of(name) + ": " + reason_of(error);
    WaitNamedPipeW(name.c_str(), kBusyWaitMs);
  }
  if (pipe == INVALID_HANDLE_VALUE) return "the running Sorami is busy: try again";
  DWORD written = 0;
  const bool sent =
      WriteFile(pipe, word.data(), static_cast<DWORD>(word.size()), &written, nullptr) != 0 &&
      written == word.size();
  const DWORD error = GetLastError();
  CloseHandle(pipe);
  if (!sent) return utf8_of(name) + ": " + reason_of(error);
  return std::nullopt;
}

std::unique_ptr<InstanceChannel> InstanceChannel::listen(std::string& reason) {
  const std::wstring sid = user_sid();
  if (sid.empty()) {
    reason = "the user's account cannot be read: " + reason_of(GetLastError());
    return nullptr;
  }
  // Full access for the user alone, nothing inherited: no other account may connect.
  const std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    reason = "no security descriptor: " + reason_of(GetLastError());
    return nullptr;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const std::wstring name = pipe_name(sid);
  HANDLE pipe = CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
      static_cast<DWORD>(kMaxInstanceWord + 1), 0, &attributes);
  const DWORD error = GetLastError();
  LocalFree(descriptor);
  if (pipe == INVALID_HANDLE_VALUE) {
    reason = utf8_of(name) + ": " +
             (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY
                  ? std::string("held by another Sorami")
                  : reason_of(error));
    return nullptr;
  }
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!event) {
    reason = reason_of(GetLastError());
    CloseHandle(pipe);
    return nullptr;
  }
  std::unique_ptr<InstanceChannel> channel(new InstanceChannel(pipe, event));
  channel->accept_next();
  return channel;
}

InstanceChannel::~InstanceChannel() {
  cancel_pending();
  CloseHandle(pipe_);
  CloseHandle(event_);
}

void InstanceChannel::cancel_pending() {
  if (state_ == State::Idle) return;
  DWORD transferred = 0;
  CancelIoEx(pipe_, &overlapped_);
  GetOverlappedResult(pipe_, &overlapped_, &transferred, TRUE);
  state_ = State::Idle;
}

void InstanceChannel::accept_next() {
  cancel_pending();
  DisconnectNamedPipe(pipe_);
  overlapped_ = {};
  overlapped_.hEvent = event_;
  ResetEvent(event_);
  if (ConnectNamedPipe(pipe_, &overlapped_)) {
    start_read();
    return;
  }
  switch (GetLastError()) {
    case ERROR_IO_PENDING:
      state_ = State::Connecting;
      break;
    case ERROR_PIPE_CONNECTED:  // the client came between the two calls
      start_read();
      break;
    default:
      state_ = State::Idle;  // tried again at the next take
      break;
  }
}

void InstanceChannel::start_read() {
  connected_at_ms_ = GetTickCount64();
  overlapped_ = {};
  overlapped_.hEvent = event_;
  ResetEvent(event_);
  const bool read = ReadFile(pipe_, buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr,
                             &overlapped_) != 0;
  const DWORD error = read ? ERROR_SUCCESS : GetLastError();
  // Done at once, pending, or a word too long for the buffer: each ends in GetOverlappedResult.
  state_ =
      read || error == ERROR_IO_PENDING || error == ERROR_MORE_DATA ? State::Reading : State::Idle;
}

std::optional<std::string> InstanceChannel::take_word() {
  // Each round serves one client at most, so a stream of them cannot hold the monitor here.
  for (int round = 0; round < 4; ++round) {
    if (state_ == State::Idle) {
      accept_next();
      if (state_ == State::Idle) return std::nullopt;
    }
    DWORD transferred = 0;
    const bool done = GetOverlappedResult(pipe_, &overlapped_, &transferred, FALSE) != 0;
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    if (error == ERROR_IO_INCOMPLETE) {
      if (state_ == State::Reading && GetTickCount64() - connected_at_ms_ > kSilentClientMs) {
        accept_next();
      }
      return std::nullopt;
    }
    if (state_ == State::Connecting) {
      if (done) {
        start_read();
      } else {
        state_ = State::Idle;
      }
      continue;
    }
    // A whole word, or a client that left or said too much: either way the next one's turn.
    std::optional<std::string> word;
    if (done && transferred <= kMaxInstanceWord) word.emplace(buffer_.data(), transferred);
    state_ = State::Idle;
    accept_next();
    if (word) return word;
  }
  return std::nullopt;
}

}  // namespace sorami::win32
