// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a person must answer or notice outside the windows themselves: message boxes, the
// open-file dialog, opening an address, playing a sound. Tests replace it with a scripted double.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QSoundEffect;
class QWidget;

namespace tavo {

enum class MsgIcon { None, Information, Exclamation, Question, Stop };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };
enum class SoundResult { Playing, FileMissing, Failed };
enum class FileDialogMode { Open, Save };

class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // Nothing here waits for a person: no handler runs inside another's box, and no socket is served
    // while a handler is half done. A caller changes its state first, then tells or asks.

    // A box over `parent` with an OK button; returns at once. `closed`, when given, runs once the box
    // has been closed.
    virtual void Notify(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                        std::function<void()> closed = {}) = 0;
    // A box with Yes and No; returns at once, and `answered` runs once the person has answered (No when
    // the box is closed otherwise).
    virtual void Ask(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                     std::function<void(MsgAnswer)> answered) = 0;
    // The chosen file's full path, or an empty string when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
    // A file dialog over `parent` that starts at `start` (a folder, or a file's suggested path); returns
    // at once. `chosen` runs once it has closed, with the chosen file's full path or an empty string.
    virtual void ChooseFile(QWidget* parent, FileDialogMode mode, const QString& caption,
                            const QString& filter, const QString& start,
                            std::function<void(const QString&)> chosen) = 0;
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
    void Notify(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                std::function<void()> closed = {}) override;
    void Ask(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
             std::function<void(MsgAnswer)> answered) override;
    QString OpenFileName(QWidget* parent, const QString& filter) override;
    void ChooseFile(QWidget* parent, FileDialogMode mode, const QString& caption, const QString& filter,
                    const QString& start, std::function<void(const QString&)> chosen) override;
    bool OpenUrl(const QUrl& url) override;
    SoundResult PlaySound(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_sound;
};

} // namespace tavo
