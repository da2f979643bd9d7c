// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-screenshot: plays a seeded game with the computer on every colour for a while and saves
// the window as a picture, for the README; in the language the game would start in (TAVO_LANGUAGE).
#include "game/die.h"
#include "game/gamesetup.h"
#include "lobby/servicedialog.h"
#include "platform/language.h"
#include "platform/userinterface.h"
#include "shell/gameapp.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Nobody is asked anything while the picture is taken.
class CSilentUserInterface : public tavo::IUserInterface {
public:
    void Notify(QWidget*, const QString&, const QString&, tavo::MsgIcon,
                std::function<void()> closed) override {
        if (closed)
            closed();
    }
    void Ask(QWidget*, const QString&, const QString&, tavo::MsgIcon,
             std::function<void(tavo::MsgAnswer)> answered) override {
        answered(tavo::MsgAnswer::No);
    }
    QString OpenFileName(QWidget*, const QString&) override { return {}; }
    bool OpenUrl(const QUrl&) override { return false; }
    tavo::SoundResult PlaySound(const QString&) override { return tavo::SoundResult::Failed; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        qWarning("usage: tavo-screenshot OUTPUT.png [THROWS|service]  (0: the first start; service: "
                 "the online service dialog)");
        return 2;
    }
    tavo::CTranslations translations;
    translations.Apply(tavo::StartLanguage());
    const int throws = args.size() > 2 ? args[2].toInt() : 160;
    QTemporaryDir startDir;
    CSilentUserInterface ui;
    tavo::CGameDlg window(ui, tavo::CSettings{}, startDir.path());
    window.Game().SetDieSource(tavo::CRandomDie(20261218));
    auto& state = tavo::CGameSetup::State(window.Game());
    state.g_computer = {true, true, true, false};
    window.show();
    if (args.size() > 2 && args[2] == QLatin1String("service")) {
        tavo::CSettings settings;
        settings.Set(tavo::setting::kServiceBase, QStringLiteral("https://tavo.example.org:8443/"));
        settings.Set(tavo::setting::kCaCertificate, QStringLiteral("/home/anna/tavo-ca.pem"));
        tavo::COnlineServiceDlg dialog(ui, settings, &window);
        dialog.show();
        QTimer::singleShot(600, [&] { app.exit(dialog.grab().save(args[1]) ? 0 : 1); });
        return app.exec();
    }
    // THROWS 0: the window as a first start shows it.
    if (throws == 0) {
        QTimer::singleShot(600, [&] { app.exit(window.grab().save(args[1]) ? 0 : 1); });
        return app.exec();
    }
    QTimer::singleShot(300, [&] {
        window.Parts().StopComputerTimer();
        auto& s = tavo::CGameSetup::State(window.Game());
        window.Game().OnDiceRed();
        for (int n = 0; n < throws; ++n) {
            // Green is a person here; let the computer play its turns too, but stop on one of them
            // with a die thrown, as a person sees the board while choosing a piece.
            s.g_computer[3] = n < throws - 8;
            window.Game().OnComputerTimer();
        }
        for (int n = 0; n < 12 && !(s.g_turn[3] && window.Game().Cells().Die(3) != 0); ++n) {
            if (s.g_turn[3])
                window.Game().OnDiceGreen();
            else
                window.Game().OnComputerTimer();
        }
        window.Parts().RedrawBoard();
        QTimer::singleShot(300, [&] {
            const bool saved = window.grab().save(args[1]);
            app.exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}
