// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the game for network tests: a game with its fake window, as server or client, and a
// raw peer that speaks bytes. Everything runs on 127.0.0.1.
#pragma once

#include "../support/scripteduserinterface.h"
#include "game/game.h"
#include "net/client.h"
#include "net/hostlookup.h"
#include "net/netwindow.h"
#include "net/roster.h"
#include "net/server.h"
#include "platform/settings.h"
#include "shell/noticeboxes.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

#include <deque>
#include <map>
#include <memory>

namespace tavo::test {

// Answers lookups at once, without asking any name service.
class CFakeLookup : public net::IHostLookup {
public:
    // What LookUpOwnAddresses() reports. Set both fields before the code under test asks, as the
    // answer is given within the call.
    QStringList ownAddresses{"127.0.0.1"};
    bool ownOk = true;
    // Reverse lookups are the exception to answering at once: the request waits in `pending` until
    // the test calls AnswerReverse(), so a test can act between question and answer. Ids count up
    // from 1.
    int LookUpAddress(const QString& address, ReverseAnswer answer) override {
        const int id = ++m_next;
        pending.push_back({id, address, std::move(answer)});
        return id;
    }
    // The answer runs before this function returns, so the caller must be ready for it by then.
    // The return value stays true even when ownOk reports failure.
    bool LookUpOwnAddresses(OwnAnswer answer) override {
        answer(ownOk, ownAddresses);
        return true;
    }
    // Knows dotted addresses and the names in `names`; nothing else exists.
    std::map<QString, QString> names;
    void LookUpName(const QString& name, OwnAnswer answer) override {
        // A dotted IPv4 address is its own answer. An IPv6 literal parses too but fails the
        // protocol check and is looked up in `names` like any other text.
        QHostAddress dotted;
        if (dotted.setAddress(name) && dotted.protocol() == QAbstractSocket::IPv4Protocol)
            return answer(true, {name});
        const auto known = names.find(name);
        answer(known != names.end(), known != names.end() ? QStringList{known->second} : QStringList{});
    }
    // Answers the oldest pending reverse lookup.
    void AnswerReverse(const QString& host) {
        // The entry is taken out before its callback runs, so a callback that starts another
        // lookup finds the queue already without it. The queue must not be empty when this is
        // called.
        auto p = std::move(pending.front());
        pending.pop_front();
        p.answer(p.id, true, host);
    }
    struct Pending {
        int id;
        QString address;
        ReverseAnswer answer;
    };
    std::deque<Pending> pending;

private:
    int m_next = 0;
};

// One AppendLine() call as it came in. `newLine` tells whether the run starts a new line or
// continues the current one.
struct Run {
    std::string text;
    Rgb colour;
    bool newLine;
};

// One copy of the program: its game, and a window that records what it is told.
class CCopy : public IGameEffects, public net::INetWindow, public net::IRosterView {
public:
    // Members are built in this order, and some need earlier ones: `boxes` works on `ui`, and
    // `roster` on the state of `game`.
    CScriptedUserInterface ui;
    CNoticeBoxes boxes{ui, CSettings()};
    CFakeLookup lookup;
    CGame game{*this, CRandomDie(1)};
    net::CRoster roster{game.State()};
    // Both stay null until OpenServer() or Join() creates them; which one is set decides where
    // OnGameEvent() sends the game's events.
    std::unique_ptr<net::CGameServer> server;
    std::unique_ptr<net::CGameClient> client;

    std::vector<Run> chat;
    std::vector<std::pair<std::string, Rgb>> players;
    std::vector<std::string> console;
    std::array<int, 4> faces{};
    int computerRestarts = 0;

    // The roster keeps reporting to this object and `game` was given a reference to it, so a
    // copied CCopy would have parts that still point at the first one. Copying is therefore
    // deleted.
    CCopy() { roster.SetView(this); }
    CCopy(const CCopy&) = delete;
    CCopy& operator=(const CCopy&) = delete;

