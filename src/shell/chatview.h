// The chat view: coloured bold runs of text with emoticon codes shown as pictures.
#pragma once

#include <QImage>
#include <QTextEdit>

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
    explicit CChatView(QWidget* parent = nullptr);

    // Appends a run in the colour; with `newLine` it starts a line of its own, except in an empty
    // view. Text is never read as markup; emoticon codes in the run become pictures.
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
    std::map<QString, QImage> m_pictures;
};

} // namespace tavo
