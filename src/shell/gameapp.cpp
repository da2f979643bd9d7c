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
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavo {

CGameApp::CGameApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("TAVO"));
    setApplicationVersion(QLatin1String(kVersion));
    setDesktopFileName(QStringLiteral("tavo"));
}

void CGameApp::LoadTranslations() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

int CGameApp::Run() {
    CSingleInstance instance;
    if (!instance.Claim())
        return 0;
    LoadTranslations();
    CQtUserInterface ui;
    // Before the window, which withdraws its server's announcement when it goes.
    lan::CAvahiAnnouncer announcer;
    lan::CAvahiBrowser browser;
    CGameDlg window(ui, CSettings::Load(), QDir::currentPath());
    window.Parts().SetSoundFolders(InstalledSoundFolders());
    window.Parts().SetLan(&announcer, &browser);
    instance.SetWindow(&window);
    window.Parts().ChooseStartSize();
    if (window.Parts().StartsMaximized())
        window.showMaximized();
    else
        window.show();
    return exec();
}

} // namespace tavo
