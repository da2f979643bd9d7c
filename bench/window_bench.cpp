// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-window-bench: the real main window measured from outside.
//   relay [LINES]  a chat line from one raw client to another through a host window in a process of
//                  its own, lines 5 ms apart and back to back, beside a plain TCP echo process
// The window runs on the platform Qt picks (QT_QPA_PLATFORM=offscreen, or xcb under Xvfb).
// Everything talks on 127.0.0.1.
#include "../tests/net/netpeers.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace tavo;
using Clock = std::chrono::steady_clock;

// --- the processes measured ---------------------------------------------------------------------

// A host window with an open private server; tells its game port through `out`.
int RunHost(int argc, char** argv, int out) {
    // Runs in the forked child, which therefore creates its own QApplication; the parent has none.
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The folder, the user interface and the lookup are declared before the window, so they are
    // destroyed after it.
    test::CScriptedUserInterface ui;
    test::CFakeLookup lookup;
    CGameDlg window(ui, CSettings{}, dir.path());
    window.Parts().SetHostLookup(&lookup);
    window.show();
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    // The lines come faster than a person types; the flood guard would rightly refuse them.
    options.flood.chatIntervalMs = 0;
    if (!window.Parts().OpenServer(options))
        return 1;
    // The port option was 0, so the real port has to be asked for once the server is open.
    const quint16 port = window.Server()->GamePort();
    // Sent only after the server has opened, so its arrival also tells the parent that it can
    // connect. Both ends are on one machine, so the raw bytes need no byte order.
    if (write(out, &port, sizeof port) != sizeof port)
        return 1;
    close(out);
    return app.exec();
}

// A plain echo on the same event loop machinery the window uses.
int RunEcho(int argc, char** argv, int out) {
    QCoreApplication app(argc, argv);
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        // Returns bytes as they arrive, without regard to records; the measuring side counts bytes
        // until a whole record is back.
        QObject::connect(peer, &QTcpSocket::readyRead, [peer] { peer->write(peer->readAll()); });
    });
    const quint16 port = server.serverPort();
    if (write(out, &port, sizeof port) != sizeof port)
        return 1;
    close(out);
    return app.exec();
}

// Forks a child that runs the given function and waits until it reports its port. Returns -1 when
// the pipe, the fork or the report fails; port is then not to be used.
pid_t Spawn(int (*run)(int, char**, int), int argc, char** argv, quint16& port) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // _exit skips the exit handlers and the flushing of stdio buffers that the child inherited
        // from the parent.
        _exit(run(argc, argv, fds[1]));
    }
    // The parent must give up its own write end before it reads. Otherwise a child that ends
    // without reporting would leave the read waiting for ever instead of returning 0.
    close(fds[1]);
    const bool told = read(fds[0], &port, sizeof port) == sizeof port;
    close(fds[0]);
    return told ? pid : -1;
}

// --- raw clients with blocking sockets ----------------------------------------------------------

int Connect(quint16 port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return -1;
    // Without this, Nagle's algorithm could hold back a small record until earlier data is
    // acknowledged, and the delay would show up in the figures.
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A record that never comes ends the run instead of hanging it.
    const timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

// send may take only part of the bytes, so the rest is offered again until all are gone.
bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, 0);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Header and block go into one buffer, so that a record is normally handed over in a single send.
std::vector<std::uint8_t> Block(std::uint8_t kind, const std::string& text, const std::string& name) {
    const auto header = net::EncodeHeader({'M', {}});
    net::TextBlock block;
    block.kind = kind;
    block.text = text;
    block.SetName(name);
    const auto body = net::EncodeBlock(block);
    std::vector<std::uint8_t> bytes(header.size() + body.size());
    // The inner copy returns the position just behind the header, which is where the outer one
    // puts the body.
    std::copy(body.begin(), body.end(), std::copy(header.begin(), header.end(), bytes.begin()));
    return bytes;
}

// A seat's connection: reads until a record it waits for has come.
struct RawSeat {
    int fd = -1;
    net::CReassembler reassembler;
    std::vector<net::PacketHeader> headers;
    std::vector<net::TextBlock> blocks;

    // Makes one recv and feeds it to the reassembler. TCP keeps no record borders, so a read may
    // complete no record, one or several. False means a closed connection, an error or the 5 s
    // limit of Connect.
    bool ReadSome() {
        std::uint8_t buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        reassembler.Feed(
            std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)),
            [this](const net::PacketHeader& h) { headers.push_back(h); },
            [this](const net::TextBlock& b) { blocks.push_back(b); });
        return true;
    }
    // Tests the condition before reading, so records that came with an earlier read count without
    // another wait. The time limit applies to each read, not to the whole wait.
    template <typename Seen> bool Await(Seen seen) {
        while (!seen())
            if (!ReadSome())
                return false;
        return true;
    }
    // Takes the offered seat under the seat's default name.
    bool Join(quint16 port) {
        fd = Connect(port);
        if (fd < 0 || !Await([&] { return !headers.empty() && headers.back().type == 'J'; }))
            return false;
        // The seat number counts from 0 and the names from 1, so seat 0 joins as "Spieler1".
        const int seat = headers.back().word[0];
        if (!SendAll(fd, Block(20, "", "Spieler" + std::to_string(seat + 1))))
            return false;
        // Searches all headers, as others may have arrived in the same read after the 'W'.
        return Await([&] {
            return std::any_of(headers.begin(), headers.end(), [](auto& h) { return h.type == 'W'; });
        });
    }
    // Throws away what has arrived, without waiting, so that the unread data cannot pile up over a
    // long run. The bytes bypass the reassembler and may end within a record, so a drained seat
    // must not be used with Await again.
    void Drain() {
        std::uint8_t buffer[4096];
        while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
    }
};

