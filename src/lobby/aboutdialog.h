// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Hilfe/Info": name and version, the home page with a link to its help, and the credit line.
#pragma once

#include <QDialog>
#include <QUrl>

namespace tavo {

class CSettings;
class IUserInterface;

// Run with exec(); OK or Esc closes it and it returns nothing. A link whose address setting is
// missing stays unclickable.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // Reads the home page, help page, contact address and credit line from `settings`; the links
    // open through `ui`, which must outlive the dialog.
    CAboutDlg(IUserInterface& ui, const CSettings& settings, QWidget* parent = nullptr);

signals:
    // The help page is set but could not be opened.
    void HelpPageFailed();

private:
    void OnHelp();
    void OnContact();

    IUserInterface& m_ui;
    QUrl m_helpPage;
    QUrl m_contact;
};

} // namespace tavo
