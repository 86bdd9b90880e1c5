// The signalfd behind the orderly close.
#include "platform/qt/termination_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <utility>

namespace sorami::qt {
namespace {

// Every signal whose default ends the process and that can be caught, but those a fault of the
// program raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS): a dead client's
// XTest press stays down, so closing the terminal (SIGHUP) must close the window as a quit does.
sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int terminating :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGIO, SIGPROF,
        SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR, SIGSTKFLT}) {
    sigaddset(&set, terminating);
  }
  for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) sigaddset(&set, real_time);
  return set;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  const sigset_t set = termination_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

TerminationSignals::~TerminationSignals() {
  // The notifier goes first, so that it never watches a closed descriptor.
  notifier_.reset();
  if (fd_ >= 0) close(fd_);
}

void TerminationSignals::watch(std::function<void()> on_signal) {
  if (fd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                   [this, on_signal = std::move(on_signal)] {
                     signalfd_siginfo info{};
                     // Reads until the non-blocking descriptor is empty; two signals pending
                     // together give one callback.
                     while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                     }
                     on_signal();
                   });
}

}  // namespace sorami::qt
