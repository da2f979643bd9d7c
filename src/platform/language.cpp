// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the language and installing its translations.
#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace tavo {

// Settles on German or English and keeps the application's translators in step with that choice.
// ChooseLanguage turns the setting and the desktop's languages into a Language; Load then fills
// the translators and notes in m_current which language really came out, and Install puts in the
// one that fits. Apply runs both steps in that order. Load and Install each begin with Remove, so
// at most one of the two translators is installed at a time.
Language ChooseLanguage(const QString& setting, const QStringList& desktopLanguages) {
    if (setting == QLatin1String("de"))
        return Language::German;
    if (setting == QLatin1String("en"))
        return Language::English;
    for (const QString& name : desktopLanguages) {
        // "de", "de-AT", "de_CH", "en-GB", ...
        const QString code = name.left(2).toLower();
        // The third character must not be a letter or digit: "de" and "de-AT" match, while a
        // longer code such as "deu" is passed over.
        if (code == QLatin1String("de") && (name.size() == 2 || !name.at(2).isLetterOrNumber()))
            return Language::German;
        if (code == QLatin1String("en") && (name.size() == 2 || !name.at(2).isLetterOrNumber()))
            return Language::English;
    }
    return Language::German;
}

QString LanguageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("de");
}

CTranslations::~CTranslations() {
    Remove();
}

void CTranslations::Remove() {
    // An application that has gone took its translations with it.
    if (!QCoreApplication::instance())
        m_ownInstalled = m_qtInstalled = false;
    if (m_ownInstalled)
        QCoreApplication::removeTranslator(&m_own);
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
    m_ownInstalled = m_qtInstalled = false;
}

bool CTranslations::Load(Language language) {
    Remove();
    // German is assumed first, so an English file that fails to load leaves a consistent state for
    // Install.
    m_current = Language::German;
    m_hasQt = false;
    // Qt's own texts are English already; the program's are German.
    if (language == Language::English && m_own.load(QStringLiteral(":/i18n/tavo_en.qm")))
        m_current = Language::English;
    // Also reached when English was asked for but failed, because the program then shows its
    // German texts and Qt's should match.
    if (m_current == Language::German)
        m_hasQt = m_qt.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return m_current == language;
}

void CTranslations::Install() {
    Remove();
    QLocale::setDefault(m_current == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                       : QLocale(QLocale::German, QLocale::Germany));
    if (m_current == Language::English)
        m_ownInstalled = QCoreApplication::installTranslator(&m_own);
    else if (m_hasQt)
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
}

bool CTranslations::Apply(Language language) {
    const bool loaded = Load(language);
    Install();
    return loaded;
}

} // namespace tavo
