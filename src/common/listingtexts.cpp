// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's lines of an open server.
#include "common/listingstatus.h"

#include <QCoreApplication>

namespace tavo {

namespace {

// A server without a window shows them as they stand; the window in its language.
std::string Text(const char* german) {
    return QCoreApplication::translate("tavo::ListingTexts", german).toStdString();
}

// The blanks are part of the texts.
const char* KindText(ListingStatus::Kind kind) {
    switch (kind) {
    case ListingStatus::Kind::Unknown:
        return QT_TRANSLATE_NOOP("tavo::ListingTexts", "   [Unknown]:    ");
    case ListingStatus::Kind::Local:
        return QT_TRANSLATE_NOOP("tavo::ListingTexts", "   [Lokal]:     ");
    case ListingStatus::Kind::Internet:
        return QT_TRANSLATE_NOOP("tavo::ListingTexts", "   [Internet]: ");
    case ListingStatus::Kind::Router:
        return QT_TRANSLATE_NOOP("tavo::ListingTexts", "   [Router]:   ");
    }
    return "";
}

} // namespace

std::vector<std::string> ListingLines(const ListingStatus& status) {
    if (status.mode == ListingStatus::Mode::Opening)
        return {Text(QT_TRANSLATE_NOOP("tavo::ListingTexts", "Server geöffnet - TCP/IP:  Bitte warten..."))};
    std::vector<std::string> lines{
        Text(status.mode == ListingStatus::Mode::Public
                 ? QT_TRANSLATE_NOOP("tavo::ListingTexts", "STATUS: SERVER -> MODUS: [öffentlich]")
                 : QT_TRANSLATE_NOOP("tavo::ListingTexts", "STATUS: SERVER -> MODUS: [privat]")),
        " "};
    for (std::size_t k = 0; k < status.addresses.size(); ++k)
        lines.push_back(" -> IP#" + std::to_string(k + 1) + Text(KindText(status.addresses[k].kind)) +
                        status.addresses[k].address);
    return lines;
}

} // namespace tavo
