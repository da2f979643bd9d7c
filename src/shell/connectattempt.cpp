// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Joining a server from the window.
#include "shell/connectattempt.h"

#include "lan/lan.h"
#include "net/hostlookup.h"
#include "net/netwindow.h"
#include "online/fetch.h"
#include "platform/userinterface.h"

#include <QHostAddress>
#include <QTimer>
#include <QWidget>

namespace tavo {

// Takes an attempt to join a server through login, name lookup and connection, with answers that
// arrive later through callbacks. Start numbers the attempt, and the callbacks compare their
// number with the current one, so late answers to an older attempt do nothing. The socket stays in
// m_connecting until it connects and goes to the connected hook, or until Failed or Abandon drops
// it. SetLookup must come before Start, since the lookup pointer starts out null.
CConnectAttempt::CConnectAttempt(Login& login, online::CFetcher& fetcher, IUserInterface& ui,
                                 net::IConsoleView& console, QWidget* parent, Hooks hooks)
    : QObject(parent), m_login(login), m_fetcher(fetcher), m_ui(ui), m_console(console), m_parent(parent),
      m_hooks(std::move(hooks)) {}

CConnectAttempt::~CConnectAttempt() {
    DropSocket();
}

void CConnectAttempt::DropSocket() {
    if (!m_connecting)
        return;
    // Disconnected first, so that abort cannot call back into refused; deleteLater because this
    // can run inside one of the socket's own signals.
    m_connecting->disconnect(this);
    m_connecting->abort();
    m_connecting->deleteLater();
    m_connecting = nullptr;
}

void CConnectAttempt::Start(const QString& address) {
    m_login.serverAddress = address;
    // The callbacks keep this copy: if a second Start makes m_attempt 2, the answer for attempt 1
    // finds 1 != 2 and returns.
    const int attempt = ++m_attempt;
    m_hooks.started();
    DropSocket();
    if (m_login.anonymous)
        return ResolveAndConnect(attempt);
    RequestLogin(m_fetcher, m_ui, m_parent, m_login, LoginFor::Connecting, [this, attempt](bool ok) {
        if (attempt != m_attempt)
            return;
        if (!ok)
            return Failed(attempt);
        ResolveAndConnect(attempt);
    });
}

void CConnectAttempt::ResolveAndConnect(int attempt) {
    const QString address = m_login.serverAddress;
    // A server on another port than the game's, as the local network's list gives it, is host:port.
    const lan::HostAndPort target = lan::SplitAddress(address);
    // An address ending in ":4000" gives port 4000; one without a port gets m_gamePort.
    const quint16 port = target.port.value_or(m_gamePort);
    m_lookup->LookUpName(target.host, [this, attempt, address, port](bool ok, const QStringList& addresses) {
        if (attempt != m_attempt)
            return;
        if (!ok) {
            m_ui.Notify(m_parent, tr("TAVO [Anmeldung fehlgeschlagen]"),
                        tr("Der angegebene Server \"%1\"\nist nicht erreichbar oder existiert nicht.\n\n"
                           "Bitte überprüfe deine Eingabe auf Richtigkeit.")
                            .arg(address),
                        MsgIcon::Stop);
            return Failed(attempt);
        }
        m_console.SetConsoleLine(0, tr("Verbinde mit Server...bitte warten...").toStdString());
        m_hooks.repaintConsole();
        auto* socket = new QTcpSocket(this);
        m_connecting = socket;
        // Child of the socket, so the timer goes when the socket is deleted.
        auto* limit = new QTimer(socket);
        limit->setSingleShot(true);
        const auto refused = [this, attempt, address, socket] {
            if (attempt != m_attempt || m_connecting != socket)
                return;
            m_ui.Notify(m_parent, tr("TAVO [Anmeldung fehlgeschlagen]"),
                        tr("Die angegebene Server-Adresse \"%1\" existiert,\nstellt jedoch keinen "
                           "TAVO-Service zur Verfügung.\n\nBitte überprüfe deine Eingabe auf "
                           "Richtigkeit.")
                            .arg(address),
                        MsgIcon::Stop);
            Failed(attempt);
        };
        connect(limit, &QTimer::timeout, this, refused);
        connect(socket, &QTcpSocket::errorOccurred, this, refused);
        connect(socket, &QTcpSocket::connected, this, [this, attempt, socket, limit] {
            if (attempt != m_attempt || m_connecting != socket)
                return;
            limit->stop();
            socket->disconnect(this);
            // Cleared before the hand-over: a later DropSocket would otherwise abort a socket that
            // is in use by then.
            m_connecting = nullptr;
            m_hooks.connected(socket);
            m_hooks.ended();
        });
        limit->start(m_connectTimeoutMs);
        socket->connectToHost(QHostAddress(addresses.front()), port);
    });
}

void CConnectAttempt::Failed(int attempt) {
    if (attempt != m_attempt)
        return;
    DropSocket();
    m_console.ClearConsole();
    m_console.SetConsoleLine(0, tr("Verbindung konnte nicht hergestellt werden.").toStdString());
    m_hooks.ended();
    m_hooks.failed();
}

void CConnectAttempt::Abandon() {
    // Raising the number is what silences a login or lookup still open; no hook runs here.
    ++m_attempt;
    DropSocket();
}

void CConnectAttempt::ProgressTick() {
    // Ticks draw 1 to 30 marks; the next one, at 31, just resets the count, so the full line
    // stands one tick longer.
    if (m_dotCount > 30) {
        m_dotCount = 1;
        return;
    }
    m_console.SetConsoleLine(2, (QStringLiteral("  ") + QString(m_dotCount, QChar(0xBB))).toStdString());
    ++m_dotCount;
}

} // namespace tavo
