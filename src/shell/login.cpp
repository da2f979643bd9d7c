// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The login request and its failure boxes.
#include "shell/login.h"

#include "online/endpoints.h"
#include "online/fetch.h"
#include "online/servicecontract.h"
#include "platform/userinterface.h"
#include "shell/noticeboxes.h"

#include <QCoreApplication>

namespace tavo {

namespace {

// Sends the login's nickname and password to the web service and reports through a callback
// whether they passed. RequestLogin builds the request and hands it to the fetcher together with a
// handler for the answer. That handler ends in one of three ways: no answer, an answer without a
// token, or a token stored in the login. The first two show a box before `done(false)`, the last
// calls `done(true)`. The purpose picks the wording and decides whether a rejected login is wiped.
struct LoginTexts {
    Q_DECLARE_TR_FUNCTIONS(tavo::Login)
};

} // namespace

void RequestLogin(online::CFetcher& fetcher, IUserInterface& ui, QWidget* parent, Login& login,
                  LoginFor purpose, std::function<void(bool ok)> done) {
    const std::string request = online::BuildRequest(
        service::kAuthUser, {{"name", login.nickname.toStdString()}, {"pass", login.password.toStdString()}});
    // `ui` and `login` are captured by reference and `parent` as a bare pointer, so all three must
    // still exist when the answer comes.
    fetcher.FetchService(request, [&ui, parent, &login, purpose, done](bool ok, const QByteArray& answer) {
        const bool connecting = purpose == LoginFor::Connecting;
        if (!ok) {
            if (connecting)
                ui.Notify(parent, LoginTexts::tr("Update-Check"),
                          LoginTexts::tr("Der User-Server ist momentan nicht erreichbar.\n\nBitte prüfen "
                                         "nach, ob Du mit dem Internet verbunden bist."),
                          MsgIcon::Exclamation);
            else
                ShowDatabaseUnreachable(ui, parent);
            return done(false);
        }
        const auto token = online::ReadLogin(answer.toStdString());
        if (!token) {
            ui.Notify(parent, LoginTexts::tr("TAVO [Authentifizierung]"),
                      connecting ? LoginTexts::tr("Der Nickname konnte nicht authentifiziert werden.\n\n"
                                                  "Bitte achte genau auf Groß/Kleinschreibung.")
                                 : LoginTexts::tr("Der Nickname konnte nicht authentifiziert werden.\n\n"
                                                  "Bitte achte genau auf Groß/Kleinschreibung!"),
                      MsgIcon::Exclamation);
            // A rename writes the new name and password into the login before it asks, so a
            // rejected pair would otherwise stay there as the current one. When connecting, the
            // input is kept.
            if (!connecting) {
                login.nickname.clear();
                login.password.clear();
            }
            return done(false);
        }
        // Stored before `done` runs, because the rename's callback reads the token from the login.
        login.token = *token;
        done(true);
    });
}

} // namespace tavo
