// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The own login, held once, and its request to the web service for connecting and for renaming.
#pragma once

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace tavo {

class IUserInterface;
namespace online {
class CFetcher;
}

struct Login {
    QString serverAddress; // the server last connected to
    QString nickname;
    QString password;
    bool anonymous = true;
    std::string token; // from the last login that passed
};

enum class LoginFor { Connecting, Renaming };

// authuser.php for the login's nickname and password. A failure shows the purpose's box and
// answers false; a rename that is not authenticated also forgets nickname and password. A login
// that passes keeps its token and answers true.
void RequestLogin(online::CFetcher& fetcher, IUserInterface& ui, QWidget* parent, Login& login,
                  LoginFor purpose, std::function<void(bool ok)> done);

} // namespace tavo
