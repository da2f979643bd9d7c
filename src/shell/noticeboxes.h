// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes for what the server and the online services report: each text written once.
#pragma once

#include "net/netwindow.h"
#include "net/server.h"
#include "online/onlineservices.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace tavo {

class CSettings;
class IUserInterface;

// The box of a nickname check or login that could not be made.
void ShowDatabaseUnreachable(IUserInterface& ui, QWidget* parent, std::function<void()> closed = {});

class CNoticeBoxes : public online::IOnlineNotices {
    Q_DECLARE_TR_FUNCTIONS(tavo::CNoticeBoxes)

public:
    CNoticeBoxes(IUserInterface& ui, const CSettings& settings);

    // Nothing for a failed info port: the window just stays out of the server role.
    void ShowOpenFailure(net::OpenFailure failure);
    // `homePage` is named in the help for servers behind a router.
    void ShowServerNotice(net::ServerNotice notice, const QString& homePage);

    // online::IOnlineNotices
    void OnVersionAnswer(const online::VersionAnswer& answer) override;
    void OnUpdateCheckWithoutService() override;
    void OnDatabaseUnreachable(std::function<void()> told) override {
        ShowDatabaseUnreachable(m_ui, nullptr, std::move(told));
    }
    void OnGuestbookPage(const online::GuestbookPage& page) override;

private:
    IUserInterface& m_ui;
    QString m_downloadPage;
};

} // namespace tavo
