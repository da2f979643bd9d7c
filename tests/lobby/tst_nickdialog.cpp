// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The nickname dialog in its three modes: what it shows, how big it is, what OK lets through.
#include "lobby/lobbyids.h"
#include "lobby/nickdialog.h"
#include "platform/settings.h"
#include "support/scripteduserinterface.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using tavo::CNickDlg;
using tavo::MsgIcon;
namespace lobby = tavo::lobby;

namespace {

// The labels choose the dialog's mode. validation() and fieldLimits() set no other switch:
// kServerName in m_label1 brings the server-name checks, a non-empty m_label2 brings the password
// part, and kNickname alone brings neither.
const QString kNickname = QStringLiteral("Nickname:");
const QString kServerName = QStringLiteral("Server-Name:");
const QString kPassword = QStringLiteral("Kennwort:");

// Finds a child by its object name, which is the control id in decimal. A child with the right id
// but another class counts as missing too, so Widget must match the real type.
template <class Widget> Widget* Control(const QWidget& dialog, int id) {
    auto* widget = dialog.findChild<Widget*>(QString::number(id));
    // qFatal ends the whole test program instead of failing one row, so callers may use the result
    // without a null check.
    if (!widget)
        qFatal("control %d missing", id);
    return widget;
}

// Looks the explanation up by how its text begins, not by an id, so rewording that beginning in
// the dialog breaks this search. Hidden labels are found as well, which modes() needs to check
// that the note is invisible.
QLabel* Note(const QWidget& dialog) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Zu deinem registrierten Nicknamen")))
            return label;
    qFatal("explanation missing");
}

// QTest::keyClicks takes ASCII only; umlauts are typed as the keys of a German keyboard.
void Type(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
        // For Latin-1 letters the Qt key code equals the code point of the capital: 'ö' (U+00F6)
        // becomes U+00D6, which is Qt::Key_Odiaeresis. The separate text argument carries the
        // character as typed, so the field still receives the small letter.
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// Replaces the field's content by key events, as a user would. Selecting everything first lets a
// single Delete remove the preset, and an empty `text` then leaves the field empty, which the
// "empty server name" row relies on.
void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
}

} // namespace

// Qt Test calls the private slots: initTestCase() once before the others, and each *_data() slot
// to supply the rows for the slot of the same name. Every test builds its own interface and
// dialog, so boxes and opened URLs start from nothing. The interface is declared before the dialog
// that refers to it, so it is destroyed after it.
class TestNickDialog : public QObject {
    Q_OBJECT

    tavo::CSettings m_settings;

private slots:
    void initTestCase() {
        // m_settings is written here and nowhere else. A test that needs another page must use its
        // own settings, as registrationLink() does.
        m_settings.Set(tavo::setting::kRegistrationPage,
                       QStringLiteral("https://tavo.example.org/register.php"));
    }

