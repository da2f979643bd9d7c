// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The nickname dialog: the own nickname, optionally with the password of a registered one, or the
// name of a public server.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringView>
#include <QUrl>

class QLabel;
class QLineEdit;

namespace tavo {

class CLinkLabel;
class CSettings;
class IUserInterface;

// Created for one use: the caller sets the members, runs exec() and, after OK, reads m_nick and
// m_password back; after cancel it changes nothing. The mode follows from the label texts.
class CNickDlg : public QDialog {
    Q_OBJECT
public:
    // Label texts that choose the mode.
    static constexpr QStringView kNicknameText = u"Nickname:";
    static constexpr QStringView kServerNameText = u"Server-Name:";
    static constexpr QStringView kPasswordText = u"Kennwort:";

    // Reads the registration page from `settings`; boxes and the link go through `ui`, which must
    // outlive the dialog.
    CNickDlg(IUserInterface& ui, const CSettings& settings, QWidget* parent = nullptr);

    QString m_nick;                                   // the first field: nickname or server name
    QString m_label1 = kNicknameText.toString();      // its label
    QString m_title = QStringLiteral("Nickänderung"); // the window title
    QString m_password;                               // the password field
    QString m_label2;                                 // its label; not empty asks for the password

    void setVisible(bool visible) override;
    void accept() override; // OnOK

protected:
    void resizeEvent(QResizeEvent* event) override; // OnSize
    void moveEvent(QMoveEvent* event) override;

private:
    enum class Mode { NickWithPassword, NickOnly, ServerName };

    Mode CurrentMode() const;
    // A caller's German label or title in the window's language; any other text as it is.
    static QString Shown(const QString& text);
    void OnInitDialog();
    void FitOuterSize();
    bool ServerNameValid(const QString& name);
    bool PasswordValid(const QString& password);
    void OnRegistration();

    IUserInterface& m_ui;
    QUrl m_registrationPage;
    QLabel* m_nickLabel = nullptr;
    QLineEdit* m_nickEdit = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLabel* m_note = nullptr;
    CLinkLabel* m_registration = nullptr;
};

} // namespace tavo
