// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the game per user and desktop; a second start brings the first copy to the front.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace tavo {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kName = "TAVO-087FA840-B10A-12C3-BC36-006097705674";
    static constexpr int kProbe = 700; // the question and its answer
    static constexpr int kProbeTimeoutMs = 200;

    // The name is kept in the user's runtime directory and carries the display, so that copies of
    // other users or on other desktops are not affected. `name` overrides it for tests.
    explicit CSingleInstance(QString name = DefaultName(), QObject* parent = nullptr);
    ~CSingleInstance() override;

    static QString DefaultName();

    // True when this is the only copy; it then answers the probe of later copies. Otherwise the
    // running copy has been asked to come to the front, if it answered in time.
    bool Claim();
    // The window that a probe brings to the front; until it is set, probes go unanswered.
    void SetWindow(QWidget* window) { m_window = window; }

signals:
    void Probed();

private:
    void OnConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
    QWidget* m_window = nullptr;
};

} // namespace tavo
