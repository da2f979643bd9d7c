// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window is made of: the game, its network parts, the controls, menu, keys and
// timers, and what the rules cause on screen. The window owns one; tests reach the parts through it.
#pragma once

#include "common/computertimer.h"
#include "game/game.h"
#include "net/client.h"
#include "net/hostlookup.h"
#include "net/netwindow.h"
#include "net/roster.h"
#include "net/server.h"
#include "online/fetch.h"
#include "online/onlineservices.h"
#include "platform/language.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "shell/background.h"
#include "shell/boardaccess.h"
#include "shell/boardcache.h"
#include "shell/boardkeys.h"
#include "shell/boardpainter.h"
#include "shell/captions.h"
#include "shell/chatcommands.h"
#include "shell/clientlink.h"
#include "shell/connectattempt.h"
#include "shell/faceicons.h"
#include "shell/gamestatus.h"
#include "shell/login.h"
#include "shell/netmenu.h"
#include "shell/nickchange.h"
#include "shell/noticeboxes.h"
#include "shell/packetroute.h"
#include "shell/placeholderlist.h"
#include "shell/playersettings.h"
#include "shell/savedgames.h"
#include "shell/serveradmin.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTcpSocket>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace tavo {

namespace lan {
class IAnnouncer;
class IBrowser;
} // namespace lan
class CChatView;
class CPlayerList;
class CClientArea;
class CStatusLine;
class CWelcomePanel;
class IUserInterface;

// Owns the game; shows what the rules cause, and hands the game's events on to the network layer once
// one is attached. Each part's commands are bound where the part is made.
class CWindowParts : public QObject, public IGameEffects, public net::INetWindow {
    Q_DECLARE_TR_FUNCTIONS(tavo::CWindowParts)

public:
    static constexpr int kStartWidth = 850;
    static constexpr int kHeight = 470;
    static constexpr int kConsoleWidth = 832;
    static constexpr int kBoardOnlyWidth = 425;

    CWindowParts(QMainWindow& window, IUserInterface& ui, CSettings settings, QString startDir);
    ~CWindowParts() override;
    QMainWindow& Window() { return m_window; }

    CGame& Game() { return m_game; }
    // Packets go to this port instead of the server or client; for tests.
    void SetPacketPort(IPacketPort* port) { m_packets.SetPort(port); }

    // Network play: the server of this copy, or its connection to another copy's server.
    bool OpenServer() { return m_admin->Open(); }
    bool OpenServer(net::ServerOptions options) { return m_admin->Open(std::move(options)); }
    void ConnectTo(const QHostAddress& address, quint16 port) { m_link->ConnectTo(address, port); }
    // One attempt to join the server at a host name or dotted address: login unless anonymous,
    // lookup, connection to the game port; every failure ends with its message.
    void ConnectToServer(const QString& address) { m_link->ConnectToServer(address); }
    void Disconnect() { m_link->Disconnect(); }
    // After a lost connection: the same server again, under the same name.
    void Reconnect() { m_link->Reconnect(); }
    void ConnectProgressTick();
    void OnConnectCommand() { m_link->OnConnectCommand(); }
    // The game port the attempts connect to; the game's own unless a test says else.
    void SetGamePort(quint16 port) { m_connect->SetGamePort(port); }
    // The info port the server list probes; the game's own unless a test says else.
    void SetInfoPort(quint16 port) { m_link->SetInfoPort(port); }

    // The own login, kept between attempts and for renames.
    Login m_login;
    CServerAdmin& Admin() { return *m_admin; }
    net::CGameServer* Server() const { return m_admin ? m_admin->Server() : nullptr; }
    online::COnlineServices& Online() { return *m_online; }
    net::CGameClient* Client() const { return m_link ? m_link->Client() : nullptr; }
    void SetHostLookup(net::IHostLookup* lookup) {
        m_lookup = lookup;
        m_connect->SetLookup(lookup);
        m_admin->SetLookup(lookup);
    }
    // Servers on the local network: this copy's server is announced, the connect dialog searches.
    // Without them neither happens, as in tests that must stay on loopback.
    void SetLan(lan::IAnnouncer* announcer, lan::IBrowser* browser) {
        m_admin->SetAnnouncer(announcer);
        m_link->SetLanBrowser(browser);
    }
    // "Einstellungen > Sprache" installs its language here; without, it only stores the choice.
    void SetTranslations(CTranslations* translations) { m_translations = translations; }
    // Every text of the window again, in the language now installed.
    void Retranslate();

    // Ports and address the menu's server opens with; the game's own ports unless a test says else.
    void SetServerOptions(net::ServerOptions options) { m_admin->SetOptions(std::move(options)); }