// Sleeps to an absolute time, so the work between two lines does not add up to a drift. A time
// already past returns at once. This relies on steady_clock counting the same as CLOCK_MONOTONIC,
// as it does in the usual Linux libraries.
void SleepUntil(Clock::time_point at) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

struct Figures {
    double median, p99;
};

// Takes a copy because it sorts. The list must not be empty, or size() - 1 would wrap; MainRelay
// checks that. With 2000 values the median is element 999 and p99 element 1979, both rounded down.
Figures Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) {
        return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))];
    };
    return {at(0.5), at(0.99)};
}

// Lines from speaker to listener through the host; microseconds each.
std::vector<double> Relay(RawSeat& speaker, RawSeat& listener, int lines, std::chrono::microseconds gap) {
    std::vector<double> us;
    auto next = Clock::now();
    for (int n = 0; n < lines; ++n) {
        // Moves along a fixed grid instead of adding the gap to the end of the last line, so a
        // slow line does not shift those after it.
        next += gap;
        SleepUntil(next);
        // The number makes each text unique, so an earlier line cannot be taken for the current
        // one.
        const std::string text = "Zeile " + std::to_string(n) + " :) hallo";
        const auto start = Clock::now();
        if (!SendAll(speaker.fd, Block(0, text, "")))
            return {};
        if (!listener.Await([&] { return !listener.blocks.empty() && listener.blocks.back().text == text; }))
            return {};
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // The listener's lists are emptied after the clock has been read, so they do not grow with
        // the run and the cost is not measured.
        listener.blocks.clear();
        listener.headers.clear();
        speaker.Drain();
        if (gap.count() == 0)
            next = Clock::now();
    }
    return us;
}

std::vector<double> Echo(int fd, int lines, std::chrono::microseconds gap) {
    // As long as one chat record, so that relay and echo carry the same number of bytes.
    const std::vector<std::uint8_t> record(net::kHeaderSize + net::kBlockSize, 'x');
    std::vector<double> us;
    auto next = Clock::now();
    for (int n = 0; n < lines; ++n) {
        next += gap;
        SleepUntil(next);
        const auto start = Clock::now();
        if (!SendAll(fd, record))
            return {};
        // The echo may come back in pieces, so the time stops only when the whole length has
        // arrived.
        std::size_t got = 0;
        std::uint8_t buffer[1024];
        while (got < record.size()) {
            const ssize_t r = recv(fd, buffer, sizeof buffer, 0);
            if (r <= 0)
                return {};
            got += static_cast<std::size_t>(r);
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (gap.count() == 0)
            next = Clock::now();
    }
    return us;
}

int MainRelay(int argc, char** argv, int lines) {
    quint16 hostPort = 0, echoPort = 0;
    // Both children are forked before the parent opens any socket, so they inherit none.
    const pid_t host = Spawn(RunHost, argc, argv, hostPort);
    const pid_t echo = Spawn(RunEcho, argc, argv, echoPort);
    const auto stop = [&] {
        for (pid_t pid : {host, echo})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    };
    RawSeat speaker, listener;
    const int echoFd = echoPort ? Connect(echoPort) : -1;
    // The conditions run from left to right: nobody joins unless both processes report a port, and
    // the speaker is seated before the listener.
    if (host < 0 || echo < 0 || echoFd < 0 || !speaker.Join(hostPort) || !listener.Join(hostPort)) {
        std::fprintf(stderr, "could not start the host window or the echo\n");
        stop();
        return 1;
    }
    usleep(300000); // the admissions' repaints settle
    std::printf("%d lines of %zu bytes on 127.0.0.1, host window on platform %s\n", lines,
                net::kHeaderSize + net::kBlockSize, qgetenv("QT_QPA_PLATFORM").constData());
    int failed = 0;
    // Relay and echo are measured in turn at the same gap, so their ratio compares like with like.
    for (const auto gap : {std::chrono::microseconds(5000), std::chrono::microseconds(0)}) {
        const auto relay = Relay(speaker, listener, lines, gap);
        const auto round = Echo(echoFd, lines, gap);
        // Both functions return an empty list when a line fails; Summarise must not see one.
        if (relay.empty() || round.empty()) {
            std::fprintf(stderr, "a line got lost\n");
            failed = 1;
            break;
        }
        const Figures r = Summarise(relay);
        const Figures e = Summarise(round);
        std::printf("%s:\n", gap.count() ? "lines 5 ms apart" : "lines back to back");
        std::printf("  relay through the host window: median %8.1f us, p99 %8.1f us\n", r.median, r.p99);
        std::printf("  plain TCP echo:                median %8.1f us, p99 %8.1f us\n", e.median, e.p99);
        std::printf("  ratio relay / echo:            median %8.2f,    p99 %8.2f\n", r.median / e.median,
                    r.p99 / e.p99);
    }
    stop();
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    // A count below 1 or a text that is no number becomes 1 line; 0 is kept for a missing argument
    // and stands for the default of 2000.
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 0;
    if (mode == "relay")
        return MainRelay(argc, argv, count ? count : 2000);
    std::fprintf(stderr, "usage: tavo-window-bench relay [LINES]\n");
    return 2;
}
