// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chat view: runs of text, emoticon pictures, scrolling to the end.
#include "shell/chatview.h"

#include "resources/resourceids.h"

#include <QPixmap>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextImageFormat>

#include <vector>

namespace tavo {

const std::array<Emoticon, 11> kEmoticons{{
    {":rolleyes:", res::kBitmapEmoticonRollEyes, 15, 15},
    {":cool:", res::kBitmapEmoticonCool, 15, 15},
    {":eek:", res::kBitmapEmoticonEek, 15, 15},
    {":rot:", res::kBitmapEmoticonRed, 15, 15},
    {":)", res::kBitmapEmoticonSmile, 15, 15},
    {":(", res::kBitmapEmoticonSad, 15, 15},
    {";)", res::kBitmapEmoticonWink, 15, 15},
    {":P", res::kBitmapEmoticonTongue, 15, 15},
    {":D", res::kBitmapEmoticonGrin, 15, 15},
    {":?", res::kBitmapEmoticonPuzzled, 15, 22},
    {":X", res::kBitmapEmoticonSealed, 17, 21},
}};

namespace {

QUrl EmoticonUrl(int bitmap) {
    return QUrl(QStringLiteral("emoticon:%1").arg(bitmap));
}

// Codes and picture names as strings, made once rather than for every run.
struct EmoticonStrings {
    std::array<QString, 11> code, name;
};
const EmoticonStrings& Strings() {
    static const EmoticonStrings strings = [] {
        EmoticonStrings s;
        for (std::size_t e = 0; e < kEmoticons.size(); ++e) {
            s.code[e] = QString::fromLatin1(kEmoticons[e].code);
            s.name[e] = EmoticonUrl(kEmoticons[e].bitmap).toString();
        }
        return s;
    }();
    return strings;
}

// One run split into text and pictures: a picture takes one character, as in the document.
struct Piece {
    QString text;
    int emoticon = -1;
};

std::vector<Piece> SplitRun(const QString& run) {
    // Work on a copy in which every replaced code is one placeholder character, so that later
    // codes are searched in the text as it stands after the earlier replacements.
    QString text = run;
    std::vector<int> pictureAt(static_cast<std::size_t>(run.size()), -1);
    for (int e = 0; e < static_cast<int>(kEmoticons.size()); ++e) {
        const QString& code = Strings().code[static_cast<std::size_t>(e)];
        for (qsizetype at = text.indexOf(code, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(code, at + 1, Qt::CaseInsensitive)) {
            text.replace(at, code.size(), QChar::ObjectReplacementCharacter);
            pictureAt.erase(pictureAt.begin() + at + 1, pictureAt.begin() + at + code.size());
            pictureAt[static_cast<std::size_t>(at)] = e;
        }
    }
    std::vector<Piece> pieces;
    QString pending;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int e = pictureAt[static_cast<std::size_t>(i)];
        if (e < 0) {
            pending += text[i];
            continue;
        }
        if (!pending.isEmpty())
            pieces.push_back({pending});
        pending.clear();
        pieces.push_back({{}, e});
    }
    if (!pending.isEmpty())
        pieces.push_back({pending});
    return pieces;
}

} // namespace

CChatView::CChatView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const qreal ratio = devicePixelRatioF() > 1 ? 2 : 1;
    for (const Emoticon& e : kEmoticons)
        m_pictures[EmoticonUrl(e.bitmap).toString()] =
            QPixmap(res::ResourcePath(e.bitmap, static_cast<int>(ratio)));
    // German text only: spares the layout of every line the search for its direction.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    // Opaque, so a repaint of the view does not repaint the board beneath its frame.
    setAutoFillBackground(true);
    m_repaint.setSingleShot(true);
    connect(&m_repaint, &QTimer::timeout, this, &CChatView::ShowEnd);
}

// Until then a line appended below the visible text paints nothing.
void CChatView::ShowEnd() {
    // Still lines coming: wait for the quiet, though not past the latest. Rearming here instead
    // of at every line spares a line the timer's bookkeeping.
    const qint64 quietFor = m_lastLine.elapsed();
    if (quietFor < kQuietMs && m_hiddenSince.elapsed() < kLatestMs) {
        m_repaint.start(static_cast<int>(kQuietMs - quietFor));
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    verticalScrollBar()->setUpdatesEnabled(true);
}

void CChatView::Trim() {
    const int excess = document()->blockCount() - kMaxLines;
    if (excess <= 0)
        return;
    QTextCursor top(document());
    top.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, excess + kTrimLines);
    top.removeSelectedText();
}

QVariant CChatView::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource) {
        const auto picture = m_pictures.find(name.toString());
        if (picture != m_pictures.end())
            return picture->second;
    }
    return QTextEdit::loadResource(type, name);
}

QTextCharFormat CChatView::RunFormat(const QColor& colour) const {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(colour);
    format.setFontFamilies({m_faceName, QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(m_faceHeight / 20.0);
    return format;
}

void CChatView::AppendLine(const QString& text, const QColor& colour, bool newLine) {
    QTextCursor cursor(document());
    cursor.beginEditBlock(); // one layout for the whole run
    cursor.movePosition(QTextCursor::End);
    const bool empty = document()->isEmpty();
    const QTextCharFormat format = RunFormat(colour);
    if (newLine && !empty)
        cursor.insertBlock(cursor.blockFormat(), format);
    for (const Piece& piece : SplitRun(text)) {
        if (piece.emoticon < 0) {
            cursor.insertText(piece.text, format);
            continue;
        }
        const Emoticon& e = kEmoticons[static_cast<std::size_t>(piece.emoticon)];
        QTextImageFormat image;
        image.merge(format);
        image.setName(Strings().name[static_cast<std::size_t>(piece.emoticon)]);
        image.setWidth(e.width);
        image.setHeight(e.height);
        cursor.insertImage(image);
    }
    Trim();
    cursor.endEditBlock();
    m_lastLine.start();
    if (!m_repaint.isActive()) {
        verticalScrollBar()->setUpdatesEnabled(false);
        m_hiddenSince.start();
        m_repaint.start(kQuietMs);
    }
}

} // namespace tavo
