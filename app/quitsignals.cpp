// SPDX-License-Identifier: MIT
#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read in the event loop: a handler may do little
// more than write to a pipe.
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t asked = 0;

void onSignal(int signal)
{
    if (asked != 0) {
        // The second: at once, by the signal itself.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    asked = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
}

} // namespace

void quitOnSignals()
{
    if (pipeEnds[0] >= 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        while (read(pipeEnds[0], &byte, 1) > 0) {
        }
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : quitSignals)
        sigaction(signal, &action, nullptr);
}

int endAsAsked(int status)
{
    const int signal = asked;
    if (signal == 0)
        return status;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal; // only if the signal is blocked
}