    // One row is one click on OK. `caption` and `message` are compared only when `accepted` is
    // false, so accepted rows leave them blank.
    void validation_data() {
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");

        // The box texts are compared letter for letter, so a change of wording in the dialog has
        // to be made here as well.
        const QString length = QStringLiteral("Ein Servername muss zwischen 4 und 25 Zeichen lang sein.");
        const QString foreignChars = QStringLiteral("Ein Servename darf keine Sonderzeichen enthalten.");
        const QString badName = QStringLiteral("TAVO [Unzulässiger Servername]");
        const QString auth = QStringLiteral("Der Nickname konnte nicht authentifiziert werden.");
        const QString authCaption = QStringLiteral("TAVO [Authentifizierung]");

        // Three characters is one short of the minimum. For a wrong length the box takes the typed
        // name as its caption, here "ab1", whereas a forbidden character gives the fixed caption
        // in badName.
        QTest::newRow("server name of three characters, captioned with itself")
            << kServerName << ""
            << "NONAME"
            << "ab1"
            << "" << false << "ab1" << length;
        QTest::newRow("empty server name") << kServerName << ""
                                           << "NONAME"
                                           << ""
                                           << "" << false << "" << length;
        // The lower bound itself: four characters pass, and digits are allowed next to letters.
        QTest::newRow("server name of four characters") << kServerName << ""
                                                        << "NONAME"
                                                        << "ab12"
                                                        << "" << true << ""
                                                        << "";
        // Ten letters and ten digits make 20 characters, the most the field takes in this mode
        // (see fieldLimits).
        QTest::newRow("server name filling the field") << kServerName << ""
                                                       << ""
                                                       << "Abcdefghij0123456789"
                                                       << "" << true << ""
                                                       << "";
        // With ten characters the length is fine, so the box can only come from the character
        // check. The umlaut and space rows below work the same way.
        QTest::newRow("server name with an underscore") << kServerName << ""
                                                        << "NONAME"
                                                        << "Tavo_Treff"
                                                        << "" << false << badName << foreignChars;
        QTest::newRow("server name with an umlaut")
            << kServerName << ""
            << "NONAME" << QStringLiteral("Köln2000") << "" << false << badName << foreignChars;
        QTest::newRow("server name with a space") << kServerName << ""
                                                  << "NONAME"
                                                  << "Tavo Treff"
                                                  << "" << false << badName << foreignChars;
        // `name` equals `preset`, so validation() doesn't type at all: a preset the user leaves
        // untouched goes through the same check and passes.
        QTest::newRow("preset server name") << kServerName << ""
                                            << "NONAME"
                                            << "NONAME"
                                            << "" << true << ""
                                            << "";

        // The password needs at least four characters. This row and the next two try none and
        // three, the row after them exactly four.
        QTest::newRow("password mode, empty password") << kNickname << kPassword << "Hugo"
                                                       << "Hugo"
                                                       << "" << false << authCaption << auth;
        QTest::newRow("password mode, three-character password") << kNickname << kPassword << "Hugo"
                                                                 << "Hugo"
                                                                 << "abc" << false << authCaption << auth;
        // Both fields are changed before the refusal. As validation() expects m_nick to be "Hugo"
        // still, a refused password must not let the new name through either.
        QTest::newRow("password mode, new name and three-character password")
            << kNickname << kPassword << "Hugo"
            << "Egon"
            << "abc" << false << authCaption << auth;
        QTest::newRow("password mode, four-character password") << kNickname << kPassword << "Hugo"
                                                                << "Hugo"
                                                                << "abcd" << true << ""
                                                                << "";
        // The password has 20 characters, a to t, and the name changes as well, so both members
        // must take over what was typed.
        QTest::newRow("password mode, password filling the field") << kNickname << kPassword << "Hugo"
                                                                   << "Egon"
                                                                   << "abcdefghijklmnopqrst" << true << ""
                                                                   << "";

        // Without a password field and without the server label nothing is checked, so even an
        // empty nickname closes the dialog.
        QTest::newRow("nickname only, empty") << kNickname << ""
                                              << "Hugo"
                                              << ""
                                              << "" << true << ""
                                              << "";
        // Umlaut, underscore, space and markup characters, which a server name may not contain,
        // reach m_nick unchanged.
        QTest::newRow("nickname only, anything goes")
            << kNickname << ""
            << "Hugo" << QStringLiteral("ä_ <b>!</b>") << "" << true << ""
            << "";
    }

