// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the application.
#include "shell/gameapp.h"
#include "common/version.h"

#include "lan/avahiannouncer.h"
#include "lan/avahibrowser.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "shell/gamedlg.h"
#include "shell/singleinstance.h"
#include "shell/soundfolder.h"
#include "shell/windowparts.h"

#include <QDir>
#include <QLocale>

namespace tavo {

// Builds the application and its main window and runs the event loop. The constructor sets the
// names; Run then claims the single instance, creates the services and the window, wires them
// together and shows the window.
CGameApp::CGameApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("TAVO"));
    setApplicationVersion(QLatin1String(kVersion));
    setDesktopFileName(QStringLiteral("tavo"));
}

Language StartLanguage() {
    return ChooseLanguage(CSettings::Load().Value(setting::kLanguage), QLocale::system().uiLanguages());
}

int CGameApp::Run(CTranslations& translations) {
    CSingleInstance instance;
    // Ends before the settings are loaded or a window is made.
    if (!instance.Claim())
        return 0;
    CQtUserInterface ui;
    // Before the window, which withdraws its server's announcement when it goes.
    lan::CAvahiAnnouncer announcer;
    lan::CAvahiBrowser browser;
    // The current directory becomes the window's start folder, so a change to the data folder has
    // to come before Run.
    CGameDlg window(ui, CSettings::Load(), QDir::currentPath());
    window.Parts().SetSoundFolders(InstalledSoundFolders());
    window.Parts().SetLan(&announcer, &browser);
    window.Parts().SetTranslations(&translations);
    instance.SetWindow(&window);
    window.Parts().ChooseStartSize();
    if (window.Parts().StartsMaximized())
        window.showMaximized();
    else
        window.show();
    return exec();
}

} // namespace tavo
