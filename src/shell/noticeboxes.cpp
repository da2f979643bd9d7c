// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes for the server's and the online services' notices.
#include "shell/noticeboxes.h"

#include "platform/settings.h"
#include "platform/userinterface.h"

namespace tavo {

// Turns what the server and the online services report into message boxes shown through
// IUserInterface. Each report comes in as an enum or an answer struct, and a switch or an early
// return picks text and icon. The boxes only inform, except the question about a newer version,
// whose answer is handled in a callback. The download page is read from the settings once, at
// construction, so a later change of that setting is not seen here.
CNoticeBoxes::CNoticeBoxes(IUserInterface& ui, const CSettings& settings)
    : m_ui(ui), m_downloadPage(settings.Value(setting::kDownloadPage)) {}

// The switch has no default, so a compiler that checks enum switches can point out a new value
// without a case.
void CNoticeBoxes::ShowOpenFailure(net::OpenFailure failure) {
    switch (failure) {
    case net::OpenFailure::PortInUse:
        m_ui.Notify(nullptr, tr("TAVO [Fehler]"),
                    tr("Die Socketinitialisierung ist fehlgeschlagen.\n\nPro Computer kann "
                       "immer nur ein Server geöffnet werden."),
                    MsgIcon::Stop);
        break;
    case net::OpenFailure::GamePort:
        m_ui.Notify(nullptr, tr("TAVO [Onlinespiel]"), tr("Server konnte nicht geöffnet werden! - Code 1"),
                    MsgIcon::Stop);
        break;
    // Neither value opens a box, so a caller may pass on the result of an opening without first
    // testing it for None.
    case net::OpenFailure::InfoPort:
    case net::OpenFailure::None:
        break;
    }
}

// Only BehindRouter uses `homePage`; for the other notices its value does not matter.
void CNoticeBoxes::ShowServerNotice(net::ServerNotice notice, const QString& homePage) {
    switch (notice) {
    // The box only reports the lowered speed and does not set it. The 500 is part of the text, so
    // another limit means editing this string and its translations.
    case net::ServerNotice::PublicSpeedLowered:
        m_ui.Notify(nullptr, tr("TAVO [Computergeschwindigkeit]"),
                    tr("Für öffentliche Onlinespiele beträgt die maximal erlaubte\n"
                       "Geschwindigkeit der Computerspieler 500ms/Zug.\n\nDie Geschwindigkeit "
                       "wurde auf 500ms pro Zug gesetzt."),
                    MsgIcon::Exclamation);
        break;
    case net::ServerNotice::AllComputerRefused:
        m_ui.Notify(nullptr, tr("TAVO [KI]"),
                    tr("In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer "
                       "fahren zu lassen."),
                    MsgIcon::Exclamation);
        break;
    case net::ServerNotice::AcceptFailed:
        m_ui.Notify(nullptr, tr("TAVO [Kritischer Netzwerkfehler]"),
                    tr("Fehler beim Verbinden mit dem Client (Accept)"), MsgIcon::Stop);
        break;
    // The address is put in after the translation is looked up, so each translation has to keep
    // the %1.
    case net::ServerNotice::BehindRouter:
        m_ui.Notify(nullptr, tr("TAVO-Connect"),
                    tr("Du befindest dich wahrscheinlich hinter einem Router.\n\nUm einen "
                       "Server hinter Routern betreiben zu können,\nmüssen an diesem einige "
                       "Einstellungen vorgenommen werden.\nHilfe zu diesem Thema findest Du "
                       "unter %1\n\nDer Server läuft jetzt nur im privaten Modus.")
                        .arg(homePage),
                    MsgIcon::Exclamation);
        break;
    case net::ServerNotice::NotListed:
        m_ui.Notify(nullptr, tr("TAVO-Connect"),
                    tr("Keine direkte Verbindung zum Internet vorhanden.\nOder Fehler beim "
                       "Eintragen in die Serverliste.\n\nDer Server läuft jetzt im privaten "
                       "Modus."),
                    MsgIcon::Exclamation);
        break;
    }
}

// A free function, so that code without a CNoticeBoxes can show the box over its own parent. It
// borrows the class's tr() to keep the texts in that translation context. `closed` is moved on to
// Notify without being tested and may be empty.
void ShowDatabaseUnreachable(IUserInterface& ui, QWidget* parent, std::function<void()> closed) {
    ui.Notify(parent, CNoticeBoxes::tr("Update-Check"),
              CNoticeBoxes::tr("Die Datenbank ist momentan nicht erreichbar.\n\nBitte prüfe nach, ob Du "
                               "mit dem Internet verbunden bist."),
              MsgIcon::Exclamation, std::move(closed));
}

void CNoticeBoxes::OnUpdateCheckWithoutService() {
    m_ui.Notify(nullptr, tr("Update-Check"), ServiceNotSetText(tr("Der Update-Check")), MsgIcon::Exclamation);
}

// `reachable` is tested before `newer`: a failed request has to be told as such and not as "no
// newer version".
void CNoticeBoxes::OnVersionAnswer(const online::VersionAnswer& version) {
    const QString caption = tr("Update-Check");
    if (!version.reachable) {
        m_ui.Notify(nullptr, caption,
                    tr("Der Versions-Server ist momentan nicht erreichbar.\n\nBitte prüfe "
                       "nach, ob Du mit dem Internet verbunden bist."),
                    MsgIcon::Exclamation);
        return;
    }
    if (!version.newer) {
        m_ui.Notify(nullptr, caption, tr("Es wurde keine aktuellere Version gefunden."),
                    MsgIcon::Information);
        return;
    }
    // fromLatin1() turns each byte into one character, so no byte of the version can fail to
    // convert.
    const QString text = tr("Es wurde eine aktuellere Version gefunden:\n\n\t  %1\n\nSoll die "
                            "TAVO-Homepage geöffnet werden?")
                             .arg(QString::fromLatin1(version.version.c_str()));
    // The callback captures `this`, so the object has to live until the question is answered.
    m_ui.Ask(nullptr, caption, text, MsgIcon::Question, [this](MsgAnswer answer) {
        // Without a download page a Yes just closes the question.
        if (answer == MsgAnswer::Yes && !m_downloadPage.isEmpty())
            m_ui.OpenUrl(QUrl(m_downloadPage));
    });
}

// A server in private mode and an unregistered nickname each get their own explanation; Open goes
// straight to the browser without a box, and None does nothing.
void CNoticeBoxes::OnGuestbookPage(const online::GuestbookPage& page) {
    using Kind = online::GuestbookPage::Kind;
    const QString caption = tr("TAVO [Gästebuch]");
    switch (page.kind) {
    case Kind::PrivateServer:
        m_ui.Notify(nullptr, caption,
                    tr("Der Server befindet sich im privaten Modus.\n\nDas Gästebuch dieses "
                       "Spielers kann nicht aufgerufen werden."),
                    MsgIcon::Information);
        break;
    case Kind::NotRegistered:
        m_ui.Notify(nullptr, caption,
                    tr("Das Gästebuch dieses Spielers kann nicht aufgerufen werden.\n\nEs "
                       "handelt sich um keinen registrierten Nicknamen."),
                    MsgIcon::Information);
        break;
    case Kind::Open:
        m_ui.OpenUrl(page.url);
        break;
    case Kind::None:
        break;
    }
}

} // namespace tavo
