// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Servers on the local network without a daemon: names and addresses, Avahi's poll table on Qt's
// loop, and the window announcing its server while it is open.
#include "../net/netpeers.h"
#include "lan/avahipoll.h"
#include "lan/lan.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <avahi-common/timeval.h>

#include <sys/socket.h>
#include <unistd.h>

using namespace tavo;
using namespace tavo::test;

namespace {

// Records what the window asks of the local network.
class CRecordingAnnouncer : public lan::IAnnouncer {
public:
    // Kept in order of arrival, so a test can check both that nothing was announced and what
    // exactly was.
    std::vector<lan::Announcement> announced;
    int withdrawn = 0;
    void Announce(const lan::Announcement& what) override { announced.push_back(what); }
    void Withdraw() override { ++withdrawn; }
};

} // namespace

class TestLan : public QObject {
    Q_OBJECT
private slots:
    void splitAddress_data();
    void splitAddress();
    void connectAddressNamesOnlyAnotherPort();
    void serverNameFitsALabel();
    void announceInterface();
    void pollWatchesAndTimeouts();
    void pollWatchFreedInItsOwnCallback();
    void windowAnnouncesWhileItsServerIsOpen();
};

// A port is split off only if it is a plain number from 1 to 65535 behind a single colon with a
// host before it. Otherwise the whole text stays the host.
void TestLan::splitAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port"); // 0: none
    QTest::newRow("name") << "spielhaus"
                          << "spielhaus" << 0;
    QTest::newRow("dotted") << "192.0.2.7"
                            << "192.0.2.7" << 0;
    QTest::newRow("dotted with port") << "192.0.2.7:51300"
                                      << "192.0.2.7" << 51300;
    QTest::newRow("name with port") << "spielhaus:6000"
                                    << "spielhaus" << 6000;
    // Port 0 looks like "none" in the last column. The host column tells them apart, because the
    // text must come back uncut.
    QTest::newRow("port 0") << "spielhaus:0"
                            << "spielhaus:0" << 0;
    QTest::newRow("port too big") << "spielhaus:65536"
                                  << "spielhaus:65536" << 0;
    QTest::newRow("not a number") << "spielhaus:abc"
                                  << "spielhaus:abc" << 0;
    // Many number parsers accept a leading plus, so this row demands that only digits count as a
    // port.
    QTest::newRow("sign") << "spielhaus:+80"
                          << "spielhaus:+80" << 0;
    QTest::newRow("no host") << ":51286"
                             << ":51286" << 0;
    // Cutting at the last colon would give the host "fe80:" and port 1.
    QTest::newRow("IPv6 stays whole") << "fe80::1"
                                      << "fe80::1" << 0;
}

void TestLan::splitAddress() {
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(int, port);
    const lan::HostAndPort split = lan::SplitAddress(address);
    QCOMPARE(split.host, host);
    QCOMPARE(split.port.value_or(0), port);
}

void TestLan::connectAddressNamesOnlyAnotherPort() {
    // 51286 is the game port an address without a port stands for, so it is left out of the text.
    // The last number, the info port, never shows up in it.
    lan::FoundServer server{"Keller", "169.254.51.1", 51286, 50774};
    QCOMPARE(lan::ConnectAddress(server), QString("169.254.51.1"));
    server.gamePort = 51300;
    QCOMPARE(lan::ConnectAddress(server), QString("169.254.51.1:51300"));
    // What the dialog shows, the attempt reads back.
    QCOMPARE(lan::SplitAddress(lan::ConnectAddress(server)).port.value_or(0), 51300);
}

void TestLan::serverNameFitsALabel() {
    QCOMPARE(lan::ServerName("Wohnzimmer"), QString("Wohnzimmer"));
    QVERIFY(!lan::ServerName({}).isEmpty()); // the machine's name
    // 40 umlauts are 80 bytes: cut to whole characters within 63.
    const QString name = lan::ServerName(QString(40, QChar(0xFC)));
    // Each ü takes two bytes in UTF-8, so 31 of them make 62 bytes and a 32nd would exceed 63.
    QCOMPARE(name, QString(31, QChar(0xFC)));
    QVERIFY(name.toUtf8().size() <= lan::kMaxNameBytes);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB2").repeated(20); // 4 bytes each
    // 15 of these make 60 bytes and a 16th would need 64. Each is two units in a QString, so a cut
    // between units would leave half a character.
    QCOMPARE(lan::ServerName(emoji), QString::fromUtf8("\xF0\x9F\x8E\xB2").repeated(15));
}

