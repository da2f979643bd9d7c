// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Einstellungen > Online-Dienst...": the web service's address and, for a self-hosted one, the
// certificate of its authority, checked with a version request and stored in the settings file.
#pragma once

#include "online/fetch.h"
#include "platform/settings.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class IUserInterface;

class COnlineServiceDlg : public QDialog {
    Q_OBJECT
public:
    // Shows the values of `settings`; "Speichern" stores the new ones there and in its file.
    COnlineServiceDlg(IUserInterface& ui, CSettings& settings, QWidget* parent = nullptr);
    ~COnlineServiceDlg() override;

    // The address as the service's scripts are found under it: https, a host, ending in "/"; an
    // empty text stays empty (no service). Nothing when it cannot be such an address.
    static std::optional<QString> ServiceAddress(const QString& typed);

    // Checks what the fields say; the result stands under them. Saving checks first.
    void Check();
    void accept() override;
    // Whether the last check of the fields as they stand found the service answering.
    bool Checked() const { return m_checked; }

private:
    enum class Outcome { Answered, Invalid, NoAnswer, NotTheService };
    void RunCheck(std::function<void(Outcome)> done);
    void Show(const QString& result);
    void Store();
    void Browse();
    void Edited();

    IUserInterface& m_ui;
    CSettings& m_settings;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_authority = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_save = nullptr;
    std::unique_ptr<online::CFetcher> m_fetcher;
    int m_attempt = 0;
    bool m_checked = false;
    bool m_checking = false;
};

} // namespace tavo
