// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The about dialog: its texts and fonts, and where its two links lead.
#include "lobby/aboutdialog.h"
#include "lobby/lobbyids.h"
#include "platform/settings.h"
#include "support/scripteduserinterface.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using tavo::CAboutDlg;
namespace lobby = tavo::lobby;
namespace setting = tavo::setting;

namespace {

// Labels carry their control id in decimal as object name, so an id is looked up as its digits. A
// missing one ends the whole test program through qFatal, which lets callers use the result
// without a null check; QVERIFY cannot stand here, because it leaves the function with a bare
// return.
QLabel* Control(const QWidget& dialog, int id) {
    auto* label = dialog.findChild<QLabel*>(QString::number(id));
    if (!label)
        qFatal("control %d missing", id);
    return label;
}

// A complete set that the tests start from and then blank or replace one key at a time. The credit
// line holds an ampersand and a bold tag on purpose: a label that took its text as markup would
// give itself away.
tavo::CSettings FullSettings() {
    tavo::CSettings settings;
    settings.Set(setting::kHomePage, QStringLiteral("https://tavo.example.org/"));
    settings.Set(setting::kHelpPage, QStringLiteral("https://tavo.example.org/help.php"));
    settings.Set(setting::kContactEmail, QStringLiteral("kontakt@tavo.example.org"));
    settings.Set(setting::kCreditLine, QStringLiteral("Idee & Programm: <b>Jemand</b>"));
    return settings;
}

} // namespace

class TestAboutDialog : public QObject {
    Q_OBJECT

private slots:
    void texts() {
        tavo::test::CScriptedUserInterface ui;
        CAboutDlg dialog(ui, FullSettings());
        dialog.show();

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Hilfe/Info"));
        // The title is found by id, while the two sentences further down have to be searched for
        // by their wording.
        QCOMPARE(Control(dialog, lobby::kAboutTitle)->text(), QStringLiteral("TAVO 0.98"));
        QCOMPARE(Control(dialog, lobby::kHomePageLink)->text(), QStringLiteral("https://tavo.example.org/"));
        // Setting texts are shown as they are, never read as markup.
        QLabel* credit = Control(dialog, lobby::kCreditLine);
        QCOMPARE(credit->text(), QStringLiteral("Idee & Programm: <b>Jemand</b>"));
        QCOMPARE(credit->textFormat(), Qt::PlainText);
        QCOMPARE(Control(dialog, lobby::kHomePageLink)->textFormat(), Qt::PlainText);

        // Hidden labels are skipped, so a sentence counts just when the user can see it. The
        // list's contains() compares whole strings: a label with one more word in it would not
        // match.
        QStringList shown;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible())
                shown << label->text();
        QVERIFY(shown.contains(
            QStringLiteral("Bei Fragen, Anregungen oder Problemen besuche bitte die Homepage des Spiels")));
        QVERIFY(shown.contains(
            QStringLiteral("Dort findest Du auch eine ausführliche Dokumentation zum Netzwerkspiel u.v.m.")));

