// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own choices, remembered between starts in "tavo.ini" beside tavo.dat and bg.bmp.
#pragma once

#include "game/levels.h"

#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace tavo {

// Who the computer plays and how fast ("Spieler/Statistik..."), how well ("Computerstärke"), and the
// window's size. Values the file lacks or holds wrongly are the defaults of a first start.
class CPlayerSettings {
public:
    static constexpr const char* kFileName = "tavo.ini";

    struct Choices {
        std::array<bool, 4> computer{};
        unsigned speedMs = 1000;
        Strength strength = Strength::kStandard;
        friend bool operator==(const Choices&, const Choices&) = default;
    };

    explicit CPlayerSettings(const QString& startDir);
    QString FilePath() const { return m_path; }

    Choices LoadChoices() const;
    void SaveChoices(const Choices& choices);
    // The outer size the window had when the player left it, and whether it filled the screen.
    std::optional<QSize> WindowSize() const;
    bool WindowMaximized() const;
    void SaveWindow(QSize outer, bool maximized);

private:
    QString m_path;
};

} // namespace tavo
