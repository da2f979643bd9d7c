// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: board, die buttons, console, player list, chat, menu, keys and timers. What it is
// made of lives in CWindowParts (shell/windowparts.h).
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavo {

class CChatView;
class CGame;
class CPlayerList;
class CSettings;
class CWindowParts;
class IUserInterface;
namespace net {
class CGameClient;
class CGameServer;
} // namespace net

class CGameDlg : public QMainWindow {
    Q_OBJECT
public:
    CGameDlg(IUserInterface& ui, CSettings settings, QString startDir, QWidget* parent = nullptr);
    ~CGameDlg() override;

    CGame& Game();
    // Everything the window is made of, for the program's start and for tests.
    CWindowParts& Parts() { return *m_parts; }

    // The command table's dispatch; unknown numbers do nothing.
    void OnCommand(int id);
    QAction* Action(int id) const;
    // The icon number last put on a colour's die button.
    int DieFace(int colour) const;
    QPushButton* DieButton(int colour) const;
    QWidget* ClientArea() const;
    CChatView* ChatView() const;
    CPlayerList* PlayerList() const;
    QListWidget* Console() const;
    QLineEdit* ChatInput() const;
    // The own server, or the connection to another copy's server.
    net::CGameServer* Server() const;
    net::CGameClient* Client() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<CWindowParts> m_parts;
};

} // namespace tavo
