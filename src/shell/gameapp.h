// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application: one copy per desktop, in the chosen or the desktop's language, the main window.
#pragma once

#include "platform/language.h"

#include <QApplication>

namespace tavo {

// The language to start in: the setting "language", else the desktop's. Needs no application.
Language StartLanguage();

class CGameApp : public QApplication {
    Q_OBJECT
public:
    CGameApp(int& argc, char** argv);
    // Runs the game until the player leaves; a second copy only brings the first to the front.
    // "Einstellungen > Sprache" switches `translations`.
    int Run(CTranslations& translations);
};

} // namespace tavo
