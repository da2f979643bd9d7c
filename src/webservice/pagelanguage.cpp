// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pages' language from the browser's header, and their English texts.
#include "webservice/pagelanguage.h"

#include <QTranslator>

namespace tavo::webservice {

// Keeps the highest q seen for each language and compares them at the end.
// "en-US,en;q=0.9,de;q=0.8" gives English 1 against German 0.8, so English.
PageLanguage PageLanguageFor(const QByteArray& acceptLanguage) {
    double german = 0;
    double english = 0;
    bool englishFirst = false;
    for (const QByteArray& item : acceptLanguage.split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray tag = parts.front().trimmed().toLower();
        double q = 1;
        for (qsizetype n = 1; n < parts.size(); ++n) {
            const QByteArray parameter = parts[n].trimmed();
            if (parameter.startsWith("q=")) {
                bool ok = false;
                q = parameter.mid(2).toDouble(&ok);
                // An unreadable or out-of-range q becomes 0, which cannot exceed the starting
                // value, so the item is ignored.
                if (!ok || q < 0 || q > 1)
                    q = 0;
            }
        }
        // Only the part before the first hyphen counts: "de-AT" is German, while "den" is not.
        const QByteArray primary = tag.left(tag.indexOf('-') < 0 ? tag.size() : tag.indexOf('-'));
        if (primary == "de" && q > german) {
            german = q;
        } else if (primary == "en" && q > english) {
            // Remembers that English counted before any German did, which decides a tie: "en,de"
            // gives English, "de,en" German.
            englishFirst = englishFirst || german == 0;
            english = q;
        }
    }
    return english > german || (english > 0 && english == german && englishFirst) ? PageLanguage::English
                                                                                  : PageLanguage::German;
}

QString LanguageCode(PageLanguage language) {
    return language == PageLanguage::English ? QStringLiteral("en") : QStringLiteral("de");
}

QString PageText(PageLanguage language, const char* german) {
    if (language == PageLanguage::German)
        return QString::fromUtf8(german);
    // Loaded once, and only read afterwards: the pages are made on the service's one thread.
    static const QTranslator* const english = [] {
        // Not installed in the application, only asked directly below, and kept for the rest of
        // the run. If loading fails it stays empty and finds nothing.
        auto* translator = new QTranslator;
        if (!translator->load(QStringLiteral(":/i18n/tavo-webservice_en.qm")))
            qWarning("the English pages' translation is missing; they are shown in German");
        return translator;
    }();
    const QString text = english->translate("tavo::webservice::Pages", german);
    // The German text is the lookup key as well as the fallback, so a text without a translation
    // appears in German, one by one.
    return text.isEmpty() ? QString::fromUtf8(german) : text;
}

} // namespace tavo::webservice
