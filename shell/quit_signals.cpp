/*
 * Turns SIGINT, SIGTERM and SIGHUP into a quit of the Qt event loop. The signal handler only
 * writes one byte into one end of a socket pair. A socket notifier on the other end reads that
 * byte inside the loop and calls quit.
 */
#include "shell/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace kv {

namespace {
int pipeEnds[2] = {-1, -1};

// Only async-signal-safe work here: the loop reads the byte and quits.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(pipeEnds[0], &byte, 1);
}
}  // namespace

void QuitOnTerminationSignals() {
  // A second call does nothing, and so does a failed socketpair; either way the signals are left
  // untouched.
  if (pipeEnds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0) return;
  auto* notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    char byte;
    [[maybe_unused]] ssize_t n = ::read(pipeEnds[1], &byte, 1);
    QCoreApplication::quit();
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // System calls that the signal interrupts are restarted rather than failing with EINTR.
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace kv
