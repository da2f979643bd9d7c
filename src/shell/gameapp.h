// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application: one copy per desktop, German texts, the main window.
#pragma once

#include <QApplication>

namespace tavo {

class CGameApp : public QApplication {
    Q_OBJECT
public:
    CGameApp(int& argc, char** argv);
    // Runs the game until the player leaves; a second copy only brings the first to the front.
    int Run();

private:
    void LoadTranslations();
};

} // namespace tavo