    // The command table's dispatch; unknown numbers do nothing.
    void OnCommand(int id);
    QAction* Action(int id) const;
    // The icon number last put on a colour's die button.
    int DieFace(int colour) const { return m_dieFace[static_cast<std::size_t>(colour)]; }
    QPushButton* DieButton(int colour) const { return m_dieButton[static_cast<std::size_t>(colour)]; }
    QWidget* ClientArea() const;
    CChatView* ChatView() const { return m_chat; }
    CPlayerList* PlayerList() const { return m_players; }
    QListWidget* Console() const { return m_console; }
    QLineEdit* ChatInput() const { return m_chatInput; }
    QTimer* Timer(int id) const;
    const CComputerTimer& ComputerTimer() const { return *m_computerTimer; }
    bool BackgroundLoaded() const { return m_background.Loaded(); }
    bool SoundsOn() const { return m_soundsOn; }
    // Installed sound folders, tried when the start directory has none.
    void SetSoundFolders(QStringList folders) { m_soundFolders = std::move(folders); }
    // The line under the board: whose turn, what to do, why a click did nothing, who won.
    QLabel* StatusLine() const;
    // The colour the board's keys act for: a person's at this copy whose turn it is; -1 for none.
    int ActingColour() const { return m_keys.ActingColour(m_dieFace); }
    CBoardKeys& BoardKeys() { return m_keys; }
    CSavedGames& SavedGames() { return *m_saved; }
    CPlayerSettings& PlayerSettings() { return m_playerSettings; }
    // In the chat's place while there is no chat and no network role.
    CWelcomePanel* WelcomePanel() const { return m_welcome; }
    // A click on the board, in the board's own pixels; a click that moves nothing is explained.
    void ClickBoard(QPoint at);
    void RefreshStatus();
    // How much the board has grown with the window; 1 at the start size.
    double BoardScaleNow() const { return m_boardScale; }

    // Outer size of the window, frame included: what the layout formulas call W and H.
    QSize OuterSize() const;
    void ResizeOuter(int width, int height);
    // Places the right-hand panel for an outer size.
    void LayoutPanel(QSize outer);
    // Centred 100 pixels to the left, at the start size or smaller: all of it within `free`.
    void PlaceWithin(const QRect& free);
    // The program's start: the size the player left the window at, or else one that fills a good part
    // of the screen with a larger board. Without it the window keeps its 850 x 470.
    void ChooseStartSize();
    bool StartsMaximized() const { return m_playerSettings.WindowMaximized(); }
    // The outer size that shows the board as large as `free` comfortably holds, never below 850 x 470.
    static QSize ScreenFitSize(QSize free);
    QSize StartSize() const { return m_startOuter; }

    // Commands.
    void OnGameNew();
    void OnLeave();
    void OnPlayerStats();
    // One person (red) against the computer on blue, yellow and green; remembered.
    void OnAgainstComputer();
    // "Computerstärke": the level of every colour the computer plays on this copy; remembered.
    void OnComputerStrength(int level);
    // "Tipp": the piece the best level would move is marked as chosen; the game stays as it is.
    void OnHint();
    void OnBackground();
    // "Sprache": the desktop's language (command kLanguageDesktop), German or English, stored in the
    // settings file and shown at once.
    void OnLanguage(int command);
    // "Online-Dienst...": the web service's address and authority, checked and stored; the requests
    // from then on go there.
    void OnOnlineService();
    void OnConsole();
    void OnClearChat();
    void OnSoundsOn();
    void OnShoutCommand(int command);
    void OnHelp();
    // The rules page (F1).
    void ShowRules();
    void OnChatEnter() { m_chatCommands->Enter(); }
    void OnUpdateCheck();

    void SendShout(int number);
    // colour -1: only the sound, nothing in the chat.
    void PlayShout(int number, int colour) override;

    // IGameEffects
    void DrawField(int field, int image, int mask) override;
    void RedrawBoard() override;
    void SetDieFace(int colour, int icon) override;
    void AppendLine(std::string_view text, Rgb colour, bool newLine) override;
    void AppendText(std::string_view text, Rgb colour, bool newLine) override;
    void OnGameEvent(const GameEvent& event) override { m_packets.OnGameEvent(event); }
    void RestartComputerTimer(unsigned intervalMs) override;
    void StopComputerTimer() override;
    void FocusChatInput() override;
    void OpenPlayerStats() override { OnPlayerStats(); }
    void StartCapturePoints(int colour) override;
    void StartFinishPoints(int colour, int points) override;

    // INetWindow (AppendLine above serves both)
    void ClearChat() override { OnClearChat(); }
    void ClearChatInput() override;
    void ClearConsole() override;
    void SetConsoleLine(int index, std::string_view text) override;
    bool IsMinimized() const override { return m_window.isMinimized(); }
    void StartFlashing() override;
    void OnServerOpened() override { m_netMenu.ServerOpened(); }
    void OnServerClosed() override { m_netMenu.ServerClosed(); }
    void OnSeatAdmitted(int seat, bool allowPlayTicked) override {
        m_netMenu.SeatAdmitted(seat, allowPlayTicked);
    }
    void OnSeatFreed(int seat) override { m_netMenu.SeatFreed(seat); }
    void OnServerGameStarted() override { m_netMenu.ServerGameStarted(); }
    void OnAllowPlayChanged(int seat, bool plays) override { m_netMenu.AllowPlayChanged(seat, plays); }
    void OnLocksChanged(bool lockedForAll, bool lockedForAnonymous) override {
        m_netMenu.LocksChanged(lockedForAll, lockedForAnonymous);
    }
    void OnClientConnected() override { m_netMenu.ClientConnected(); }
    void OnClientDisconnected() override { m_netMenu.ClientDisconnected(); }
    void OnClientGameStarted() override { m_netMenu.ClientGameStarted(); }
    void OnServerNotice(net::ServerNotice notice) override;