    // The caller presets the name field; the user retypes it when `name` differs.
    void validation() {
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(QString, preset);
        QFETCH(QString, name);
        QFETCH(QString, typedPassword);
        QFETCH(bool, accepted);
        QFETCH(QString, caption);
        QFETCH(QString, message);

        tavo::test::CScriptedUserInterface ui;
        CNickDlg dialog(ui, m_settings);
        // The members must be set before show(): the name field is expected to hold the preset as
        // soon as the dialog is shown.
        dialog.m_label1 = label1;
        dialog.m_label2 = label2;
        dialog.m_nick = preset;
        dialog.show();
        auto* nameField = Control<QLineEdit>(dialog, lobby::kNickEdit);
        QCOMPARE(nameField->text(), preset);
        if (name != preset)
            Retype(nameField, name);
        // Confirms that the keystrokes arrived in full. A field that cut the text short would
        // otherwise make the checks after OK test another name.
        QCOMPARE(nameField->text(), name);
        // Only the password mode shows this field, and rows of the other modes leave the password
        // empty, so they never type into it. The passwords must stay ASCII for keyClicks.
        if (!typedPassword.isEmpty())
            QTest::keyClicks(Control<QLineEdit>(dialog, lobby::kPasswordEdit), typedPassword);

        QTest::mouseClick(Control<QPushButton>(dialog, lobby::kOk), Qt::LeftButton);

        if (accepted) {
            // Success means no box, a closed dialog, and both fields copied to the members.
            QVERIFY(ui.boxes.empty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.m_nick, name);
            QCOMPARE(dialog.m_password, typedPassword);
        } else {
            // The count is compared first: a failing QCOMPARE leaves the function, so boxes[0]
            // isn't read when there is no box.
            QCOMPARE(ui.boxes.size(), std::size_t(1));
            QCOMPARE(ui.boxes[0].caption, caption);
            QCOMPARE(ui.boxes[0].text, message);
            QCOMPARE(ui.boxes[0].icon, MsgIcon::Exclamation);
            QCOMPARE(ui.boxes[0].buttons, tavo::MsgButtons::Ok);
            // After a refusal the dialog stays open for another try and m_nick keeps the caller's
            // value, so the name is copied only once the checks have passed.
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.m_nick, preset);
        }
    }

    // Runs the dialog through exec() and shows that one refused attempt does not end the modal
    // loop.
    void runsModally() {
        tavo::test::CScriptedUserInterface ui;
        CNickDlg dialog(ui, m_settings);
        dialog.m_label1 = kServerName;
        dialog.m_nick = QStringLiteral("NONAME");
        // exec() blocks, so the keystrokes are queued beforehand and run from its event loop. The
        // first Return meets "Treff_" and is refused with a box, Backspace takes off the
        // underscore, and the second Return accepts "Treff" and ends exec().
        QTimer::singleShot(0, &dialog, [&dialog] {
            Retype(Control<QLineEdit>(dialog, lobby::kNickEdit), QStringLiteral("Treff_"));
            QTest::keyClick(Control<QLineEdit>(dialog, lobby::kNickEdit), Qt::Key_Return);
            QTest::keyClick(Control<QLineEdit>(dialog, lobby::kNickEdit), Qt::Key_Backspace);
            QTest::keyClick(Control<QLineEdit>(dialog, lobby::kNickEdit), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nick, QStringLiteral("Treff"));
        // One box for the first Return, none for the second.
        QCOMPARE(ui.boxes.size(), std::size_t(1));
    }

    // Typing alone must not touch m_nick: after Cancel it still holds "Hugo" although the field
    // said "Egon", and no check runs that could raise a box.
    void cancelKeepsMembers() {
        tavo::test::CScriptedUserInterface ui;
        CNickDlg dialog(ui, m_settings);
        dialog.m_nick = QStringLiteral("Hugo");
        dialog.show();
        Retype(Control<QLineEdit>(dialog, lobby::kNickEdit), QStringLiteral("Egon"));
        QTest::mouseClick(Control<QPushButton>(dialog, lobby::kCancel), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.m_nick, QStringLiteral("Hugo"));
        QVERIFY(ui.boxes.empty());
    }

    // A null `title` means that the caller sets none and the dialog's default title is expected.
    // `tall` marks the password mode, the one with the extra controls and the greater height.
    void modes_data() {
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("tall");

        QTest::newRow("nickname with password") << kNickname << kPassword << QString() << true;
        QTest::newRow("nickname only") << kNickname << "" << QString() << false;
        QTest::newRow("server name") << kServerName << "" << QStringLiteral("Öffentlichen Server erstellen")
                                     << false;
    }

    void modes() {
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(QString, title);
        QFETCH(bool, tall);

        tavo::test::CScriptedUserInterface ui;
        QWidget mainWindow;
        mainWindow.setGeometry(100, 100, 640, 480);
        mainWindow.show();
        CNickDlg dialog(ui, m_settings, &mainWindow);
        dialog.m_label1 = label1;
        dialog.m_label2 = label2;
        // Assigning the null title as well would overwrite the default that this row wants to see.
        if (!title.isNull())
            dialog.m_title = title;
        dialog.show();
        // The frame around the window is known only once the window system has shown it, and the
        // size and position checks below use frameGeometry().
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(dialog.windowTitle(), title.isNull() ? QStringLiteral("Nickänderung") : title);
        QCOMPARE(Control<QLabel>(dialog, lobby::kNickLabel)->text(), label1);
        QVERIFY(Control<QLineEdit>(dialog, lobby::kNickEdit)->isVisible());
        QVERIFY(Control<QPushButton>(dialog, lobby::kOk)->isVisible());
        QVERIFY(Control<QPushButton>(dialog, lobby::kCancel)->isVisible());
        // The password controls exist in every mode and are merely hidden, so Control() finds them
        // and only their visibility differs.
        QCOMPARE(Control<QLabel>(dialog, lobby::kPasswordLabel)->isVisible(), tall);
        QCOMPARE(Control<QLineEdit>(dialog, lobby::kPasswordEdit)->isVisible(), tall);
        QCOMPARE(Note(dialog)->isVisible(), tall);
        QCOMPARE(Control<QLabel>(dialog, lobby::kRegistrationLink)->isVisible(), tall);
        if (tall)
            QCOMPARE(Control<QLabel>(dialog, lobby::kPasswordLabel)->text(), label2);
        // No visible child may reach past the dialog's edge, which matters most in the low layout.
        // The object name in the failure message is the id of the control that does.
        for (QWidget* shown : dialog.findChildren<QWidget*>())
            if (shown->isVisible())
                QVERIFY2(dialog.rect().contains(shown->geometry()), qPrintable(shown->objectName()));

        // Outer sizes, frame and title bar included. The width is the same in all modes; the
        // password part adds 115 pixels of height.
        const QSize outer = tall ? QSize(284, 215) : QSize(284, 100);
        QCOMPARE(dialog.frameGeometry().size(), outer);
        // One pixel of slack over both axes together, because the centre of a rectangle is rounded
        // to whole pixels.
        const QPoint offCentre = dialog.frameGeometry().center() - mainWindow.frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 1, "centred over the main window");
        const QPoint position = dialog.pos();
        // The size is fixed: a resize to 400 by 300 must change neither the frame nor the
        // position.
        dialog.resize(400, 300);
        QCOMPARE(dialog.frameGeometry().size(), outer);
        QCOMPARE(dialog.pos(), position);
    }

    // A nickname must fit a 20-byte field with its terminating NUL; server names and passwords may
    // fill all 20 characters.
    void fieldLimits_data() {
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("limit");

        // The nickname limit holds with and without a password field; only the server label raises
        // the same field to 20.
        QTest::newRow("nickname") << kNickname << "" << lobby::kNickEdit << 19;
        QTest::newRow("nickname beside a password") << kNickname << kPassword << lobby::kNickEdit << 19;
        QTest::newRow("password") << kNickname << kPassword << lobby::kPasswordEdit << 20;
        QTest::newRow("server name") << kServerName << "" << lobby::kNickEdit << 20;
    }

    void fieldLimits() {
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(int, field);
        QFETCH(int, limit);

        tavo::test::CScriptedUserInterface ui;
        CNickDlg dialog(ui, m_settings);
        dialog.m_label1 = label1;
        dialog.m_label2 = label2;
        dialog.show();
        auto* edit = Control<QLineEdit>(dialog, field);
        // With 26 letters the text is longer than either limit, so the field must cut it: left(19)
        // ends in 's', left(20) in 't'. m_nick is left unset because a preset would use up part of
        // the limit.
        const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed.left(limit));
    }

    void registrationLink_data() {
        QTest::addColumn<QString>("page");
        QTest::addRow("page set") << QStringLiteral("https://tavo.example.org/register.php");
        QTest::addRow("page missing") << QString();
    }

    void registrationLink() {
        QFETCH(QString, page);

        tavo::test::CScriptedUserInterface ui;
        // Uses settings of its own, since one row clears the page that m_settings holds for the
        // other tests.
        tavo::CSettings settings;
        settings.Set(tavo::setting::kRegistrationPage, page);
        CNickDlg dialog(ui, settings);
        // The link is shown only in the password mode, which a non-empty second label turns on.
        dialog.m_label2 = kPassword;
        dialog.show();
        auto* link = Control<QLabel>(dialog, lobby::kRegistrationLink);
        QCOMPARE(link->text(), QStringLiteral("Zur Registrierung"));
        QCOMPARE(link->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(link->font().pixelSize(), 14);
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(148, 40, 80));
        // With a page the link has a bitmap cursor; without one the plain arrow shows that there
        // is nothing to open.
        QCOMPARE(link->cursor().shape(), page.isEmpty() ? Qt::ArrowCursor : Qt::BitmapCursor);

        // Both buttons are clicked but one URL is expected, so only one of the two clicks may open
        // the page. Without a page neither may.
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(link, Qt::RightButton);
        if (page.isEmpty()) {
            QVERIFY(ui.urls.empty());
        } else {
            QCOMPARE(ui.urls.size(), std::size_t(1));
            QCOMPARE(ui.urls[0], QUrl(page));
        }
        QVERIFY(dialog.isVisible());
    }

    // Colours are read from the palettes, so a dialog coloured by other means, such as a style
    // sheet, would not satisfy this test.
    void dialogColours() {
        tavo::test::CScriptedUserInterface ui;
        CNickDlg dialog(ui, m_settings);
        dialog.show();
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 200, 50));
        QCOMPARE(Control<QLabel>(dialog, lobby::kNickLabel)->palette().color(QPalette::WindowText),
                 QColor(120, 40, 0));
    }
};

// Supplies main() with the application object that widgets need. The moc include belongs after the
// class because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestNickDialog)
#include "tst_nickdialog.moc"
