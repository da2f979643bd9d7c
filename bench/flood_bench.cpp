// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-flood-bench: one peer floods a game server for a while; the server's resident memory, how
// fast its info port answers and whether two honest clients still hear each other, all on 127.0.0.1.
// Usage: tavo-flood-bench [SECONDS] [KIND...]
// KIND: chat, shout, rename, bytes (random), junk (unknown headers, which nobody kicks); default all.
// Thrown out, the flooder comes back after FLOOD_PAUSE_MS (default 100; 0 makes a connection storm).
// It starts itself twice more: as the host ("host") and as the flooder ("flood KIND SECONDS PORT").
#include "../tests/net/netpeers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

using namespace tavo;
using namespace tavo::test;

// Finds a process's resident memory in kB through Linux's /proc. A line such as "VmRSS:   5120 kB"
// loses its six-character label, is trimmed and split at the space, which leaves 5120. The result
// is -1 when the file cannot be opened, as after the process has ended, or when it has no such
// line.
long RssKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs this process's event loop until done() holds or ms have passed. The condition is tested
// before any event is handled, so one that already holds returns at once; the time is tested after
// a round of events, so the wait can overrun slightly. Sockets and child processes make progress
// during the wait, which a plain sleep would not allow.
template <typename Done> bool SpinUntil(Done done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (clock.elapsed() > ms)
            return false;
    }
    return true;
}

// Puts an 'M' header and its encoded block into one array, so that a single write queues the whole
// message.
QByteArray Block(std::uint8_t kind, const std::string& text, const std::string& name) {
    net::TextBlock block;
    block.kind = kind;
    block.text = text;
    block.SetName(name);
    const auto header = net::EncodeHeader({'M', {}});
    const auto bytes = net::EncodeBlock(block);
    return QByteArray(reinterpret_cast<const char*>(header.data()), qsizetype(header.size())) +
           QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The host: a server with a window that records everything it is told.
int Host() {
    CCopy host;
    if (!host.OpenServer())
        return 1;
    // Drive splits this line at the spaces and reads fields 1 and 2, so the leading word and the
    // order of the ports must stay as they are.
    std::printf("ports %u %u\n", host.server->GamePort(), host.server->InfoPort());
    // Standard output is a pipe here and therefore buffered; without the flush the line would stay
    // in this process while exec() runs, and Drive would time out waiting for it.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The flooder: joins, then writes its kind as fast as the connection takes it, reads nothing, and
// joins again whenever it is thrown out.
int Flood(const QByteArray& kind, int seconds, quint16 port, int pauseMs) {
    QElapsedTimer clock;
    clock.start();
    // Lives outside the connection loop, so numbering goes on after a rejoin and successive names
    // differ; the remainder keeps the number to at most five digits.
    int renames = 0;
    // Builds 64 messages of the chosen kind for one write. Junk comes in runs of 4096 / 12 * 12 =
    // 4092 bytes, a whole multiple of 12, so one run does not shift the alignment of the next. A
    // kind that matches none of the names gets random bytes.
    const auto chunk = [&]() {
        QByteArray out;
        for (int n = 0; n < 64; ++n) {
            if (kind == "chat")
                out += Block(0, "Flut Flut Flut Flut Flut Flut Flut Flut", "");
            else if (kind == "rename")
                out += Block(5, "", "Flut" + std::to_string(++renames % 100000));
            else if (kind == "junk")
                out += QByteArray(4096 / 12 * 12, 'q'); // headers no peer handles: never kicked
            else if (kind == "shout") {
                const auto header = net::EncodeHeader({'G', {3}});
                out += QByteArray(reinterpret_cast<const char*>(header.data()), qsizetype(header.size()));
            } else {
                QByteArray noise(4096, '\0');
                // 1024 values of four bytes fill the 4096 bytes exactly; the two numbers must
                // change together.
                QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()), 1024);
                out += noise;
            }
        }
        return out;
    };
    long sent = 0;
    int joins = 0;
    bool first = true;
    while (clock.elapsed() < seconds * 1000) {
        // A persistent peer, not a connection storm: it comes back ten times a second.
        if (!std::exchange(first, false))
            QThread::msleep(std::uint64_t(pauseMs));
        // A new socket for each attempt: leaving the pass by any path destroys it, which closes
        // the connection and drops whatever was still queued.
        QTcpSocket socket;
        // After the offer nothing is read any more, so this bounds what Qt stores of the server's
        // messages.
        socket.setReadBufferSize(1024);
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(1000))
            continue;
        // Counts established connections, including those that then bring no usable seat offer.
        ++joins;
        // The seat offer names the default name to join under.
        if (!socket.waitForReadyRead(2000) || socket.bytesAvailable() < qint64(net::kHeaderSize))
            continue;
        const QByteArray offer = socket.read(qint64(net::kHeaderSize));
        const auto header = net::DecodeHeader(std::span<const std::uint8_t, net::kHeaderSize>(
            reinterpret_cast<const std::uint8_t*>(offer.constData()), net::kHeaderSize));
        // The seat number indexes kDefaultPlayerName below, so it has to be checked first.
        if (header.type != 'J' || !net::IsSeat(header.word[0]))
            continue;
        socket.write(Block(20, "", kDefaultPlayerName[header.word[0]]));
        while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < seconds * 1000) {
            // Holds back while 256 KiB or more are waiting, which bounds the flooder's own memory.
            // A chunk of random bytes is 64 * 4096 = 262144 bytes, so the queue stays below 512
            // KiB.
            if (socket.bytesToWrite() < 256 * 1024) {
                const QByteArray out = chunk();
                socket.write(out);
                // Counts bytes handed to the socket; those still queued when the connection ends
                // are included.
                sent += out.size();
            }
            // No event loop runs in the flooder, so this call does the sending and lets the socket
            // notice that it was closed. The short limit brings the loop back to check the time.
            socket.waitForBytesWritten(5);
        }
    }
    std::printf("flooder: %ld bytes in %d connections\n", sent, joins);
    return 0;
}