    // The player list's rows, which the list widget draws.
    const net::CRoster& Roster() const { return m_roster; }

    // The window's own events.
    void CloseRequested(QCloseEvent* event);
    void Resized();
    void Shown();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Paint(QPainter& painter);
    bool BoardKey(int key);

private:
    void TouchBackingStore();
    // The board under its pieces: the background, the centre picture, the empty fields.
    void DrawBoardLayer(QPainter& painter);
    CBoardCache::Key BoardCacheKey(const QImage& device, const QTransform& toDevice) const;
    void PrepareBoardCache();
    bool CopyBoardLayer(QPainter& painter, const QBrush& fill);
    void WarmUpControls();
    void BindCommands();
    void BuildControls();
    void BuildMenu();
    // How long a connection to the game port may take: connect_timeout_ms, else 10 s.
    int ConnectTimeoutMs() const;
    void PlaceAtStart();
    void ReloadBackground();
    void UpdateFacesAfterStats();
    void OnTimer(int id);
    void Leave();
    void LeaveConfirmed();
    void OnSoundDownloadAnswer(MsgAnswer answer);
    void ScheduleStatus();
    void ShowNote(const QString& note);
    void TickLanguage();
    // Names and descriptions for assistive technology, in the language now installed.
    void NameControls();
    // What changed on the board since the last status, told to a screen reader.
    void TellBoardChanges();
    void TellSelectedPiece();
    // The remembered choices at the start, and the present ones remembered.
    void ApplyChoices(const CPlayerSettings::Choices& choices);
    void RememberChoices();
    void SetStrength(int level);
    void ShowStrength();
    bool WelcomeWanted() const;
    // Save, load and undo follow the network role and what can be taken back.
    void UpdateGameCommands();

    QMainWindow& m_window;
    IUserInterface& m_ui;
    CSettings m_settings;
    CTranslations* m_translations = nullptr;
    CNoticeBoxes m_boxes;
    QString m_startDir;
    QStringList m_soundFolders;
    CGame m_game;
    net::CRoster m_roster{m_game.State()};
    CPacketRoute m_packets{[this] { return Server(); }, [this] { return Client(); }};
    net::CQtHostLookup m_qtLookup;
    net::IHostLookup* m_lookup = &m_qtLookup;
    // In the server's old place among the members, so it is destroyed in the same order.
    std::unique_ptr<CServerAdmin> m_admin;
    std::unique_ptr<CClientLink> m_link; // in the client's old place, for the same order of destruction
    std::unique_ptr<online::CFetcher> m_fetcher;
    std::unique_ptr<online::COnlineServices> m_online;
    std::unique_ptr<CConnectAttempt> m_connect;
    std::unique_ptr<CNickChange> m_nickChange;
    std::unique_ptr<CChatCommands> m_chatCommands;
    CBoardPainter m_painter;
    CBoardCache m_boardCache;
    CStatusTracker m_status;
    CBoardKeys m_keys;
    CStatusLine* m_statusLine = nullptr;
    std::array<QString, kAccessibleFields> m_fieldTexts; // as a screen reader last heard of them
    bool m_statusScheduled = false;
    QRegion m_marks; // the piece marks as last drawn, in the area's pixels
    double m_boardScale = 1;

    CClientArea* m_area = nullptr;
    std::array<QPushButton*, 4> m_dieButton{};
    CFaceIcons m_faceIcons;
    // No face yet: the first one set is always put on the button.
    std::array<int, 4> m_dieFace{-1, -1, -1, -1};
    CPlaceholderList* m_console = nullptr;
    CPlayerList* m_players = nullptr;
    CChatView* m_chat = nullptr;
    QLineEdit* m_chatInput = nullptr;
    std::map<int, QAction*> m_actions;
    // Each command's handler, bound where its part is made.
    std::map<int, std::function<void()>> m_handlers;
    CNetMenu m_netMenu{[this](int id) { return Action(id); }, [this] { ScheduleStatus(); }};
    std::map<int, QTimer*> m_timers;
    CComputerTimer* m_computerTimer = nullptr;

    CBackground m_background{m_startDir};
    CPlayerSettings m_playerSettings{m_startDir};
    std::unique_ptr<CSavedGames> m_saved;
    CWelcomePanel* m_welcome = nullptr;
    QSize m_startOuter{kStartWidth, kHeight};
    int m_areaMinHeight = 0;
    bool m_soundsOn = true;
    bool m_consoleVisible = true;
    bool m_leaving = false;
    bool m_left = false;
    bool m_inCloseEvent = false;
    bool m_askingForSounds = false;
    bool m_shown = false;
    bool m_painted = false;
};

} // namespace tavo
