// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its parts do the work, the window hands them its events.
#include "shell/gamedlg.h"

#include "shell/paintpacer.h"
#include "shell/windowparts.h"

#include <QCloseEvent>

namespace tavo {

// Serves as a thin front: queries and commands go straight to the CWindowParts object that the
// window owns, and Qt's close, resize, change and show events are passed on to it. The constructor
// gives the parts a reference to the window while they are being built, so m_parts is null until
// they are complete.
CGameDlg::CGameDlg(IUserInterface& ui, CSettings settings, QString startDir, QWidget* parent)
    : QMainWindow(parent),
      m_parts(std::make_unique<CWindowParts>(*this, ui, std::move(settings), std::move(startDir))) {
    new CPaintPacer(this);
}

// Defined here, where CWindowParts is a complete type; std::unique_ptr needs that to delete it.
CGameDlg::~CGameDlg() = default;

CGame& CGameDlg::Game() {
    return m_parts->Game();
}
void CGameDlg::OnCommand(int id) {
    m_parts->OnCommand(id);
}
QAction* CGameDlg::Action(int id) const {
    return m_parts->Action(id);
}
int CGameDlg::DieFace(int colour) const {
    return m_parts->DieFace(colour);
}
QPushButton* CGameDlg::DieButton(int colour) const {
    return m_parts->DieButton(colour);
}
QWidget* CGameDlg::ClientArea() const {
    return m_parts->ClientArea();
}
CChatView* CGameDlg::ChatView() const {
    return m_parts->ChatView();
}
CPlayerList* CGameDlg::PlayerList() const {
    return m_parts->PlayerList();
}
QListWidget* CGameDlg::Console() const {
    return m_parts->Console();
}
QLineEdit* CGameDlg::ChatInput() const {
    return m_parts->ChatInput();
}
net::CGameServer* CGameDlg::Server() const {
    return m_parts->Server();
}
net::CGameClient* CGameDlg::Client() const {
    return m_parts->Client();
}

void CGameDlg::closeEvent(QCloseEvent* event) {
    m_parts->CloseRequested(event);
}

void CGameDlg::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    m_parts->Resized();
}

void CGameDlg::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The test of m_parts covers a language change that arrives while the parts are being built.
    if (event->type() == QEvent::LanguageChange && m_parts)
        m_parts->Retranslate();
}

void CGameDlg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    m_parts->Shown();
}

} // namespace tavo
