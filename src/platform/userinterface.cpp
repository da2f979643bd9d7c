// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real user interface on Qt Widgets and Qt Multimedia.
#include "platform/userinterface.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSoundEffect>

namespace tavo {

CQtUserInterface::CQtUserInterface() = default;

CQtUserInterface::~CQtUserInterface() = default;

MsgAnswer CQtUserInterface::MessageBox(QWidget* parent, const QString& caption, const QString& text,
                                       MsgIcon icon, MsgButtons buttons) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                   QMessageBox::Warning, QMessageBox::Question,
                                                   QMessageBox::Critical};
    QMessageBox box(kIcons[static_cast<int>(icon)], caption, text,
                    buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    const int answer = box.exec();
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

QString CQtUserInterface::OpenFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

bool CQtUserInterface::OpenUrl(const QUrl& url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

SoundResult CQtUserInterface::PlaySound(const QString& path) {
    if (!QFileInfo::exists(path))
        return SoundResult::FileMissing;
    if (!m_sound)
        m_sound = std::make_unique<QSoundEffect>();
    m_sound->stop();
    m_sound->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_sound->play();
    return m_sound->status() == QSoundEffect::Error ? SoundResult::Failed : SoundResult::Playing;
}

} // namespace tavo