        // An icon in each corner.
        int icons = 0;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->pixmap().isNull()) {
                // The size is taken in device-independent pixels: a 64 x 64 pixmap with a pixel
                // ratio of 2 counts as 32 x 32, so the check also holds on a scaled display.
                QCOMPARE(label->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
                ++icons;
            }
        QCOMPARE(icons, 4);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 200, 50));
    }

    // Rows for fonts(). QFETCH looks a column up by name and type, so both must agree with the
    // variables there.
    void fonts_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixelHeight");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("title") << lobby::kAboutTitle << "Times New Roman" << 24 << false << QColor(Qt::black);
        QTest::newRow("home page") << lobby::kHomePageLink << "MS Sans Serif" << 16 << true
                                   << QColor(148, 40, 80);
        QTest::newRow("credit line") << lobby::kCreditLine << "MS Sans Serif" << 14 << true
                                     << QColor(Qt::black);
    }

    void fonts() {
        QFETCH(int, id);
        QFETCH(QString, face);
        QFETCH(int, pixelHeight);
        QFETCH(bool, underline);
        QFETCH(QColor, colour);

        tavo::test::CScriptedUserInterface ui;
        CAboutDlg dialog(ui, FullSettings());
        dialog.show();
        const QLabel* label = Control(dialog, id);
        // QFont::family() gives the family that was asked for, not the one the system put in its
        // place, so this passes on a machine without the font.
        QCOMPARE(label->font().family(), face);
        // pixelSize() is -1 for a font set in points, so the dialog has to set its heights in
        // pixels for this to match.
        QCOMPARE(label->font().pixelSize(), pixelHeight);
        QCOMPARE(label->font().underline(), underline);
        QVERIFY(!label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    }

    // Rows for links(). An empty key leaves the full settings as they are, and an empty URL means
    // that the click must open nothing.
    void links_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QUrl>("opened");

        // The link shows the home page's address but opens the help page, so the text and the
        // target come from two different settings.
        QTest::newRow("home page link opens the help page")
            << lobby::kHomePageLink << ""
            << "" << QUrl("https://tavo.example.org/help.php");
        QTest::newRow("credit line mails the contact") << lobby::kCreditLine << ""
                                                       << "" << QUrl("mailto:kontakt@tavo.example.org");
        QTest::newRow("help page missing") << lobby::kHomePageLink << setting::kHelpPage << "" << QUrl();
        // "help.php" alone is a relative reference without scheme or host, so there is nothing to
        // open, just as when the setting is empty.
        QTest::newRow("help page not an address")
            << lobby::kHomePageLink << setting::kHelpPage << "help.php" << QUrl();
        QTest::newRow("contact missing") << lobby::kCreditLine << setting::kContactEmail << "" << QUrl();
    }

    // `key`, when given, is the setting that `value` replaces.
    void links() {
        QFETCH(int, id);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QUrl, opened);

        tavo::CSettings settings = FullSettings();
        // The key travels through the test table as a QString and goes back to a C string here.
        // The temporary byte array lives until the call has returned.
        if (!key.isEmpty())
            settings.Set(key.toLatin1().constData(), value);
        tavo::test::CScriptedUserInterface ui;
        CAboutDlg dialog(ui, settings);
        dialog.show();

        // The scripted interface records the URLs it is asked to open in ui.urls, so no browser or
        // mail program starts.
        QTest::mouseClick(Control(dialog, id), Qt::LeftButton);
        if (opened.isEmpty()) {
            QVERIFY(ui.urls.empty());
        } else {
            QCOMPARE(ui.urls.size(), std::size_t(1));
            QCOMPARE(ui.urls[0], opened);
        }
        // Holds for the failing rows too: a link without a usable target does nothing, with no
        // message and without closing the dialog.
        QVERIFY(dialog.isVisible());
        QVERIFY(ui.boxes.empty());
    }

    // The missing address is not replaced by the help page's or by a placeholder; the label is
    // still there, with empty text.
    void homePageMissingLeavesAnEmptyLink() {
        tavo::CSettings settings = FullSettings();
        settings.Set(setting::kHomePage, QString());
        tavo::test::CScriptedUserInterface ui;
        CAboutDlg dialog(ui, settings);
        dialog.show();
        QCOMPARE(Control(dialog, lobby::kHomePageLink)->text(), QString());
    }

    // The credit line keeps the plain arrow although it is a link as well, which the click at the
    // end proves by opening one URL.
    void onlyTheHomePageShowsTheHand() {
        tavo::test::CScriptedUserInterface ui;
        CAboutDlg dialog(ui, FullSettings());
        dialog.show();
        // BitmapCursor is the shape Qt reports for a cursor built from an image, so the hand is
        // the dialog's own picture and not Qt::PointingHandCursor.
        QCOMPARE(Control(dialog, lobby::kHomePageLink)->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(Control(dialog, lobby::kCreditLine)->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(Control(dialog, lobby::kCreditLine), Qt::LeftButton);
        QCOMPARE(ui.urls.size(), std::size_t(1));
    }

    void closing_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("OK") << false;
        QTest::newRow("Esc") << true;
    }

    // Runs once for each way out. Both must hide the dialog, and neither may set off a link on the
    // way.
    void closing() {
        QFETCH(bool, byEscape);
        tavo::test::CScriptedUserInterface ui;
        CAboutDlg dialog(ui, FullSettings());
        dialog.show();
        if (byEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(lobby::kOk)), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(ui.urls.empty());
    }
};

// Makes the QApplication that widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
