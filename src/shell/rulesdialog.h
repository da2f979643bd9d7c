// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the game, in the program itself: shown by F1, and by "Hilfe" when no help page can be opened.
#pragma once

#include <QDialog>
#include <QImage>

class QTextBrowser;

namespace tavo {

class CRulesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRulesDlg(QWidget* parent = nullptr);

    QTextBrowser* Text() const { return m_text; }
    // The board as a new game shows it, with a few pieces on their way; drawn from the game's images.
    static QImage BoardPicture();
    // The page as rich text; the picture is the resource "board.png".
    static QString RulesHtml();

private:
    QTextBrowser* m_text = nullptr;
};

} // namespace tavo
