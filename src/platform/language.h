// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The languages the program speaks: German, its own texts, and English from a translation.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace tavo {

enum class Language { German, English };

// The value of the "language" setting: "de", "en", or empty (or anything else) for the desktop's.
// The desktop's languages are tried in their order; German unless English comes first.
Language ChooseLanguage(const QString& setting, const QStringList& desktopLanguages);
// "de" or "en", as the setting and the translation files name them.
QString LanguageCode(Language language);

// The program's translation and Qt's own texts (standard buttons, keys) for one language, installed
// into the application; a new language replaces the one before, and every widget hears of it.
class CTranslations {
public:
    CTranslations() = default;
    CTranslations(const CTranslations&) = delete;
    CTranslations& operator=(const CTranslations&) = delete;
    ~CTranslations();

    // Loads the language's translations, installing nothing yet; false when English cannot be loaded,
    // and the program then speaks German.
    bool Load(Language language);
    // Into the application, which must exist by now.
    void Install();
    // Both, replacing the language before.
    bool Apply(Language language);
    Language Current() const { return m_current; }
    // The program's own translation, for texts needed before the application exists; none for German.
    const QTranslator* Own() const { return m_current == Language::English ? &m_own : nullptr; }

private:
    void Remove();

    QTranslator m_own;
    QTranslator m_qt;
    bool m_ownInstalled = false;
    bool m_qtInstalled = false;
    bool m_hasQt = false;
    Language m_current = Language::German;
};

} // namespace tavo
