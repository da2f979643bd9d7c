// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The host of tavo-server: the game server of the window without the window. The computer plays
// green; the log, the commands of standard input and the orderly close live here.
#pragma once

#include "common/computertimer.h"
#include "game/game.h"
#include "lan/lan.h"
#include "net/hostlookup.h"
#include "net/netwindow.h"
#include "net/roster.h"
#include "net/server.h"
#include "online/fetch.h"
#include "online/onlineservices.h"
#include "platform/settings.h"
#include "server/listingkeeper.h"
#include "server/options.h"
#include "server/serverlog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>

#include <memory>

namespace tavo::server {

// Own addresses and client names: with --bind the bound address is the own one and nothing is
// looked up; loopback clients are this machine and are not looked up either.
class CServerLookup : public net::IHostLookup {
public:
    CServerLookup(const ServerConfig& config) : m_config(config) {}
    // Told the own addresses before the server tries them.
    std::function<void(const QStringList&)> m_onAddresses;
    int LookUpAddress(const QString& address, ReverseAnswer answer) override;
    bool LookUpOwnAddresses(OwnAnswer answer) override;
    void LookUpName(const QString& name, OwnAnswer answer) override {
        m_qt.LookUpName(name, std::move(answer));
    }

private:
    const ServerConfig& m_config;
    net::CQtHostLookup m_qt;
};

class CHeadlessHost : public QObject,
                      public IGameEffects,
                      public net::INetWindow,
                      public net::IRosterView,
                      public online::IOnlineNotices {
    Q_OBJECT
public:
    CHeadlessHost(ServerConfig config, CSettings settings, CServerLog& log, QObject* parent = nullptr);
    ~CHeadlessHost() override;

    // Opens the ports (and the listing); false after one line on standard error: exit with kBadStart.
    bool Open();
    // One line of standard input.
    void Command(const QString& line);
    // Closes as "Server schließen" does, removes a listing within its time limit, then emits Closed.
    void Shutdown();
    quint16 GamePort() const { return m_server ? m_server->GamePort() : 0; }
    // Tries or renews the public listing at once (on SIGHUP).
    void HurryListing() {
        if (m_keeper)
            m_keeper->Hurry();
    }

signals:
    void Closed();

private:
    // IGameEffects
    void DrawField(int, int, int) override {}
    void RedrawBoard() override {}
    void SetDieFace(int, int) override {}
    void AppendLine(std::string_view text, Rgb colour, bool newLine) override;
    // The server's packets, and the log's lines of the game's start and end.
    void OnGameEvent(const GameEvent& event) override;
    void RestartComputerTimer(unsigned intervalMs) override;
    void StopComputerTimer() override { m_computer->Stop(); }
    void FocusChatInput() override {}
    void OpenPlayerStats() override {}
    void StartCapturePoints(int colour) override;
    void StartFinishPoints(int colour, int points) override;

    // net::INetWindow
    void OnSeatAdmitted(int seat, bool allowPlayTicked) override;
    void OnAllowPlayChanged(int seat, bool plays) override;
    void OnServerNotice(net::ServerNotice notice) override;
    void OnPacketRefused(int seat, char letter, std::string_view reason) override;
    void OnSeatLeft(int seat, net::SeatExit how) override;
    void OnSeatReturned(int seat) override;

    // online::IOnlineNotices
    void OnDatabaseUnreachable(std::function<void()> told) override;

    bool MenuCommand(const QString& line);
    void ChatCommand(const QString& line);
    void StartWhenSeated();
    // A public game whose last playing client is gone waits for one: nobody sits at this host, and
    // the computer may not play it alone.
    bool LeftToTheComputer() const;
    void NoteWhetherWaiting();
    void StartWithEverybody(int colour);
    int AdmittedCount() const;
    void FlushChat();
    void Answer(const QString& text) { m_log.Line(text); }
    void Announce();
    QString Name(int colour) const;

    ServerConfig m_config;
    CSettings m_settings;
    CServerLog& m_log;
    CGame m_game{*this};
    net::CRoster m_roster{m_game.State()};
    CServerLookup m_lookup{m_config};
    std::unique_ptr<online::CFetcher> m_fetcher;
    std::unique_ptr<online::COnlineServices> m_online;
    std::unique_ptr<CListingKeeper> m_keeper;
    std::unique_ptr<net::CGameServer> m_server;
    std::unique_ptr<lan::IAnnouncer> m_announcer;
    CComputerTimer* m_computer = nullptr;
    QTimer m_guestbook;
    // Refused packets logged per seat in the current second: a flooding peer cannot flood the log.
    QElapsedTimer m_clock;
    std::array<qint64, 3> m_refusalSecond{};
    std::array<int, 3> m_refusalsLogged{};
    QString m_chatLine;
    bool m_chatFlushPending = false;
    bool m_running = false;
    bool m_closing = false;
    bool m_waitingForPlayer = false;
};

} // namespace tavo::server
