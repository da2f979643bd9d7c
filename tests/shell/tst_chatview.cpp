// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chat view's runs and pictures, and the player list's coloured rows.
#include "shell/chatview.h"
#include "shell/playerlist.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace tavo;

namespace {

// Checks the chat view and the player list by what Qt reports of them: the document's text,
// formats and images for the view, and a grabbed image for the list's selected row. The tests
// build the chat from runs with AppendLine, whose last argument says whether the run starts a new
// line or carries on the present one. In plain text every picture is the same replacement
// character, so the Pictures helper walks the document and tells by name which ones were inserted.
struct Picture {
    QString name;
    int width, height;
};

// The pictures of the view in order, and the characters' formats for checks.
std::vector<Picture> Pictures(const QTextDocument& document) {
    std::vector<Picture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.charFormat().isImageFormat()) {
                const QTextImageFormat image = fragment.charFormat().toImageFormat();
                // Equal pictures side by side can share one fragment, so its length is the number
                // of pictures: a fragment of length 2 gives two entries.
                for (int n = 0; n < fragment.length(); ++n)
                    pictures.push_back({image.name(), int(image.width()), int(image.height())});
            }
    return pictures;
}

} // namespace

class TestChatView : public QObject {
    Q_OBJECT
private slots:
    void emoticons_data();
    void emoticons();
    void runFormatAndNewLines();
    void markupStaysText();
    void picturesSurviveEmptying();
    void keepsTheNewestLines_data();
    void keepsTheNewestLines();
    void newLinesScrolledIntoView();
    void playerListRows();
};

void TestChatView::emoticons_data() {
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("text"); // what remains, a picture as '#'
    QTest::addColumn<QStringList>("pictures");

    QTest::newRow("two smileys") << "gut :) und :("
                                 << "gut # und #" << QStringList{"emoticon:177", "emoticon:175"};
    // The first colon begins no code and stays as text; the search has to go on at the second one.
    QTest::newRow("colon before a smiley") << "::)"
                                           << ":#" << QStringList{"emoticon:177"};
    QTest::newRow("rolleyes in capitals") << "na :ROLLEYES:"
                                          << "na #" << QStringList{"emoticon:180"};
    QTest::newRow("lower-case p") << "baeh :p"
                                  << "baeh #" << QStringList{"emoticon:179"};
    // The closing colon of :cool: is used up with it, so :D still has its own colon and gives the
    // second picture.
    QTest::newRow("long codes first") << ":cool::D"
                                      << "##" << QStringList{"emoticon:172", "emoticon:174"};
    // The forms with a nose are no codes, and neither is a colon between letters.
    QTest::newRow("no code") << "a:b ;-) :-)"
                             << "a:b ;-) :-)" << QStringList{};
    QTest::newRow("only :X") << ":X"
                             << "#" << QStringList{"emoticon:181"};
    // Only the form between colons is a code; the bare word stays.
    QTest::newRow("rot is a word too") << ":rot: rot"
                                       << "# rot" << QStringList{"emoticon:176"};
}

void TestChatView::emoticons() {
    QFETCH(QString, run);
    QFETCH(QString, text);
    QFETCH(QStringList, pictures);
    CChatView view;
    view.AppendLine(run, QColor(28, 28, 200), true);
    QString plain = view.toPlainText();
    // With '#' for each picture the text shows where the pictures stand, and the names compared
    // below show which they are.
    plain.replace(QChar::ObjectReplacementCharacter, '#');
    QCOMPARE(plain, text);
    QStringList names;
    for (const Picture& picture : Pictures(*view.document()))
        names << picture.name;
    QCOMPARE(names, pictures);
}

void TestChatView::runFormatAndNewLines() {
    CChatView view;
    view.AppendLine("Anna", QColor(28, 28, 200), true); // an empty view: no leading line break
    // With false the run joins the line of the run before, which is how one line gets several
    // colours.
    view.AppendLine(" hat das Spiel betreten. :X", QColor(50, 50, 50), false);
    view.AppendLine("Bert", QColor(0, 128, 0), true);
    QCOMPARE(view.toPlainText().replace(QChar::ObjectReplacementCharacter, '#'),
             QString("Anna hat das Spiel betreten. #\nBert"));
    const auto pictures = Pictures(*view.document());
    QCOMPARE(pictures.size(), std::size_t(1));
    QCOMPARE(pictures[0].width, 17);
    QCOMPARE(pictures[0].height, 21);

    QTextCursor cursor(view.document());
    // A cursor reports the format of the character before it, so position 2 reads the second
    // letter of Anna. For the same reason one is added to the picture's index further down.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(28, 28, 200));
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    // A twip is a twentieth of a point, so 200 of them make 10.
    QCOMPARE(cursor.charFormat().fontPointSize(), 10.0); // 200 twips
    QVERIFY(cursor.charFormat().fontFamilies().toStringList().startsWith("Verdana"));
    // Anna takes the first four characters, so position 10 lies in the second run.
    cursor.setPosition(10);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(50, 50, 50));
    // The picture takes the run's format too.
    cursor.setPosition(view.toPlainText().indexOf(QChar::ObjectReplacementCharacter) + 1);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(50, 50, 50));
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

void TestChatView::markupStaysText() {
    CChatView view;
    const QString line = "<b>fett</b> &amp; <img src=x> <a href='http://127.0.0.1/'>x</a>";
    view.AppendLine(line, Qt::black, true);
    // The text must match character for character: inserted as HTML, the tags would vanish and
    // &amp; would turn into a plain ampersand.
    QCOMPARE(view.toPlainText(), line);
    QVERIFY(Pictures(*view.document()).empty());
}

