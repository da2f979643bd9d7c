// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML pages a person sees: a guestbook and the registration form, outside text always escaped.
#pragma once

#include "webservice/guestbook.h"
#include "webservice/pagelanguage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavo::webservice {

QString EscapeHtml(const QString& text);

// The SHA-256 digest of the pages' style block, in base 64, for the security policy.
QByteArray StyleDigest();

// `token` goes into the form, to be posted back with it.
// Each page in the language asked for; a notice comes in it already.
QByteArray GuestbookPage(const QString& owner, const QList<CGuestbook::Entry>& entries, const QString& notice,
                         const QString& token, PageLanguage language = PageLanguage::German);
QByteArray UnknownPlayerPage(PageLanguage language = PageLanguage::German);
// `notice` tells the outcome of the last attempt; the form is left out once `done`.
QByteArray RegistrationPage(const QString& notice, bool done, const QString& token,
                            PageLanguage language = PageLanguage::German);
QByteArray RegistrationClosedPage(PageLanguage language = PageLanguage::German);
// The database does not answer: nothing was read or written.
QByteArray UnavailablePage(PageLanguage language = PageLanguage::German);

// The front page: registration, the public servers and a way to a player's guestbook.
QByteArray IndexPage(bool registrationOpen, PageLanguage language = PageLanguage::German);
struct ListedServer {
    QString name;
    QString address;
};
QByteArray ServerListPage(const QList<ListedServer>& servers, PageLanguage language = PageLanguage::German);

} // namespace tavo::webservice
