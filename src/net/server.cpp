// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game server: its four parts put together, opened and closed.
#include "net/server.h"

#include "net/admission.h"
#include "net/listingannouncer.h"
#include "net/netwindow.h"
#include "net/relay.h"
#include "net/roster.h"
#include "net/seattransport.h"

namespace tavo::net {

// What the transport reports, handed to admission and the relay.
class CGameServer::CTraffic : public ISeatTraffic {
public:
    // Only the reference is kept here. The server's parts do not exist yet when this is built, so
    // they are reached through it later, at each call.
    explicit CTraffic(CGameServer& server) : m_server(server) {}
    void OnConnection(QTcpSocket* socket, const std::string& peer) override {
        m_server.m_admission->OnConnection(socket, peer);
    }
    void OnAcceptFailed() override { m_server.m_window.OnServerNotice(ServerNotice::AcceptFailed); }
    bool OfferPendingFor(const std::string& peer) const override {
        return m_server.m_admission->OfferPendingFor(peer);
    }
    // A free seat hears nothing; the join and rename are admission's, the rest the relay's.
    void OnMessage(int seat, const ClientMessage& message) override {
        // Bytes can still be decoded for a seat that admission has already freed, for instance
        // when one read holds several messages and the first of them ends the seat.
        if (!m_server.m_admission->SeatUsed(seat))
            return;
        // For the two named messages the plain lambdas win over the generic one, as overload
        // resolution prefers a non-template on an equal match. Every other kind of ClientMessage
        // lands in the generic lambda, so a kind added later needs its own On in the relay or this
        // does not compile.
        std::visit(Overloaded{
                       [&](const msg::JoinAnswer& m) { m_server.m_admission->OnJoinAnswer(seat, m); },
                       [&](const msg::RenameRequest& m) { m_server.m_admission->OnRenameRequest(seat, m); },
                       [&](const auto& m) { m_server.m_relay->On(seat, m); },
                   },
                   message);
    }
    void OnSeatGone(int seat, bool lost) override { m_server.m_admission->SeatClosed(seat, lost); }
    std::array<std::uint8_t, kInfoAnswerSize> InfoAnswer() const override {
        // Built afresh for each request, so the answer shows the seats and locks as they are at
        // that moment.
        const CAdmission& admission = *m_server.m_admission;
        return BuildInfoAnswer(m_server.m_game.State(), admission.Seats().used, admission.LockedForAll(),
                               admission.LockedForAnonymous());
    }

private:
    CGameServer& m_server;
};

// Each part takes references to ones made before it: the transport to the traffic, admission to
// the transport, the relay to admission. Members are initialised in the order the class declares
// them, so that order must stay the same as here. The parts get m_options, not the parameter,
// which is moved from and gone after construction.
CGameServer::CGameServer(CGame& game, INetWindow& window, CRoster& roster, IHostLookup& lookup,
                         ServerOptions options, QObject* parent)
    : QObject(parent), m_game(game), m_window(window), m_roster(roster), m_options(std::move(options)),
      m_traffic(std::make_unique<CTraffic>(*this)),
      m_transport(std::make_unique<CSeatTransport>(*m_traffic, m_options, this)),
      m_admission(std::make_unique<CAdmission>(game, window, roster, lookup, m_options, *m_transport, this)),
      m_relay(std::make_unique<CRelay>(game, window, m_options, *m_admission)),
      m_announcer(std::make_unique<CListingAnnouncer>(
          game, window, lookup, [this] { emit Listed(); }, [this] { m_transport->CloseInfoPort(); })) {}

CGameServer::~CGameServer() {
    // Closing reaches the announcer, the transport, admission and the game, so it has to run while
    // all of them are alive. After an earlier Close it finds no sockets left.
    Close();
    // The transport's sockets go before the parts they report to.
    m_transport.reset();
}

void CGameServer::SetListing(IListing* listing) {
    m_announcer->SetListing(listing);
}
void CGameServer::SetNickChecks(INickChecks* checks) {
    m_admission->SetNickChecks(checks);
}

OpenResult CGameServer::OpenServer() {
    m_window.ClearChat();
    // Listening comes before the roster and the role are touched, so a port that cannot be had
    // leaves both as they were; only the chat is already cleared. If just the info port fails, the
    // transport has closed the game port again itself.
    if (const OpenResult opened = m_transport->Listen(); !opened)
        return opened;
    m_roster.Clear();
    // The host has no connection and never passes through admission, so its row is put in here,
    // ahead of any client's.
    m_roster.Add(kGreen);
    m_game.SetNetRole(kServer);
    m_announcer->Start();
    m_window.OnServerOpened();
    return {};
}

void CGameServer::Close() {
    // The order counts: the transport disconnects its sockets' signals before closing them, so no
    // OnSeatGone arrives for the seats, and admission is reset afterwards to clear them in one go.
    m_announcer->Stop();
    m_transport->Close();
    m_admission->Reset();
    // Close also runs from the destructor, when the game may be in another role; only the server
    // role is taken back.
    if (m_game.State().IsServer())
        m_game.SetNetRole(kNotNetworked);
}

bool CGameServer::IsOpen() const {
    // Tells of the game port alone: the server still counts as open after the info port has been
    // closed.
    return m_transport->IsOpen();
}

void CGameServer::CloseServer() {
    m_window.ClearConsole();
    m_window.SetConsoleLine(0, tr("Server wird geschlossen...bitte warten...").toStdString());
    // The game has left the server role and the connections are gone before ServerClosed and the
    // window's notice run. Close by itself shows nothing, which is why the destructor uses it and
    // not this method.
    Close();
    m_game.ServerClosed();
    m_window.OnServerClosed();
    m_window.ClearChatInput();
}

void CGameServer::SendTo(int seat, const ServerMessage& message) {
    m_admission->SendTo(seat, message);
}
void CGameServer::Broadcast(const ServerMessage& message, int leaveOut) {
    m_admission->Broadcast(message, leaveOut);
}
void CGameServer::OnGameEvent(const GameEvent& event) {
    m_relay->OnGameEvent(event);
}
void CGameServer::SendChat(int colour, std::string_view text, int leaveOut) {
    m_relay->SendChat(colour, text, leaveOut);
}
void CGameServer::SendShout(int colour, int number) {
    m_relay->SendShout(colour, number);
}
void CGameServer::SendHostRename(const std::string& oldName, const std::string& newName) {
    m_relay->SendHostRename(oldName, newName);
}
void CGameServer::SendGuestbookNotice(int seat) {
    m_relay->SendGuestbookNotice(seat);
}
void CGameServer::FeedSeat(int seat, std::span<const std::uint8_t> bytes) {
    // Takes the same way as bytes read from a socket: reassembled, decoded, then handed to
    // OnMessage. The seat needs no socket for this, but admission must have it in use or the
    // messages are dropped.
    m_transport->Feed(seat, bytes);
}
void CGameServer::StartGameWith(int colour) {
    // With no listening port the call does nothing.
    if (IsOpen())
        m_relay->StartGameWith(colour);
}
void CGameServer::ToggleAllowPlay(int seat) {
    m_relay->ToggleAllowPlay(seat);
}
void CGameServer::ToggleLockAll() {
    m_admission->ToggleLockAll();
}
void CGameServer::ToggleLockAnonymous() {
    m_admission->ToggleLockAnonymous();
}
void CGameServer::ShowClientAddresses() {
    m_admission->ShowClientAddresses();
}
void CGameServer::LetComputerPlayGreen() {
    m_relay->LetComputerPlayGreen();
}
void CGameServer::RemoveClient(int seat, bool announce, int kicker) {
    m_admission->RemoveClient(seat, announce, kicker);
}
void CGameServer::CompleteAdmission(int seat, const std::string& name) {
    m_admission->CompleteAdmission(seat, name);
}
void CGameServer::AcceptRename(int seat, const std::string& name) {
    m_admission->AcceptRename(seat, name);
}

CGameServer::SeatState CGameServer::State(int seat) const {
    return m_admission->State(seat);
}
bool CGameServer::SeatUsed(int seat) const {
    return m_admission->SeatUsed(seat);
}
bool CGameServer::Moderator(int seat) const {
    return m_admission->Moderator(seat);
}
void CGameServer::SetModerator(int seat, bool moderator) {
    m_admission->SetModerator(seat, moderator);
}
const std::string& CGameServer::PendingName(int seat) const {
    // Passed on as a reference, not a copy; a caller that needs the text after the seat has
    // changed must copy it first.
    return m_admission->PendingName(seat);
}
const std::string& CGameServer::PendingToken(int seat) const {
    return m_admission->PendingToken(seat);
}
const std::string& CGameServer::SeatAddress(int seat) const {
    return m_admission->SeatAddress(seat);
}
int CGameServer::SeatSerial(int seat) const {
    return m_admission->SeatSerial(seat);
}
int CGameServer::ClientCount() const {
    return m_admission->ClientCount();
}
int CGameServer::NextSeat() const {
    return m_admission->NextSeat();
}
bool CGameServer::LockedForAll() const {
    return m_admission->LockedForAll();
}
bool CGameServer::LockedForAnonymous() const {
    return m_admission->LockedForAnonymous();
}
void CGameServer::SetLockedForAll(bool locked) {
    m_admission->SetLockedForAll(locked);
}
void CGameServer::SetLockedForAnonymous(bool locked) {
    m_admission->SetLockedForAnonymous(locked);
}
const QString& CGameServer::PublicAddress() const {
    return m_announcer->PublicAddress();
}
quint16 CGameServer::GamePort() const {
    // The port really bound, which differs from the option when that is 0 and the system picks
    // one; 0 while the server is closed.
    return m_transport->GamePort();
}
quint16 CGameServer::InfoPort() const {
    // Also 0 once the info port alone has been closed, even though the game goes on.
    return m_transport->InfoPort();
}

} // namespace tavo::net
