// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a person must answer or notice outside the windows themselves: message boxes, the
// open-file dialog, opening an address, playing a sound. Tests replace it with a scripted double.
#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QSoundEffect;
class QWidget;

namespace tavo {

enum class MsgIcon { None, Information, Exclamation, Question, Stop };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };
enum class SoundResult { Playing, FileMissing, Failed };

class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // A modal box over `parent`; blocks until answered (timers and sockets keep running).
    virtual MsgAnswer MessageBox(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // The chosen file's full path, or an empty string when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
    // Hands the address to the system's default handler (browser, mail program).
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts playing a wave file without waiting for its end; a sound still playing stops first.
    virtual SoundResult PlaySound(const QString& path) = 0;
};

// The real one: QMessageBox, QFileDialog, QDesktopServices, QSoundEffect.
class CQtUserInterface : public IUserInterface {
public:
    CQtUserInterface();
    ~CQtUserInterface() override;
    MsgAnswer MessageBox(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                         MsgButtons buttons) override;
    QString OpenFileName(QWidget* parent, const QString& filter) override;
    bool OpenUrl(const QUrl& url) override;
    SoundResult PlaySound(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_sound;
};

} // namespace tavo
