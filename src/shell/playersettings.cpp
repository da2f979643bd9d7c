// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's choices in tavo.ini.
#include "shell/playersettings.h"

#include <QDir>
#include <QSettings>

namespace tavo {

namespace {

// Reads and writes the player's choices and the window's size in an INI file. The class keeps only
// the path: each call opens its own QSettings, and a save reaches the file at the latest when that
// object is destroyed. A word's place in kColourWord is the colour's index in Choices::computer,
// so reordering the table would give saved choices to other colours.
constexpr std::array<const char*, 4> kColourWord{"red", "blue", "yellow", "green"};
constexpr const char* kComputer = "player/computer";
constexpr const char* kSpeed = "player/speed_ms";
constexpr const char* kStrength = "player/strength";
constexpr const char* kWidth = "window/width";
constexpr const char* kHeight = "window/height";
constexpr const char* kMaximized = "window/maximized";
// Larger than any screen, smaller than the window's parts can bear; outside, the file is not ours.
constexpr int kLargest = 16384;

} // namespace

// Only builds the path; the file is not opened here.
CPlayerSettings::CPlayerSettings(const QString& startDir)
    : m_path(QDir(startDir).filePath(QString::fromLatin1(kFileName))) {}

CPlayerSettings::Choices CPlayerSettings::LoadChoices() const {
    const QSettings file(m_path, QSettings::IniFormat);
    Choices choices;
    // "red green" sets entries 0 and 3; unknown words are ignored, and a missing key leaves all
    // four false.
    const QStringList computer = file.value(kComputer).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (std::size_t c = 0; c < kColourWord.size(); ++c)
        choices.computer[c] = computer.contains(QLatin1String(kColourWord[c]));
    bool numeric = false;
    const int speed = file.value(kSpeed).toInt(&numeric);
    // A speed out of range is dropped, not clamped: 0 or 60001 leaves the default of 1000.
    if (numeric && speed >= 1 && speed <= 60000)
        choices.speedMs = static_cast<unsigned>(speed);
    if (const auto level = ParseStrength(file.value(kStrength).toString().toStdString()))
        choices.strength = *level;
    return choices;
}

// Sets only the three choice keys, so the window's entries stay as they are.
void CPlayerSettings::SaveChoices(const Choices& choices) {
    QSettings file(m_path, QSettings::IniFormat);
    QStringList computer;
    for (std::size_t c = 0; c < kColourWord.size(); ++c)
        if (choices.computer[c])
            computer << QLatin1String(kColourWord[c]);
    file.setValue(kComputer, computer.join(QLatin1Char(' ')));
    file.setValue(kSpeed, choices.speedMs);
    // Stored as a name, which ParseStrength has to recognise when loading.
    file.setValue(kStrength, QLatin1String(StrengthName(choices.strength)));
}

std::optional<QSize> CPlayerSettings::WindowSize() const {
    const QSettings file(m_path, QSettings::IniFormat);
    bool wide = false;
    bool high = false;
    const int width = file.value(kWidth).toInt(&wide);
    const int height = file.value(kHeight).toInt(&high);
    // Width and height count only together: 800 by 0 gives no size at all.
    if (!wide || !high || width < 1 || height < 1 || width > kLargest || height > kLargest)
        return std::nullopt;
    return QSize(width, height);
}

bool CPlayerSettings::WindowMaximized() const {
    return QSettings(m_path, QSettings::IniFormat).value(kMaximized).toBool();
}

void CPlayerSettings::SaveWindow(QSize outer, bool maximized) {
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(kWidth, outer.width());
    file.setValue(kHeight, outer.height());
    file.setValue(kMaximized, maximized);
}

} // namespace tavo