// Emptying a view drops its document's resources; the pictures must still be found afterwards.
void TestChatView::picturesSurviveEmptying() {
    CChatView view;
    view.AppendLine(":)", Qt::black, true);
    view.clear();
    view.AppendLine("wieder :)", Qt::black, true);
    const QVariant picture =
        view.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("emoticon:177")));
    QVERIFY(picture.isValid());
    // A valid variant can still hold a null image, so the image itself is checked too.
    QCOMPARE(picture.value<QImage>().isNull(), false);
}

void TestChatView::keepsTheNewestLines_data() {
    QTest::addColumn<int>("lines");
    QTest::newRow("below the bound") << CChatView::kMaxLines - 1;
    QTest::newRow("at the bound") << CChatView::kMaxLines;
    QTest::newRow("one past") << CChatView::kMaxLines + 1;
    // Goes past the bound by more than its own size, so the view has to be cut again after a first
    // cut.
    QTest::newRow("a flood") << 2 * CChatView::kMaxLines + 7;
}

// A flood must not grow the view without end, and what stays must be the newest lines, whole.
void TestChatView::keepsTheNewestLines() {
    QFETCH(int, lines);
    CChatView view;
    for (int n = 0; n < lines; ++n) {
        view.AppendLine(QStringLiteral("(Spieler1) "), Qt::blue, true);
        // Two runs and a picture make up each line, so a cut in the middle of a line would show in
        // its text.
        view.AppendLine(QStringLiteral("Zeile %1 :)").arg(n), Qt::black, false);
    }
    const QTextDocument& document = *view.document();
    QVERIFY(document.blockCount() <= CChatView::kMaxLines);
    // More than one line may go at a time, but at least three quarters of the bound must stay. For
    // fewer lines than that, min() asks for all of them.
    QVERIFY(document.blockCount() >= std::min(lines, CChatView::kMaxLines * 3 / 4));
    // Nothing may be dropped before the bound is passed.
    if (lines <= CChatView::kMaxLines)
        QCOMPARE(document.blockCount(), lines);
    const QChar picture = QChar::ObjectReplacementCharacter;
    // Lines are numbered from 0, so the count of dropped lines is also the number of the first one
    // kept: 10 lines with 8 left begin at number 2.
    const int first = lines - document.blockCount();
    int n = first;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++n)
        QCOMPARE(block.text(), QStringLiteral("(Spieler1) Zeile %1 %2").arg(n).arg(picture));
    // The loop checks that the numbers follow without a gap; this checks that they end with the
    // newest line.
    QCOMPARE(n, lines);
    // The oldest kept line keeps its colours and its picture.
    QTextCursor cursor(document.begin());
    // Steps over one character so that the cursor reports the format of the oldest line's first
    // letter.
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::blue));
    // Each line was given one smiley, so there must be as many pictures as lines.
    QCOMPARE(Pictures(document).size(), std::size_t(document.blockCount()));
}

void TestChatView::newLinesScrolledIntoView() {
    CChatView view;
    // Small enough for 50 lines to overflow, which gives the scroll bar a range.
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = view.verticalScrollBar();
    for (int n = 0; n < 50; ++n)
        view.AppendLine(QStringLiteral("Zeile %1").arg(n), Qt::black, true);
    // The scrolling may follow later from the event loop, hence the polling. The maximum must be
    // above 0, or an unscrollable view with 0 == 0 would pass.
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    QTRY_VERIFY(bar->updatesEnabled());
    // A line after a pause is scrolled to as well.
    const int before = bar->maximum();
    view.AppendLine(QStringLiteral("noch eine"), Qt::black, true);
    // The maximum must have grown too; otherwise the old end position would pass before the new
    // line is laid out.
    QTRY_VERIFY(bar->maximum() > before && bar->value() == bar->maximum());
}

void TestChatView::playerListRows() {
    CPlayerList list;
    list.resize(200, 80);
    // A row of -1 appends, and the result is the row the entry landed in.
    QCOMPARE(list.InsertColoured(-1, "Spieler4", QColor(0, 128, 0)), 0);
    QCOMPARE(list.InsertColoured(0, "Spieler2", QColor(28, 28, 200)), 0);
    // Row 5 lies past the end of a list of two; the entry is refused with -1 and the count stays.
    QCOMPARE(list.InsertColoured(5, "zu weit", QColor(200, 28, 28)), -1);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(0)->text(), QString("Spieler2"));
    // The first entry was pushed down to row 1 and must have taken its colour along.
    QCOMPARE(list.RowColour(1), QColor(0, 128, 0));

    // The selected row lies on light grey and keeps its own colour.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentRow(1);
    const QRect row = list.visualItemRect(list.item(1));
    // visualItemRect gives viewport coordinates, so the viewport is grabbed and not the whole list
    // with its frame.
    const QImage shot = list.viewport()->grab().toImage();
    // Close to the right edge there is no text, so this pixel shows the bare background.
    QCOMPARE(shot.pixelColor(row.right() - 2, row.center().y()), CPlayerList::kSelectedBackground);
    bool ownColour = false;
    // Smoothed letters blend with the grey at their edges, so a single pixel of the exact green
    // near the start of the row is enough.
    for (int x = row.left(); x < row.left() + 60 && !ownColour; ++x)
        for (int y = row.top(); y <= row.bottom() && !ownColour; ++y)
            ownColour = shot.pixelColor(x, y) == QColor(0, 128, 0);
    QVERIFY(ownColour);
}

QTEST_MAIN(TestChatView)
#include "tst_chatview.moc"