    // Opens on the loopback address whatever `options` says. Returns false on failure, after the
    // reason has gone to `ui` as a box.
    bool OpenServer(net::ServerOptions options = {}) {
        options.bind = QHostAddress::LocalHost;
        // Port 0 lets the system pick a free one, so several servers can run side by side. A port
        // other than the default is kept, and GamePort() tells clients the real number.
        if (options.gamePort == net::kGamePort)
            options.gamePort = 0;
        if (options.infoPort == net::kInfoPort)
            options.infoPort = 0;
        server = std::make_unique<net::CGameServer>(game, *this, roster, lookup, options);
        const net::OpenResult opened = server->OpenServer();
        if (!opened)
            boxes.ShowOpenFailure(opened.failure);
        return static_cast<bool>(opened);
    }
    // Only starts the connection; it completes once the event loop runs. `host` must have opened
    // its server, as the pointer is used unchecked.
    void Join(const CCopy& host) {
        client = std::make_unique<net::CGameClient>(game, *this, roster);
        client->ConnectTo(QHostAddress::LocalHost, host.server->GamePort());
    }
    // Joins and waits for the welcome.
    [[nodiscard]] bool JoinAndWait(const CCopy& host) {
        Join(host);
        // qWaitFor keeps the event loop running, so host and client both make progress in this one
        // thread. It gives up after five seconds and returns false.
        return QTest::qWaitFor([this] { return client->GetState() == net::CGameClient::State::Connected; },
                               5000);
    }
    // The whole chat as text, lines joined by '\n'.
    std::string ChatText() const {
        std::string text;
        // The break goes before a run, and not before the first: "a" (new line), "b" (same line),
        // "c" (new line) give "ab\nc".
        for (const Run& run : chat)
            text += (run.newLine && !text.empty() ? "\n" : "") + run.text;
        return text;
    }
    // Flattens the pieces into 16 numbers for easy comparison, four per first index: n = 6 is
    // Piece(1, 2).
    std::array<int, 16> Cells() const {
        std::array<int, 16> cells{};
        for (int n = 0; n < 16; ++n)
            cells[static_cast<std::size_t>(n)] = game.Cells().Piece(n / 4, n % 4);
        return cells;
    }

    // IGameEffects
    void DrawField(int, int, int) override {}
    void RedrawBoard() override {}
    void SetDieFace(int colour, int icon) override { faces[static_cast<std::size_t>(colour)] = icon; }
    void AppendLine(std::string_view text, Rgb colour, bool newLine) override {
        chat.push_back({std::string(text), colour, newLine});
    }
    // The server takes precedence if both exist. With neither, a purely local game, the event is
    // dropped.
    void OnGameEvent(const GameEvent& event) override {
        if (server)
            server->OnGameEvent(event);
        else if (client)
            client->OnGameEvent(event);
    }
    // Only counted. No timer runs here, so a test has to make any computer move itself.
    void RestartComputerTimer(unsigned) override { ++computerRestarts; }
    void StopComputerTimer() override {}
    void FocusChatInput() override {}
    void OpenPlayerStats() override {}
    void StartCapturePoints(int) override {}
    void StartFinishPoints(int, int) override {}

