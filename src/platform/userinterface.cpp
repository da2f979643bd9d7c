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

// Puts message boxes, file dialogs, web addresses and sounds in front of the person through Qt.
// Notify, Ask and ChooseFile share one pattern: they create a dialog on the heap that deletes
// itself when closed, connect its finished signal to the caller's function, and show it with
// open(), which returns at once. The answer therefore arrives later, from the event loop. Sounds
// go through a single effect object kept between calls.
CQtUserInterface::CQtUserInterface() = default;

// Defined here, where QSoundEffect is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CQtUserInterface::~CQtUserInterface() = default;

namespace {

// Shown with open(): window modal over its parent, without an event loop of its own.
QMessageBox* OpenBox(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                     QMessageBox::StandardButtons buttons) {
    // Indexed by the value of MsgIcon, so the order must follow that enum: Exclamation is 2 and
    // gives Warning. A new enumerator needs its entry at the same position.
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                   QMessageBox::Warning, QMessageBox::Question,
                                                   QMessageBox::Critical};
    auto* box = new QMessageBox(kIcons[static_cast<int>(icon)], caption, text, buttons, parent);
    // Without this Qt may take text that looks like HTML for markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

void CQtUserInterface::Notify(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                              std::function<void()> closed) {
    QMessageBox* box = OpenBox(parent, caption, text, icon, QMessageBox::Ok);
    // Calling an empty std::function would throw, so nothing is connected without one.
    if (closed)
        QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)](int) { closed(); });
    box->open();
}

void CQtUserInterface::Ask(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                           std::function<void(MsgAnswer)> answered) {
    QMessageBox* box = OpenBox(parent, caption, text, icon, QMessageBox::Yes | QMessageBox::No);
    QObject::connect(box, &QMessageBox::finished, box, [answered = std::move(answered)](int result) {
        // Closing the box by Escape or its window button does not give Yes, and so counts as No.
        answered(result == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No);
    });
    box->open();
}

QString CQtUserInterface::OpenFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

void CQtUserInterface::ChooseFile(QWidget* parent, FileDialogMode mode, const QString& caption,
                                  const QString& filter, const QString& start,
                                  std::function<void(const QString&)> chosen) {
    auto* dialog = new QFileDialog(parent, caption, start, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet; opening must not.
    dialog->setFileMode(mode == FileDialogMode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, chosen = std::move(chosen)](int result) {
                         // The result is checked as well, because a cancelled dialog may still
                         // have a file selected.
                         const QStringList files = dialog->selectedFiles();
                         chosen(result == QDialog::Accepted && !files.isEmpty() ? files.front() : QString());
                     });
    dialog->open();
}

bool CQtUserInterface::OpenUrl(const QUrl& url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

SoundResult CQtUserInterface::PlaySound(const QString& path) {
    if (!QFileInfo::exists(path))
        return SoundResult::FileMissing;
    // Kept as a member because playing goes on after this method returns, and destroying the
    // effect would cut it off.
    if (!m_sound)
        m_sound = std::make_unique<QSoundEffect>();
    m_sound->stop();
    m_sound->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_sound->play();
    // Only an error already known at this moment gives Failed; a source that is still loading
    // counts as Playing.
    return m_sound->status() == QSoundEffect::Error ? SoundResult::Failed : SoundResult::Playing;
}

} // namespace tavo
