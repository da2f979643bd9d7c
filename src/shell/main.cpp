// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TAVO: a race game for one to four players.
#include "shell/commandline.h"
#include "shell/gameapp.h"

#include <cstdio>

int main(int argc, char** argv) {
    const tavo::CommandLine line = tavo::ParseCommandLine(argc, argv);
    if (line.error) {
        std::fprintf(stderr, "tavo: %s „tavo --help“ zeigt die Optionen.\n", qUtf8Printable(*line.error));
        return 2;
    }
    // Both answer without a display.
    if (line.help || line.version) {
        std::fputs(qUtf8Printable(line.help ? tavo::UsageText() : tavo::VersionText()), stdout);
        return 0;
    }
    tavo::BeginDisplayGuard();
    tavo::CGameApp app(argc, argv);
    tavo::EndDisplayGuard();
    if (line.dataDir) {
        QString error;
        if (!tavo::EnterDataDir(*line.dataDir, error)) {
            std::fprintf(stderr, "tavo: %s\n", qUtf8Printable(error));
            return 1;
        }
    }
    return app.Run();
}