// Answer times of the probes that succeeded, and the number that got nothing in time; the latter
// do not enter the percentiles.
struct Probe {
    std::vector<qint64> ms;
    int failed = 0;
};

// Connects to the info port and times the first byte of its answer.
void ProbeInfo(quint16 port, Probe& probe) {
    // The clock starts before connecting, so the time includes the TCP handshake. Waiting through
    // SpinUntil keeps the honest clients served in the meantime.
    QTcpSocket socket;
    QElapsedTimer clock;
    clock.start();
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool answered = SpinUntil([&] { return socket.bytesAvailable() > 0; }, 2000);
    if (answered)
        probe.ms.push_back(clock.elapsed());
    else
        ++probe.failed;
}

// Measures each kind against a newly started host process, so memory left by one flood does not
// count in the next. Host and flooder are processes of their own, which keeps the flooder's
// buffers out of the host's figure. An early return destroys the QProcess objects, and that kills
// their children.
int Drive(int seconds, int pauseMs, const QStringList& kinds) {
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("%-7s %10s %10s %10s %9s %9s %9s %11s\n", "kind", "RSS before", "RSS most", "RSS after",
                "info p50", "info p99", "info max", "honest");
    for (const QString& kind : kinds) {
        QProcess host;
        host.start(self, {"host"});
        if (!host.waitForStarted() || !SpinUntil([&] { return host.canReadLine(); }))
            return 1;
        const QList<QByteArray> ports = host.readLine().trimmed().split(' ');
        const auto gamePort = quint16(ports.value(1).toUInt());
        const auto infoPort = quint16(ports.value(2).toUInt());

        // The clients connect one after the other, because the count of heard lines further down
        // expects the first of them to speak as Spieler2.
        std::array<CCopy, 2> honest;
        for (CCopy& copy : honest) {
            copy.client = std::make_unique<net::CGameClient>(copy.game, copy, copy.roster);
            copy.client->ConnectTo(QHostAddress::LocalHost, gamePort);
            if (!SpinUntil([&] { return copy.client->GetState() == net::CGameClient::State::Connected; }))
                return 1;
        }
        // A condition that is always false turns SpinUntil into a timed wait with events running;
        // here it lets the joins settle before the baseline is read.
        SpinUntil([] { return false; }, 500);
        const long before = RssKb(host.processId());

        QProcess flooder;
        flooder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        flooder.start(self, {"flood", kind, QString::number(seconds), QString::number(gamePort),
                             QString::number(pauseMs)});
        flooder.waitForStarted();

        Probe probe;
        long most = before;
        int said = 0, heard = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 nextProbe = 0, nextLine = 0;
        while (flooder.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (clock.elapsed() >= nextProbe) {
                // Due times advance by fixed steps. If the probe due at 0 takes 900 ms, those due
                // at 200, 400, 600 and 800 follow on successive passes until the schedule has
                // caught up.
                nextProbe += 200;
                ProbeInfo(infoPort, probe);
                most = std::max(most, RssKb(host.processId()));
            }
            if (clock.elapsed() >= nextLine) {
                nextLine += 500;
                honest[0].client->Send(net::msg::Say{"ehrlich " + std::to_string(++said)});
            }
        }
        // Gives lines still under way time to arrive before they are counted, and the host time to
        // settle before its last memory reading.
        SpinUntil([] { return false; }, 2000);
        // rfind with position 0 can match only at the start, so this counts the first client's own
        // lines and not the flooder's.
        for (const Run& run : honest[1].chat)
            heard += run.text.rfind("(Spieler2) ehrlich ", 0) == 0;
        const long after = RssKb(host.processId());
        std::sort(probe.ms.begin(), probe.ms.end());
        // Takes the sorted value at index q * (n - 1), rounded down: of 11 times, 0.5 picks index
        // 5, 0.99 index 9 and 1.0 the last. With no answers it yields -1.
        const auto at = [&](double q) {
            return probe.ms.empty() ? -1 : probe.ms[std::size_t(q * double(probe.ms.size() - 1))];
        };
        std::printf("%-7s %7ld kB %7ld kB %7ld kB %6lld ms %6lld ms %6lld ms %5d/%-5d%s\n", qPrintable(kind),
                    before, most, after, static_cast<long long>(at(0.5)), static_cast<long long>(at(0.99)),
                    static_cast<long long>(at(1.0)), heard, said, probe.failed ? " (info port missed)" : "");
        std::printf("%s", flooder.readAllStandardOutput().constData());
        std::fflush(stdout);
        // The host sits in its event loop without an end of its own, so it has to be killed;
        // waiting then reaps it before the next kind starts.
        host.kill();
        host.waitForFinished();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == "host")
        return Host();
    if (args.value(0) == "flood")
        return Flood(args.value(1).toLatin1(), args.value(2).toInt(), quint16(args.value(3).toUInt()),
                     args.value(4).toInt());
    // The first argument is read as the seconds; text that is no number converts to 0 and is
    // raised to 1.
    const int seconds = args.isEmpty() ? 60 : std::max(1, args.value(0).toInt());
    // Asks whether the variable is set, because 0 is a meaningful pause and must not fall back to
    // 100.
    const int pauseMs =
        qEnvironmentVariableIsSet("FLOOD_PAUSE_MS") ? qEnvironmentVariableIntValue("FLOOD_PAUSE_MS") : 100;
    QStringList kinds = args.mid(1);
    if (kinds.isEmpty())
        kinds = {"chat", "shout", "rename", "bytes", "junk"};
    return Drive(seconds, pauseMs, kinds);
}