    // INetWindow
    void ClearChat() override { chat.clear(); }
    void ClearChatInput() override {}
    // IRosterView: `players` mirrors the roster's rows.
    void OnRosterCleared() override { players.clear(); }
    // Reads the row back from the roster, so the roster must already hold it when it calls. Later
    // rows move down by one, which keeps the indices of both lists equal.
    void OnRowAdded(int row) override {
        players.insert(players.begin() + row, {roster.At(row).name, roster.At(row).colour});
    }
    void OnRowReplaced(int row) override {
        players[static_cast<std::size_t>(row)] = {roster.At(row).name, roster.At(row).colour};
    }
    void OnRowRemoved(int row) override { players.erase(players.begin() + row); }
    void ClearConsole() override { console.clear(); }
    void SetConsoleLine(int index, std::string_view text) override {
        // Lines may arrive in any order: writing index 3 to an empty console makes four lines, the
        // first three empty.
        if (console.size() <= static_cast<std::size_t>(index))
            console.resize(static_cast<std::size_t>(index) + 1);
        console[static_cast<std::size_t>(index)] = std::string(text);
    }
    void PlayShout(int number, int colour) override { shouts.push_back({number, colour}); }
    bool IsMinimized() const override { return false; }
    void StartFlashing() override {}
    // The menu callbacks write short words to one list, so a test can compare what happened and in
    // which order, for example "admitted 2 ticked" after "opened".
    void OnServerOpened() override { menu.push_back("opened"); }
    void OnServerClosed() override { menu.push_back("closed"); }
    void OnSeatAdmitted(int seat, bool ticked) override {
        menu.push_back("admitted " + std::to_string(seat) + (ticked ? " ticked" : ""));
    }
    void OnSeatFreed(int seat) override { menu.push_back("freed " + std::to_string(seat)); }
    void OnServerGameStarted() override { menu.push_back("server game"); }
    void OnAllowPlayChanged(int seat, bool plays) override {
        menu.push_back("allow " + std::to_string(seat) + (plays ? " ticked" : ""));
    }
    void OnLocksChanged(bool all, bool anonymous) override {
        menu.push_back(std::string("locks") + (all ? " all" : "") + (anonymous ? " anonymous" : ""));
    }
    void OnClientConnected() override { menu.push_back("connected"); }
    void OnClientDisconnected() override { menu.push_back("disconnected"); }
    void OnClientGameStarted() override { menu.push_back("client game"); }
    void OnServerNotice(net::ServerNotice notice) override {
        // Only a copy with a server has a home page to pass on; otherwise the box gets an empty
        // one.
        boxes.ShowServerNotice(notice, server ? server->Options().homePage : QString());
    }

