// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TAVO: a race game for one to four players.
#include "platform/language.h"
#include "shell/commandline.h"
#include "shell/gameapp.h"

#include <cstdio>

int main(int argc, char** argv) {
    const tavo::CommandLine line = tavo::ParseCommandLine(argc, argv);
    tavo::CTranslations translations;
    translations.Load(tavo::StartLanguage());
    if (line.error) {
        QCoreApplication core(argc, argv);
        translations.Install();
        // Read again with the translation in place, so that the refusal speaks its language.
        const tavo::CommandLine refused = tavo::ParseCommandLine(argc, argv);
        std::fprintf(stderr, "tavo: %s\n", qUtf8Printable(tavo::RefusalText(refused)));
        return 2;
    }
    // Both answer without a display.
    if (line.help || line.version) {
        QCoreApplication core(argc, argv);
        translations.Install();
        std::fputs(qUtf8Printable(line.help ? tavo::UsageText() : tavo::VersionText()), stdout);
        return 0;
    }
    tavo::BeginDisplayGuard(translations.Own());
    tavo::CGameApp app(argc, argv);
    tavo::EndDisplayGuard();
    translations.Install();
    if (line.dataDir) {
        QString error;
        if (!tavo::EnterDataDir(*line.dataDir, error)) {
            std::fprintf(stderr, "tavo: %s\n", qUtf8Printable(error));
            return 1;
        }
    }
    return app.Run(translations);
}
