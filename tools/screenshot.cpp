// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-screenshot: the README's pictures. A seeded game with the computer on every colour played
// for a while; the first start; a game left open and offered again at the next start; or the online
// service dialog. In the language the game would start in (TAVO_LANGUAGE).
#include "game/die.h"
#include "game/gamesetup.h"
#include "lobby/servicedialog.h"
#include "platform/language.h"
#include "platform/userinterface.h"
#include "shell/gameapp.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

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
    void ChooseFile(QWidget*, tavo::FileDialogMode, const QString&, const QString&, const QString&,
                    std::function<void(const QString&)> chosen) override {
        chosen({});
    }
    bool OpenUrl(const QUrl&) override { return false; }
    tavo::SoundResult PlaySound(const QString&) override { return tavo::SoundResult::Failed; }
};

// Lets the computer play the first colours' turns and stops on one of green's with its die thrown,
// as a person sees the board while choosing a piece.
void PlayUntilGreenChooses(tavo::CGameDlg& window, int throws) {
    window.Parts().StopComputerTimer();
    auto& s = tavo::CGameSetup::State(window.Game());
    window.Game().OnDiceRed();
    for (int n = 0; n < throws; ++n) {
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
}

// The window with the question the next start asks drawn over it where it stands.
int ShootResumed(QApplication& app, const QString& output) {
    QTemporaryDir startDir;
    CSilentUserInterface silent;
    {
        tavo::CGameDlg before(silent, tavo::CSettings{}, startDir.path());
        before.Game().SetDieSource(tavo::CRandomDie(20261218));
        tavo::CGameSetup::State(before.Game()).g_computer = {true, true, true, false};
        PlayUntilGreenChooses(before, 120);
        before.Parts().SavedGames().KeepForNextStart();
    }
    tavo::CQtUserInterface ui;
    tavo::CGameDlg window(ui, tavo::CSettings{}, startDir.path());
    window.Parts().ChooseStartSize();
    window.show();
    bool saved = false;
    QTimer::singleShot(600, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return app.exit(1);
        // The game as it will be taken up, behind the question.
        box->button(QMessageBox::Yes)->click();
        QTimer::singleShot(300, [&, boxPicture = box->grab()] {
            QPixmap picture = window.grab();
            QPainter painter(&picture);
            const QPoint at = window.mapFromGlobal(window.geometry().center()) - boxPicture.rect().center();
            painter.drawPixmap(at, boxPicture);
            painter.setPen(QColor(90, 90, 90));
            painter.drawRect(QRect(at, boxPicture.size()).adjusted(-1, -1, 0, 0));
            painter.end();
            saved = picture.save(output);
            app.exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The game's texts and the boxes' buttons in the language the game would start in.
    tavo::CTranslations translations;
    translations.Apply(tavo::StartLanguage());
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        qWarning("usage: tavo-screenshot OUTPUT.png [THROWS|resumed|service]  (0: the first start; "
                 "service: the online service dialog)");
        return 2;
    }
    if (args.size() > 2 && args[2] == QLatin1String("resumed"))
        return ShootResumed(app, args[1]);
    const int throws = args.size() > 2 ? args[2].toInt() : 160;
    QTemporaryDir startDir;
    CSilentUserInterface ui;
    tavo::CGameDlg window(ui, tavo::CSettings{}, startDir.path());
    window.Game().SetDieSource(tavo::CRandomDie(20261218));
    window.Parts().ChooseStartSize();
    if (args.size() > 2 && args[2] == QLatin1String("service")) {
        tavo::CGameSetup::State(window.Game()).g_computer = {true, true, true, false};
        window.show();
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
        window.show();
        window.activateWindow();
        QTimer::singleShot(600, [&] { app.exit(window.grab().save(args[1]) ? 0 : 1); });
        return app.exec();
    }
    tavo::CGameSetup::State(window.Game()).g_computer = {true, true, true, false};
    window.show();
    window.activateWindow();
    QTimer::singleShot(300, [&] {
        PlayUntilGreenChooses(window, throws);
        QTimer::singleShot(300, [&] {
            const bool saved = window.grab().save(args[1]);
            app.exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}
