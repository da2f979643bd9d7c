// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the chat's place shows while there is no chat: how to begin, who plays what, and the one step
// to computer opponents.
#pragma once

#include "game/gamestate.h"

#include <QFrame>

#include <array>

class QLabel;
class QPushButton;

namespace tavo {

class CWelcomePanel : public QFrame {
    Q_OBJECT
public:
    explicit CWelcomePanel(QWidget* parent = nullptr);

    // "Rot: Mensch · Blau: Computer ..." as the game has it now.
    void ShowPlayers(const GameState& state);
    QString PlayersText() const;
    QPushButton* AgainstComputerButton() const { return m_againstComputer; }
    QPushButton* PlayersButton() const { return m_players; }

signals:
    // One person against three computer colours.
    void AgainstComputer();
    // "Spieler/Statistik...".
    void ChoosePlayers();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* m_title = nullptr;
    std::array<QLabel*, 4> m_paragraphs{};
    QLabel* m_playersLine = nullptr;
    QPushButton* m_againstComputer = nullptr;
    QPushButton* m_players = nullptr;
};

} // namespace tavo
