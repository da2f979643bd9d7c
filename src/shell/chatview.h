// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chat view: coloured bold runs of text with emoticon codes shown as pictures.
#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QTextEdit>
#include <QTimer>

#include <map>

namespace tavo {

struct Emoticon {
    const char* code;
    int bitmap;
    int width, height;
};
// In search order: longer codes first, so that ":rolleyes:" is not taken for ":r...".
extern const std::array<Emoticon, 11> kEmoticons;

class CChatView : public QTextEdit {
    Q_OBJECT
public:
    // The view keeps at most this many lines, so a flood cannot fill the memory. The oldest go
    // kTrimLines at a time: moving the whole text up is a repaint of the whole view.
    static constexpr int kMaxLines = 3000;
    static constexpr int kTrimLines = 300;
    // New lines are scrolled into view once none has come for kQuietMs, and during a steady stream
    // at least every kLatestMs: one scroll and one scroll bar repaint for a whole burst.
    static constexpr int kQuietMs = 2;
    static constexpr int kLatestMs = 40;

    explicit CChatView(QWidget* parent = nullptr);

    // Appends a run in the colour; with `newLine` it starts a line of its own, except in an empty
    // view. Text is never read as markup; emoticon codes in the run become pictures. The view
    // shows it scrolled to the end at the burst's repaint.
    void AppendLine(const QString& text, const QColor& colour, bool newLine);
    void AppendLine(const char* text, const QColor& colour, bool newLine) {
        AppendLine(QString::fromUtf8(text), colour, newLine);
    }

    // Character height in twips and face of all chat text.
    int m_faceHeight = 200;
    QString m_faceName = QStringLiteral("Verdana");

protected:
    // The emoticon pictures, also after the view has been emptied (which drops a document's
    // resources).
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QTextCharFormat RunFormat(const QColor& colour) const;
    void ShowEnd();
    void Trim();
    // Pixmaps, as the document draws them: an image would be converted at every layout and paint.
    std::map<QString, QPixmap> m_pictures;
    QTimer m_repaint;
    QElapsedTimer m_hiddenSince;
    QElapsedTimer m_lastLine;
};

} // namespace tavo
