// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A user interface for tests: records every box, dialog, address and sound, and answers from a script.
#pragma once

#include "platform/userinterface.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace tavo::test {

struct AskedBox {
    QString caption;
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
};

class CScriptedUserInterface : public IUserInterface {
public:
    // Answers for Yes/No boxes, in order; when none is left, No.
    std::deque<MsgAnswer> answers;
    // Paths handed out by OpenFileName, in order; when none is left, cancel.
    std::deque<QString> files;
    // Result of PlaySound for a file that exists; a missing file always gives FileMissing.
    SoundResult soundResult = SoundResult::Playing;
    bool openUrlResult = true;

    std::vector<AskedBox> boxes;
    QStringList fileFilters;
    std::vector<FileDialogMode> fileModes;
    QStringList fileStarts;
    std::vector<QUrl> urls;
    QStringList sounds;

    // Closed at once.
    void Notify(QWidget*, const QString& caption, const QString& text, MsgIcon icon,
                std::function<void()> closed = {}) override {
        boxes.push_back({caption, text, icon, MsgButtons::Ok});
        if (closed)
            closed();
    }
    // Answered at once, from the script.
    void Ask(QWidget*, const QString& caption, const QString& text, MsgIcon icon,
             std::function<void(MsgAnswer)> answered) override {
        boxes.push_back({caption, text, icon, MsgButtons::YesNo});
        MsgAnswer answer = MsgAnswer::No;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        answered(answer);
    }
    QString OpenFileName(QWidget*, const QString& filter) override {
        fileFilters << filter;
        if (files.empty())
            return {};
        const QString file = files.front();
        files.pop_front();
        return file;
    }
    // Answered at once from `files`, as OpenFileName is; the mode and start are recorded.
    void ChooseFile(QWidget*, FileDialogMode mode, const QString&, const QString& filter,
                    const QString& start, std::function<void(const QString&)> chosen) override {
        fileFilters << filter;
        fileModes.push_back(mode);
        fileStarts << start;
        QString file;
        if (!files.empty()) {
            file = files.front();
            files.pop_front();
        }
        chosen(file);
    }
    bool OpenUrl(const QUrl& url) override {
        urls.push_back(url);
        return openUrlResult;
    }
    SoundResult PlaySound(const QString& path) override;
};

} // namespace tavo::test

#include <QFileInfo>

inline tavo::SoundResult tavo::test::CScriptedUserInterface::PlaySound(const QString& path) {
    sounds << path;
    return QFileInfo::exists(path) ? soundResult : SoundResult::FileMissing;
}
