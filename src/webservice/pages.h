// The HTML pages a person sees: a guestbook and the registration form, outside text always escaped.
#pragma once

#include "webservice/guestbook.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavo::webservice {

QString EscapeHtml(const QString& text);

QByteArray GuestbookPage(const QString& owner, const QList<CGuestbook::Entry>& entries, const QString& notice);
QByteArray UnknownPlayerPage();
// `notice` tells the outcome of the last attempt; the form is left out once `done`.
QByteArray RegistrationPage(const QString& notice, bool done);
QByteArray RegistrationClosedPage();

} // namespace tavo::webservice