    std::vector<std::pair<int, int>> shouts;
    std::vector<std::string> menu;
};

// A peer that speaks raw bytes and records every record it receives.
class CRawPeer {
public:
    // `from`: the source address, 127.0.0.2 and on standing for other machines.
    explicit CRawPeer(quint16 port, const QHostAddress& from = {}) {
        // The source address has to be bound before connecting. Port 0, the default, leaves the
        // port to the system.
        if (!from.isNull())
            socket.bind(from);
        socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            // TCP may deliver half a record or several at once, so the reassembler is a member and
            // carries its state from one read to the next.
            const QByteArray data = socket.readAll();
            reassembler.Feed(
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                              static_cast<std::size_t>(data.size())),
                [this](const net::PacketHeader& h) {
                    records.push_back(std::string(1, h.type));
                    headers.push_back(h);
                },
                [this](const net::TextBlock& b) {
                    // A text block is noted as "M" and its kind, so a server's reply can read "J
                    // M4".
                    records.push_back("M" + std::to_string(b.kind));
                    blocks.push_back(b);
                });
        });
    }
    void Send(const net::WirePacket& packet) {
        socket.write(reinterpret_cast<const char*>(packet.bytes.data()),
                     static_cast<qint64>(packet.bytes.size()));
    }
    void SendHeader(char type, std::array<std::uint16_t, 5> words = {}) {
        const auto bytes = net::EncodeHeader({type, words});
        socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // The 'M' header announces the block and must go out directly before it.
    void SendBlock(std::uint8_t kind, const std::string& text, const std::string& name) {
        SendHeader('M');
        net::TextBlock block;
        block.kind = kind;
        block.text = text;
        block.SetName(name);
        const auto bytes = net::EncodeBlock(block);
        socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // The received records in order, separated by spaces, for comparison in one string.
    std::string Records() const {
        std::string out;
        for (const auto& r : records)
            out += (out.empty() ? "" : " ") + r;
        return out;
    }

    QTcpSocket socket;
    net::CReassembler reassembler;
    std::vector<std::string> records;
    std::vector<net::PacketHeader> headers;
    std::vector<net::TextBlock> blocks;
};

// A peer that never joins: the server, opened with a 100 ms join time and a home page, sends it the
// version notice and closes. The notice is German whatever this copy's language.
inline void ExpectVersionNoticeForASilentPeer(CCopy& host, int waitMs) {
    // A failing check in here returns from this helper only, so a caller with further steps should
    // test QTest::currentTestFailed().
    net::ServerOptions options;
    options.joinTimeoutMs = 100;
    options.homePage = "https://tavo.example/";
    QVERIFY(host.OpenServer(options));
    CRawPeer silent(host.server->GamePort());
    // The socket leaves the unconnected state as soon as connectToHost() is called, so reaching it
    // again means that the connection has ended. `waitMs` must leave room for the 100 ms join
    // time.
    QTRY_COMPARE_WITH_TIMEOUT(silent.socket.state(), QAbstractSocket::UnconnectedState, waitMs);
    QCOMPARE(silent.Records(), std::string("J M4"));
    QCOMPARE(silent.blocks[0].Name(), std::string("Server"));
    QCOMPARE(silent.blocks[0].text,
             std::string("Deine Version ist veraltet! Unter https://tavo.example/ kannst Du dir "
                         "die aktuellste Version herunterladen."));
}

// Ends a connection as a killed program's kernel does: with a reset, not a FIN.
inline void ResetConnection(QTcpSocket& socket) {
    // Lingering switched on with a time of zero makes closing the socket discard unsent data and
    // send a reset. It must be set before abort(), which closes the descriptor.
    const linger reset{1, 0};
    ::setsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    socket.abort();
}

// A forwarder on 127.0.0.1 between clients and a server. It can go silent, forwarding nothing and
// keeping every connection, as a link that dies without a word (its kernel still answers
// keep-alive probes), or cut every connection with a reset.
class CProxy : public QObject {
public:
    explicit CProxy(quint16 target) : m_target(target) {
        // Port 0 again takes any free port. Clients connect to Port() instead of the server's own
        // port.
        m_listen.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_listen, &QTcpServer::newConnection, this, [this] {
            while (m_listen.hasPendingConnections())
                Pair(m_listen.nextPendingConnection());
        });
    }
    quint16 Port() const { return m_listen.serverPort(); }
    // Looked at whenever data or a disconnect arrives, so a test can switch it in the middle of a
    // connection. What arrives during the silence is read and thrown away, not sent later.
    bool silent = false;
    void Cut() {
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            if (socket->state() == QAbstractSocket::ConnectedState) {
                // Without this, resetting one socket would signal its disconnect and the forwarder
                // would close the partner in the ordinary way before the loop could reset it too.
                socket->disconnect(this);
                ResetConnection(*socket);
            }
    }

private:
    void Pair(QTcpSocket* in) {
        // A pending connection belongs to the listening server at first. As children of the proxy,
        // both ends are found by Cut() and freed with the proxy.
        in->setParent(this);
        auto* out = new QTcpSocket(this);
        // Handles one direction and is used twice, once each way.
        const auto forward = [this](QTcpSocket* from, QTcpSocket* to) {
            QObject::connect(from, &QTcpSocket::readyRead, this, [this, from, to] {
                const QByteArray data = from->readAll();
                if (!silent)
                    to->write(data);
            });
            // An ordinary close is passed on to the other side, except in silence, when that side
            // must go on believing in the connection.
            QObject::connect(from, &QTcpSocket::disconnected, this, [this, to] {
                if (!silent)
                    to->disconnectFromHost();
            });
        };
        forward(in, out);
        forward(out, in);
        // What the client says before the server's side is open waits in `out`'s buffer.
        out->connectToHost(QHostAddress::LocalHost, m_target);
    }

    QTcpServer m_listen;
    quint16 m_target;
};

} // namespace tavo::test
