// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The host of tavo-server: opening, the computer's moves, the log, the commands and the close.
#include "server/headlesshost.h"

#include "common/chatparser.h"
#include "common/commandids.h"
#include "common/computertimer.h"
#include "lan/avahiannouncer.h"
#include "net/wire.h"

#include <QHostAddress>

#include <algorithm>

namespace tavo::server {

namespace {

// Longer input is cut to this length before it is logged or sent.
constexpr int kMaxChatLine = 200; // as the window's chat input takes

// "/allow 2" gives 2; anything but one digit after the command gives -1.
int SeatArgument(const QString& line, const QString& command) {
    // Without a space it works too: "/allow2" gives 2. "/allow 12" leaves two characters and gives
    // -1. The comparison with '0' and '9' keeps out the digits of other scripts, for which
    // digitValue would also return a number.
    const QString rest = line.mid(command.size()).trimmed();
    return rest.size() == 1 && rest[0] >= QLatin1Char('0') && rest[0] <= QLatin1Char('9')
               ? rest[0].digitValue()
               : -1;
}

} // namespace

int CServerLookup::LookUpAddress(const QString& address, ReverseAnswer answer) {
    if (QHostAddress(address).isLoopback())
        return -1; // never answered: the address stays as it is
    return m_qt.LookUpAddress(address, std::move(answer));
}

// Both ways of finding the own addresses answer through told, so m_onAddresses hears the list
// before the server does. A failed lookup is passed on to the server but leaves the earlier list
// of the listener alone.
bool CServerLookup::LookUpOwnAddresses(OwnAnswer answer) {
    const OwnAnswer told = [this, answer](bool ok, const QStringList& addresses) {
        if (ok && m_onAddresses)
            m_onAddresses(addresses);
        answer(ok, addresses);
    };
    // Being bound to every IPv4 interface names no particular address, so that case is looked up
    // as if --bind were missing.
    if (!m_config.bindGiven || m_config.bind == QHostAddress(QHostAddress::AnyIPv4))
        return m_qt.LookUpOwnAddresses(told);
    // Here the answer comes before this function returns, so the caller must be ready for it
    // during the call.
    told(true, {m_config.bind.toString()});
    return true;
}

// The log is held by reference and must outlive the host. m_lookup refers to the m_config member,
// not to the parameter that was moved from. The two lambdas for the computer timer read the game
// at each call, so they follow its current state.
CHeadlessHost::CHeadlessHost(ServerConfig config, CSettings settings, CServerLog& log, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_settings(std::move(settings)), m_log(log) {
    // Asleep while no computer colour can act, so an idle server wakes nobody even at speed 0.
    m_computer = new CComputerTimer([this] { return m_game.ComputerTickActs() && !LeftToTheComputer(); },
                                    [this] { m_game.OnComputerTimer(); }, this);
    // m_online exists only for a public game, hence the check.
    connect(&m_guestbook, &QTimer::timeout, this, [this] {
        if (m_online)
            m_online->OnGuestbookTimer();
    });
    m_roster.SetView(this);
    m_clock.start();
}

// The server was handed the game, the roster, the lookup and this host, so it is destroyed here,
// while all of them still exist. The roster lets go of its view first, so no change on the way
// down is shown to a host that is being taken apart.
CHeadlessHost::~CHeadlessHost() {
    m_announcer.reset();
    m_roster.SetView(nullptr);
    m_server.reset();
}

// Seat numbers are passed in as well as colours, since a seat's number is also the index of its
// colour. The index is not checked, so callers must pass a valid one.
QString CHeadlessHost::Name(int colour) const {
    return QString::fromStdString(m_game.State().g_playerName[static_cast<std::size_t>(colour)]);
}

// The order matters: the start values are checked before anything is built, the online services
// exist before the server that uses them, and the server is fully connected before its ports are
// opened. Each failure writes one line and returns false.
bool CHeadlessHost::Open() {
    const QString host = m_settings.Value(setting::kHostName).isEmpty()
                             ? QStringLiteral("Spieler4")
                             : m_settings.Value(setting::kHostName);
    if (!net::IsValidNickname(host.toStdString())) {
        BadStartLine(QStringLiteral("host_name wants 2 to 19 letters and digits"));
        return false;
    }
    m_game.SetPlayerName(kGreen, host.toStdString());
    m_game.SetComputerSpeed(static_cast<unsigned>(m_config.speedMs));
    // All four colours get the strength, not just the host's green, because the computer also
    // takes over the colour of a seat that becomes free.
    for (int colour = 0; colour < 4; ++colour)
        m_game.SetComputerStrength(colour, m_config.strength);

    const bool isPublic = !m_config.publicName.isEmpty();
    if (isPublic) {
        if (m_settings.Value(setting::kServiceBase).isEmpty()) {
            BadStartLine(
                QStringLiteral("--public needs the web service's address: service_base in the settings "
                               "or TAVO_SERVICE_BASE"));
            return false;
        }
        // The game has to be public and the configured speed already set before the limit is
        // enforced; a later SetComputerSpeed could undo it. With 100 ms configured, the notice
        // tells that 500 ms are used instead.
        m_game.SetPublicGame(true);
        if (m_game.EnforcePublicSpeed())
            OnServerNotice(net::ServerNotice::PublicSpeedLowered);
        // The fetcher comes first because the services and the keeper are both given a reference
        // to it. The members are declared in the same order, so they are destroyed the other way
        // round and no reference outlives its target.
        m_fetcher = std::make_unique<online::CFetcher>(m_settings);
        m_online = std::make_unique<online::COnlineServices>(m_game, *this, *this, *m_fetcher, m_settings);
        m_online->m_publicServerName = m_config.publicName;
        // Without a window nobody would notice a lost report: it is sent again a few times.
        m_online->SetPointsAttempts(6, 2000);
        KeeperTimes times;
        // toInt gives 0 for an empty or unreadable setting, so only a positive number replaces the
        // default: "5000" gives 5000 ms, "abc" keeps 15000.
        times.firstRetryMs = m_settings.Value(setting::kListingRetryMs).toInt() > 0
                                 ? m_settings.Value(setting::kListingRetryMs).toInt()
                                 : times.firstRetryMs;
        times.renewMs = m_settings.Value(setting::kListingRenewMs).toInt() > 0
                            ? m_settings.Value(setting::kListingRenewMs).toInt()
                            : times.renewMs;
        m_keeper = std::make_unique<CListingKeeper>(*m_online, *m_fetcher, m_log, times);
        // The keeper needs the whole list before the server starts trying, because it treats a
        // failure of the last address differently from the others.
        m_lookup.m_onAddresses = [this](const QStringList& addresses) { m_keeper->SetAddresses(addresses); };
    }

    net::ServerOptions options;
    options.bind = m_config.bind;
    options.gamePort = m_config.gamePort;
    options.infoPort = m_config.infoPort;
    options.homePage = m_settings.Value(setting::kHomePage);
    options.computerHost = true;
    m_server = std::make_unique<net::CGameServer>(m_game, *this, m_roster, m_lookup, options);
    // The server lists itself through the keeper rather than through the online services directly;
    // that is how retries and renewals come in. In a private game none of the three is set.
    if (m_online) {
        m_server->SetListing(m_keeper.get());
        m_server->SetNickChecks(m_online.get());
        m_online->SetServer(m_server.get());
    }
    // Connected before OpenServer, so a listing reported while opening is not missed. The
    // guestbook timer starts here and not earlier, so a server that is not listed does not ask for
    // news.
    connect(m_server.get(), &net::CGameServer::Listed, this, [this] {
        m_log.Line(QStringLiteral("listed as %1 at %2").arg(m_config.publicName, m_keeper->ListedAddress()));
        m_guestbook.start(timer::kGuestbookMs);
    });
    const net::OpenResult opened = m_server->OpenServer();
    if (!opened) {
        // Any failure other than that of the info port is put down to the game port, so the line
        // always has one port to name.
        const bool gamePort = opened.failure != net::OpenFailure::InfoPort;
        const quint16 port = gamePort ? m_config.gamePort : m_config.infoPort;
        BadStartLine(QStringLiteral("%1 port %2 cannot be opened%3")
                         .arg(gamePort ? QStringLiteral("game") : QStringLiteral("info"))
                         .arg(port)
                         .arg(opened.failure == net::OpenFailure::GamePort
                                  ? QString()
                                  : QStringLiteral(": is it taken?")));
        m_online.reset();
        m_server.reset();
        return false;
    }
    // The ports are asked of the server, not of the configuration, so the log shows what was
    // really opened.
    m_log.Line(
        QStringLiteral("opened game port %1, info port %2, %3, host %4")
            .arg(m_server->GamePort())
            .arg(m_server->InfoPort())
            .arg(isPublic ? QStringLiteral("public as ") + m_config.publicName : QStringLiteral("private"))
            .arg(host));
    Announce();
    return true;
}

// Needs the opened server, because the announcement carries its port numbers. A failure here is
// only logged; the server runs on without being announced.
void CHeadlessHost::Announce() {
    if (!m_config.announce)
        return;
    const std::optional<int> interface = lan::AnnounceInterface(m_config.bind);
    if (!interface) {
        m_log.Line(QStringLiteral("not announced on the local network: %1 is not on it")
                       .arg(m_config.bind.toString()));
        return;
    }
    // The result arrives through this callback, with the announced name or the reason for the
    // failure as its text.
    m_announcer = std::make_unique<lan::CAvahiAnnouncer>([this](bool announced, const QString& text) {
        m_log.Line(announced ? QStringLiteral("announced on the local network as ") + text
                             : QStringLiteral("not announced on the local network: ") + text);
    });
    m_announcer->Announce(
        {lan::ServerName(m_config.publicName), m_server->GamePort(), m_server->InfoPort(), *interface});
}

// --- commands -----------------------------------------------------------------------------------

void CHeadlessHost::Command(const QString& input) {
    // Blank lines are dropped, as is anything that comes before the server is open or once closing
    // has begun.
    const QString line = input.trimmed();
    if (line.isEmpty() || m_closing || !m_server)
        return;
    if (!MenuCommand(line))
        ChatCommand(line);
    // Logs what the command caused at once instead of at the next turn of the event loop, so it
    // stands before the output of the next command.
    FlushChat();
}

// The menu entries that have no chat command.
bool CHeadlessHost::MenuCommand(const QString& line) {
    // Matches by prefix only, so "/allowed" also ends here and gets the answer about the number
    // instead of going out as chat.
    if (line.startsWith(QStringLiteral("/allow"))) {
        const int seat = SeatArgument(line, QStringLiteral("/allow"));
        // SeatArgument lets any digit through; the seats are 0 to 2, so "/allow 3" is turned down
        // here.
        if (seat < 0 || seat > 2)
            Answer(QStringLiteral("Keine gültige Clientnummer!"));
        else if (m_server->State(seat) != net::CGameServer::SeatState::Admitted)
            Answer(QStringLiteral("Unter dieser Clientnummer ist kein Spieler angemeldet."));
        else
            m_server->ToggleAllowPlay(seat);
    } else if (line == QStringLiteral("/lock anonymous")) {
        // As in the menu, one lock at a time.
        if (m_server->LockedForAll())
            Answer(QStringLiteral("the server is locked for all: /lock all first"));
        else
            m_server->ToggleLockAnonymous();
    } else if (line == QStringLiteral("/lock all")) {
        // Only the other lock is checked, so a second "/lock all" takes the lock off again.
        if (m_server->LockedForAnonymous())
            Answer(QStringLiteral("the server is locked for anonymous players: /lock anonymous first"));
        else
            m_server->ToggleLockAll();
    } else if (line == QStringLiteral("/addresses")) {
        m_server->ShowClientAddresses();
    } else {
        // Tells Command that the line is not a menu entry and should be read as chat.
        return false;
    }
    return true;
}

// The host's chat commands, read as the window reads them.
void CHeadlessHost::ChatCommand(const QString& line) {
    const tavo::ChatCommand command = ParseChatLine(line, kServer);
    switch (command.action) {
    case ChatAction::Start:
        m_server->StartGameWith(command.number); // with the seats as /allow left them
        return;
    case ChatAction::Kick:
        // Kicking asks for a used seat, not for an admitted one as /allow does.
        if (!m_server->SeatUsed(command.number))
            return Answer(QStringLiteral("Unter dieser Clientnummer ist kein Spieler angemeldet."));
        if (m_server->Moderator(command.number))
            return Answer(QStringLiteral("seat %1 is a moderator and cannot be kicked").arg(command.number));
        return m_server->RemoveClient(command.number, true, -1);
    case ChatAction::KickBadSeat:
        return Answer(QStringLiteral("Keine gültige Clientnummer!"));
    case ChatAction::Who:
        if (m_server->ClientCount() > 0)
            return m_server->ShowClientAddresses();
        return Answer(QStringLiteral("Keine Clients angemeldet."));
    case ChatAction::Close:
        return Shutdown();
    case ChatAction::Chat: {
        // The cut counts QString's UTF-16 units before the conversion, so the UTF-8 text can be
        // longer: 200 umlauts become 400 bytes.
        const std::string text = line.left(kMaxChatLine).toStdString();
        const GameState& s = m_game.State();
        // AppendLine puts the line into this host's own log, SendChat brings it to the clients.
        AppendLine("(" + s.g_playerName[kGreen] + ") " + text, s.g_textColour[kGreen], true);
        m_server->SendChat(net::kHostColour, text);
        return;
    }
    default:
        return Answer(QStringLiteral("the commands are /start n, /k n, /who, /allow n, /lock anonymous, "
                                     "/lock all, /addresses, /close"));
    }
}

// ToggleAllowPlay flips the state, so seats that already play must be skipped or they would be set
// to chatting only.
void CHeadlessHost::StartWithEverybody(int colour) {
    // Everyone seated plays, as a host would tick them before starting for them.
    for (int seat = 0; seat < kSeats; ++seat)
        if (m_server->State(seat) == net::CGameServer::SeatState::Admitted &&
            !m_game.State().g_remotePlays[static_cast<std::size_t>(seat)])
            m_server->ToggleAllowPlay(seat);
    m_server->StartGameWith(colour);
}

int CHeadlessHost::AdmittedCount() const {
    int count = 0;
    for (int seat = 0; seat < kSeats; ++seat)
        count += m_server->State(seat) == net::CGameServer::SeatState::Admitted;
    return count;
}

// Runs after each admission, from the event loop, so it checks everything afresh. With startWhen 2
// the first client changes nothing and the second starts the game; a third finds m_running set and
// does not restart it. 0 turns the automatic start off.
void CHeadlessHost::StartWhenSeated() {
    if (m_closing || m_running || !m_server || m_config.startWhen == 0 ||
        AdmittedCount() < m_config.startWhen)
        return;
    StartWithEverybody(m_config.startColour);
}

// --- closing ------------------------------------------------------------------------------------

void CHeadlessHost::Shutdown() {
    if (m_closing)
        return;
    // Set before anything is closed: from here on commands are ignored and RestartComputerTimer no
    // longer starts the timer, even if closing the server makes the rules ask for it.
    m_closing = true;
    FlushChat();
    m_computer->Stop();
    m_guestbook.stop();
    // Stopped before the listing is deleted, or a renewal could put it back.
    if (m_keeper)
        m_keeper->Stop();
    // Worked out before CloseServer, while the state still describes the open game. A server
    // started with --public may have gone private since, so the existence of m_online alone does
    // not settle it.
    const bool listed = m_server && m_online && m_game.State().g_publicGame;
    if (m_server)
        m_server->CloseServer();
    m_announcer.reset(); // withdrawn with the server
    // Lines that closing the server added would otherwise appear after "closed" or not at all.
    FlushChat();
    if (!listed) {
        m_log.Line(QStringLiteral("closed"));
        emit Closed();
        return;
    }
    // The listing goes first; its request's time limit bounds the wait.
    auto finished = std::make_shared<bool>(false);
    // The answer and the timer below share one flag through the shared_ptr. Whichever comes first
    // sets it and the other returns, so Closed is emitted once.
    const auto done = [this, finished](const QString& how) {
        if (*finished)
            return;
        *finished = true;
        m_log.Line(how);
        m_log.Line(QStringLiteral("closed"));
        emit Closed();
    };
    m_online->DeleteListing([done] { done(QStringLiteral("listing removed")); });
    // The extra 500 ms let the request's own time limit run out first: with a limit of 10000 ms
    // this fires after 10500.
    QTimer::singleShot(m_fetcher->TimeoutMs() + 500, this,
                       [done] { done(QStringLiteral("listing removal got no answer in time")); });
}

// --- what the rules cause -----------------------------------------------------------------------

void CHeadlessHost::AppendLine(std::string_view text, Rgb, bool newLine) {
    // Text arrives in pieces: newLine marks the start of a line, so what has gathered until then
    // is complete. "(A) hi" with true and " there" with false become one log line.
    if (newLine)
        FlushChat();
    m_chatLine += QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // No piece says that it is the last, so a zero timer logs the line once control is back in the
    // event loop. The flag keeps it to one timer for all the pieces.
    if (!m_chatFlushPending) {
        m_chatFlushPending = true;
        QTimer::singleShot(0, this, &CHeadlessHost::FlushChat);
    }
}

void CHeadlessHost::FlushChat() {
    // Also cleared when called directly while a timer is still waiting; that timer then finds only
    // what has gathered since, often nothing, and blank text is not logged.
    m_chatFlushPending = false;
    if (!m_chatLine.trimmed().isEmpty())
        m_log.Line(QStringLiteral("chat ") + m_chatLine);
    m_chatLine.clear();
}

void CHeadlessHost::OnGameEvent(const GameEvent& event) {
    // The server gets the event first, so its packets do not wait for the log. It can be null,
    // since the game exists before Open creates the server.
    if (m_server)
        m_server->OnGameEvent(event);
    std::visit(Overloaded{
                   [this](const event::GameStarted& e) {
                       m_running = true;
                       m_log.Line(QStringLiteral("game started, %1 begins").arg(Name(e.colour)));
                   },
                   [this](const event::Finished& e) {
                       m_log.Line(QStringLiteral("finished %1").arg(Name(e.colour)));
                   },
                   [this](const event::AllHome&) {
                       // With m_running false again, the next admission may start a new game
                       // through StartWhenSeated.
                       m_running = false;
                       m_computer->Stop();
                       m_log.Line(QStringLiteral("game over"));
                   },
                   [](const auto&) {},
               },
               event);
}

void CHeadlessHost::RestartComputerTimer(unsigned intervalMs) {
    // The rules may ask for the timer while the server closes; after Shutdown has stopped it, it
    // must stay stopped.
    if (!m_closing)
        m_computer->Start(intervalMs);
}

void CHeadlessHost::StartCapturePoints(int colour) {
    // Points are reported only through the online services, so without them nothing is done.
    if (m_online)
        m_online->CapturePointsWorker(colour);
}

void CHeadlessHost::StartFinishPoints(int colour, int points) {
    if (m_online)
        m_online->FinishPointsWorker(colour, points);
}

// --- what the server reports --------------------------------------------------------------------

void CHeadlessHost::OnSeatAdmitted(int seat, bool) {
    // Name and address go into the text in one arg call, which replaces both at once, so a "%3"
    // inside the name would not be taken for a placeholder.
    m_log.Line(QStringLiteral("joined seat %1 %2 from %3")
                   .arg(seat)
                   .arg(Name(seat), QString::fromStdString(m_server->SeatAddress(seat))));
    // Once the admission's packets are out.
    QTimer::singleShot(0, this, &CHeadlessHost::StartWhenSeated);
}

void CHeadlessHost::OnAllowPlayChanged(int seat, bool plays) {
    m_log.Line(QStringLiteral("seat %1 %2")
                   .arg(seat)
                   .arg(plays ? QStringLiteral("plays") : QStringLiteral("only chats")));
    // Taking the last player out can bring the game to a halt, and letting one play again can set
    // it going.
    NoteWhetherWaiting();
}

// The computer timer's condition in the constructor uses this to hold back the moves. In a running
// public online game, g_remotePlays of false, false, false gives true as long as some colour is
// unfinished; one true among them gives false.
bool CHeadlessHost::LeftToTheComputer() const {
    const GameState& s = m_game.State();
    const bool anyPlays =
        std::any_of(s.g_remotePlays.begin(), s.g_remotePlays.end(), [](bool p) { return p; });
    const bool over = std::all_of(s.g_finished.begin(), s.g_finished.end(), [](bool f) { return f; });
    return s.g_publicGame && s.g_onlineGame && m_running && !anyPlays && !over;
}

// Logs only the change, by comparing with the state kept from the last call, so repeated calls
// stay quiet. Waiting also ends when the game itself is over; m_running keeps "the game goes on"
// out of the log then.
void CHeadlessHost::NoteWhetherWaiting() {
    const bool waiting = LeftToTheComputer();
    if (waiting && !m_waitingForPlayer) {
        m_log.Line(QStringLiteral(
            "In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer fahren zu lassen."));
        m_log.Line(QStringLiteral("the game waits until a client plays again"));
    } else if (!waiting && m_waitingForPlayer && m_running) {
        m_log.Line(QStringLiteral("the game goes on"));
    }
    m_waitingForPlayer = waiting;
}

void CHeadlessHost::OnSeatReturned(int seat) {
    m_log.Line(QStringLiteral("seat %1 %2 is back and plays on").arg(seat).arg(Name(seat)));
}

void CHeadlessHost::OnSeatLeft(int seat, net::SeatExit how) {
    // Read now, while the seat still has its old state. A peer that was never admitted has no name
    // of its own, so only the seat number is logged.
    const bool admitted = m_server->State(seat) == net::CGameServer::SeatState::Admitted;
    const QString who = admitted ? QStringLiteral(" ") + Name(seat) : QString();
    // Once the seat is free and the computer has its colour.
    QTimer::singleShot(0, this, &CHeadlessHost::NoteWhetherWaiting);
    switch (how) {
    case net::SeatExit::Left:
        m_log.Line(QStringLiteral("left seat %1%2").arg(seat).arg(who));
        break;
    case net::SeatExit::Lost:
        m_log.Line(QStringLiteral("lost the connection of seat %1%2").arg(seat).arg(who));
        break;
    case net::SeatExit::Kicked:
        m_log.Line(QStringLiteral("kicked seat %1%2").arg(seat).arg(who));
        break;
    case net::SeatExit::Refused:
        m_log.Line(QStringLiteral("turned away seat %1%2").arg(seat).arg(who));
        break;
    }
}

// Per seat and second, five refusals are logged in full, the sixth writes the line that more are
// left out, and from the seventh on nothing is written until the next second.
void CHeadlessHost::OnPacketRefused(int seat, char letter, std::string_view reason) {
    constexpr int kPerSecond = 5;
    // The cast turns a negative seat into a huge number, so the one comparison below rules out
    // both ends of the range.
    const auto i = static_cast<std::size_t>(seat);
    if (i >= m_refusalSecond.size())
        return;
    // Whole seconds since the host was built, not of the wall clock: 1999 ms still belongs to
    // second 1.
    const qint64 second = m_clock.elapsed() / 1000;
    if (m_refusalSecond[i] != second) {
        m_refusalSecond[i] = second;
        m_refusalsLogged[i] = 0;
    }
    if (++m_refusalsLogged[i] > kPerSecond) {
        if (m_refusalsLogged[i] == kPerSecond + 1)
            m_log.Line(QStringLiteral("refused packets seat %1: more this second are not logged").arg(seat));
        return;
    }
    // The reason is filled in last, so a placeholder in its text is not replaced by a later arg.
    m_log.Line(QStringLiteral("refused packet seat %1 %2: %3")
                   .arg(seat)
                   .arg(QLatin1Char(letter))
                   .arg(QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()))));
}

