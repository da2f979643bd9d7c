// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Verbinden mit Server": the address, typed or from the history, the public server list or the
// servers on the local network, and the login.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace tavo {

class CInfoProbe;
class CLanList;
class CLinkLabel;
class CSettings;
class IUserInterface;
namespace lan {
class IBrowser;
}

class CConnectDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog's result when the player wants to open a public server instead.
    static constexpr int kOpenPublicServer = 22245;
    // Fetches the public server list: ok false when the request could not be made.
    using ListFetch = std::function<void(std::function<void(bool ok, const QByteArray& answer)>)>;

    CConnectDlg(IUserInterface& ui, const CSettings& settings, ListFetch fetchList,
                QWidget* parent = nullptr);
    ~CConnectDlg() override;

    // Set by the caller before the dialog runs; read back after OK.
    QString m_address;
    QString m_nick;
    QString m_password;
    bool m_anonymous = true;
    QString m_dir;
    // The info port probed on every listed server; the game's own unless a test says else.
    quint16 m_infoPort = 50774;
    // Shown instead of the unreachable list's message when the caller knows why the list cannot come.
    QString m_listUnavailable;

    // The search for servers on the local network, run while the dialog is open; none leaves that
    // part of the dialog out. The browser outlives the dialog.
    void SetLanBrowser(lan::IBrowser* browser);

    void accept() override;
    void done(int result) override;
    // Starts or cancels a refresh, as the button does.
    void OnRefresh();
    bool Refreshing() const;
    int ProbeLimitMs() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void SetLoginEnabled(bool enabled);
    void FetchList(int attempt);
    void EndRefresh(bool askToOpen);
    void ProbeNext(int attempt);
    void OnProbeAnswer(int attempt, const QByteArray& answer);
    void OnTick();

    IUserInterface& m_ui;
    QString m_registrationPage;
    ListFetch m_fetchList;

    QComboBox* m_addressBox = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_refresh = nullptr;
    QButtonGroup* m_limits = nullptr;
    QLabel* m_progress = nullptr;
    QTreeWidget* m_list = nullptr;
    QListWidget* m_addresses = nullptr; // hidden: the host of each row
    QList<QWidget*> m_lanControls;
    QLabel* m_lanState = nullptr;
    CLanList* m_lan = nullptr;
    lan::IBrowser* m_lanBrowser = nullptr;
    QCheckBox* m_anonymousBox = nullptr;
    QLineEdit* m_nickEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QList<QWidget*> m_loginControls;
    QTimer* m_timer = nullptr;
    int m_dotCount = 1;

    // The refresh in progress: the entries still to probe, and a counter that a cancel advances.
    struct Entry {
        QString name, host;
    };
    QList<Entry> m_pending;
    int m_attempt = 0;
    bool m_running = false;
    int m_rowsAdded = 0;
    QPointer<CInfoProbe> m_probe;
};

} // namespace tavo
