// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the pages a person reads: the browser's choice between German and English. The
// scripts' answers to the game are the protocol's and have no language.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavo::webservice {

enum class PageLanguage { German, English };

// From an Accept-Language header: the one of the two the browser prefers (by its q values, in its
// order on a tie); German when it names neither.
PageLanguage PageLanguageFor(const QByteArray& acceptLanguage);
// "de" or "en".
QString LanguageCode(PageLanguage language);
// A German text of the pages (marked QT_TRANSLATE_NOOP in the context "tavo::webservice::Pages") in
// the language.
QString PageText(PageLanguage language, const char* german);

} // namespace tavo::webservice