// Open can call this before the server exists, so it must not touch m_server.
void CHeadlessHost::OnServerNotice(net::ServerNotice notice) {
    switch (notice) {
    case net::ServerNotice::PublicSpeedLowered:
        // A lower speed means a longer pause, so the notice says lowered where the log, which
        // counts milliseconds, says raised.
        m_log.Line(
            QStringLiteral("computer speed raised to 500 ms per move, the least a public game allows"));
        break;
    case net::ServerNotice::AllComputerRefused:
        m_log.Line(QStringLiteral(
            "In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer fahren zu lassen."));
        break;
    case net::ServerNotice::AcceptFailed:
        m_log.Line(QStringLiteral("a connection could not be accepted"));
        break;
    case net::ServerNotice::BehindRouter:
        m_log.Line(QStringLiteral("not reachable from the internet: the server runs private"));
        break;
    case net::ServerNotice::NotListed:
        m_log.Line(QStringLiteral("could not be listed: the server runs private"));
        break;
    }
}

// Nobody has to confirm a message here, so told is called at once; without the call, whatever
// waits for it would not go on.
void CHeadlessHost::OnDatabaseUnreachable(std::function<void()> told) {
    m_log.Line(QStringLiteral("the web service could not check a nickname"));
    told();
}

} // namespace tavo::server