void TestLan::announceInterface() {
    // -1 is Avahi's value for all interfaces. An empty result, as in the next two cases, means
    // there is nothing to announce on.
    QCOMPARE(lan::AnnounceInterface(QHostAddress(QHostAddress::AnyIPv4)), std::optional<int>(-1));
    QCOMPARE(lan::AnnounceInterface(QHostAddress::LocalHost), std::optional<int>());
    QCOMPARE(lan::AnnounceInterface(QHostAddress("192.0.2.254")), std::optional<int>()); // nobody's
}

namespace {

// Avahi's callbacks are plain C functions and can't capture, so they reach their counters and the
// function table through a pointer to this record.
struct PollRecord {
    int reads = 0;
    int timeouts = 0;
    AvahiWatchEvent seen = static_cast<AvahiWatchEvent>(0);
    const AvahiPoll* api = nullptr;
    AvahiWatch* watch = nullptr;
    bool freeInCallback = false;
};

} // namespace

void TestLan::pollWatchesAndTimeouts() {
    lan::CAvahiPoll poll;
    const AvahiPoll* api = poll.Api();
    int fds[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    PollRecord record;
    record.api = api;
    AvahiWatch* watch = api->watch_new(
        api, fds[0], AVAHI_WATCH_IN,
        [](AvahiWatch* w, int fd, AvahiWatchEvent event, void* data) {
            auto* r = static_cast<PollRecord*>(data);
            ++r->reads;
            r->seen = r->api->watch_get_events(w);
            QCOMPARE(event, AVAHI_WATCH_IN);
            char byte;
            // Taking the byte out ends the readable state. Left in the socket, it would trigger
            // the watch again on every pass of the loop.
            QCOMPARE(::read(fd, &byte, 1), ssize_t(1));
        },
        &record);
    QCOMPARE(::write(fds[1], "x", 1), ssize_t(1));
    QTRY_COMPARE_WITH_TIMEOUT(record.reads, 1, 5000);
    QCOMPARE(record.seen, AVAHI_WATCH_IN);
    QCOMPARE(api->watch_get_events(watch), static_cast<AvahiWatchEvent>(0)); // only inside the callback

    // A watch asked for nothing is not called.
    api->watch_update(watch, static_cast<AvahiWatchEvent>(0));
    // This byte stays unread on purpose. The timeout 50 ms later proves that the loop ran with
    // data waiting and the watch still kept silent.
    QCOMPARE(::write(fds[1], "y", 1), ssize_t(1));
    struct timeval soon;
    avahi_elapse_time(&soon, 50, 0);
    AvahiTimeout* timeout = api->timeout_new(
        api, &soon, [](AvahiTimeout*, void* data) { ++static_cast<PollRecord*>(data)->timeouts; }, &record);
    QTRY_COMPARE_WITH_TIMEOUT(record.timeouts, 1, 5000);
    QCOMPARE(record.reads, 1);
    api->watch_update(watch, AVAHI_WATCH_IN);
    // The waiting byte is reported as soon as the watch is switched on again, with no new write.
    QTRY_COMPARE_WITH_TIMEOUT(record.reads, 2, 5000);

    // A timeout runs once, again when updated, never when updated to none.
    avahi_elapse_time(&soon, 0, 0);
    api->timeout_update(timeout, &soon);
    QTRY_COMPARE_WITH_TIMEOUT(record.timeouts, 2, 5000);
    api->timeout_update(timeout, nullptr);
    avahi_elapse_time(&soon, 30, 0);
    // The marker adds 10 so that it can be told from the first timeout: 2 + 10 is 12, and a run of
    // the timeout that was switched off would add one more.
    AvahiTimeout* marker = api->timeout_new(
        api, &soon, [](AvahiTimeout*, void* data) { static_cast<PollRecord*>(data)->timeouts += 10; },
        &record);
    QTRY_COMPARE_WITH_TIMEOUT(record.timeouts, 12, 5000);
    api->timeout_free(marker);
    api->timeout_free(timeout);
    // The watch goes before its descriptor is closed, so the loop never listens on a closed one,
    // and all three go while poll still exists.
    api->watch_free(watch);
    ::close(fds[0]);
    ::close(fds[1]);
}

// The library frees a watch or timeout from inside its own callback, as a D-Bus connection that
// closes does.
void TestLan::pollWatchFreedInItsOwnCallback() {
    lan::CAvahiPoll poll;
    const AvahiPoll* api = poll.Api();
    int fds[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    PollRecord record;
    record.api = api;
    record.watch = api->watch_new(
        api, fds[0], AVAHI_WATCH_IN,
        [](AvahiWatch* w, int, AvahiWatchEvent, void* data) {
            auto* r = static_cast<PollRecord*>(data);
            ++r->reads;
            r->api->watch_free(w);
        },
        &record);
    struct timeval now;
    avahi_elapse_time(&now, 0, 0);
    // The returned pointer is not kept, because the callback frees the timeout itself.
    api->timeout_new(
        api, &now,
        [](AvahiTimeout* t, void* data) {
            auto* r = static_cast<PollRecord*>(data);
            ++r->timeouts;
            r->api->timeout_free(t);
        },
        &record);
    // The callback never reads, so a watch that survived its own freeing would be called again on
    // each pass.
    QCOMPARE(::write(fds[1], "xy", 2), ssize_t(2)); // still readable after the first call
    QTRY_VERIFY_WITH_TIMEOUT(record.reads == 1 && record.timeouts == 1, 5000);
    // A second watch sees the bytes still there: the loop went on, and the freed watch stayed silent.
    int sentinel = 0;
    AvahiWatch* second = api->watch_new(
        api, fds[0], AVAHI_WATCH_IN,
        [](AvahiWatch*, int, AvahiWatchEvent, void* data) { ++*static_cast<int*>(data); }, &sentinel);
    // Two calls of the second watch mean that the loop has found the socket readable more than
    // once since then, which gives the freed one its chance to show up.
    QTRY_VERIFY_WITH_TIMEOUT(sentinel >= 2, 5000);
    QCOMPARE(record.reads, 1);
    QCOMPARE(record.timeouts, 1);
    api->watch_free(second);
    ::close(fds[0]);
    ::close(fds[1]);
}

void TestLan::windowAnnouncesWhileItsServerIsOpen() {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CFakeLookup lookup;
    CRecordingAnnouncer announcer;
    CGameDlg window(ui, CSettings{}, dir.path());
    window.Parts().SetHostLookup(&lookup);
    window.Parts().SetLan(&announcer, nullptr);

    // On loopback nobody else could join: nothing is announced.
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    // Port 0 lets the system choose free ports. The announcement must therefore carry the ports
    // the server really got, which is why they are compared with window.Server() below.
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(window.Parts().OpenServer(options));
    QVERIFY(announcer.announced.empty());
    window.Parts().Admin().Close();

    // Listening on every address, without a packet sent: the fake takes the announcement.
    options.bind = QHostAddress::AnyIPv4;
    QVERIFY(window.Parts().OpenServer(options));
    QCOMPARE(announcer.announced.size(), std::size_t(1));
    const lan::Announcement& what = announcer.announced.front();
    QCOMPARE(what.name, lan::ServerName({}));
    QCOMPARE(what.gamePort, window.Server()->GamePort());
    QCOMPARE(what.infoPort, window.Server()->InfoPort());
    QCOMPARE(what.interfaceIndex, -1);
    // Only the increase is checked, since withdrawals from the steps before may already be in the
    // count.
    const int before = announcer.withdrawn;
    window.Parts().Admin().Close();
    QVERIFY(announcer.withdrawn > before);
    QVERIFY(!window.Server());
}

QTEST_MAIN(TestLan)
#include "tst_lan.moc"
