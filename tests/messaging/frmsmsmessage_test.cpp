/*
 * Drives the SMS window as a user would and checks both its controls and the stored message:
 * loading in each state, typing, pasting, choosing contacts and senders, sending, deleting,
 * moving, closing and placing the window. Most tests build an OrlixMessage and hand it to a
 * frmSMSMessage, either by SetMessage or through the fixture's open and newWindow helpers. They
 * then act through toolbar commands, buttons or QTest key events, and compare the widgets with the
 * MimeMessage and with what database() returns. Failure paths take the database away with
 * TakeDatabase and give it back with SetDatabase before anything is read. Other shared state is
 * set per case: list hooks, the masking switch, and queued message-box answers and dialogs.
 */
#include "messaging/frmsmsmessage.h"

#include "messaging/smswindowfixture.h"

#include "core/dialogs/frmchoosecategorytree.h"
#include "core/dialogs/frmchoosecontact.h"
#include "core/orlixcommon.h"
#include "core/profile/cocsettings.h"
#include "core/profile/machinesettingskeys.h"
#include "core/program.h"
#include "core/windows/editwindows.h"
#include "core/windows/windowopeners.h"
#include "messaging/frmmessage.h"
#include "messaging/messagingwindows.h"
#include "messaging/smsrules.h"
#include "platform/directory/controls/ucontactslist.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/directory/userrights.h"
#include "platform/directory/usersettings.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/messagesdb/orlixmessagelist.h"
#include "platform/mime/mimemessage.h"
#include "platform/system/appinfo.h"
#include "platform/system/displaytext.h"
#include "platform/system/registrystore.h"
#include "platform/ui/forms.h"
#include "platform/ui/multilinetextbox.h"
#include "platform/ui/twips.h"
#include "support/displaymarks.h"
#include "support/enterbox.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessageboxes.h"
#include "support/testhome.h"
#include "support/toolbarfit.h"
#include "support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each row gives a load: whether the message has a sent date, its folder and the send switch, then
// what the window must show. For example, a dated message in folder 3 with sending on is read-only
// with Reply and Forward shown, and with sending off it hides both. A folder-6 message, dated or
// not, is editable only while sending is on.
TEST_F(SmsWindow, LoadingStatesAsATable) {
    const struct {
        bool dated;
        qint32 folder;
        bool sendEnabled;
        bool editable;
        bool answers;
    } cases[] = {
        {false, 6, true, true, false},   {true, 6, true, true, false},
        {true, 3, true, false, true},    {true, 4, true, false, true},
        {false, 6, false, false, false}, {true, 3, false, false, false},
    };
    for (const auto& c : cases) {
        // The switch is set before the window is built and loaded, because the rows expect its
        // effect at load.
        settings().SetSMSSendEnabled(c.sendEnabled);
        auto message = std::make_shared<OrlixMessage>();
        message->SetKind(kSms);
        message->SetFolder(c.folder);
        if (c.dated) {
            message->SetSentDate(QDateTime(QDate(2026, 2, 3), QTime(8, 0)));
        }
        frmSMSMessage window;
        // Editing is asked for on every row. The rows show that the window still comes out
        // read-only for folders 3 and 4, and for any folder while sending is off.
        window.SetEditable(true);
        window.SetMessage(message);
        // The label names the row in any failure, since the loop reuses one set of checks.
        const std::string label = std::to_string(c.dated) + " " + std::to_string(c.folder) + " " +
                                  std::to_string(c.sendEnabled);
        EXPECT_EQ(window.Editable(), c.editable) << label;
        // The toolbar shows its buttons as their places are shown.
        EXPECT_EQ(window.ToolbarButton("reply")->isVisible(), c.answers) << label;
        EXPECT_EQ(window.ToolbarButton("forward")->isVisible(), c.answers) << label;
        EXPECT_EQ(window.ToolbarButton("send")->isVisible(), c.editable) << label;
        EXPECT_EQ(window.cmdTo()->isVisibleTo(&window), c.editable) << label;
        EXPECT_EQ(window.toolBarEdit()->isVisibleTo(&window), c.editable) << label;
        EXPECT_EQ(window.lblDate()->isVisibleTo(&window), !c.editable) << label;
        // An editable body accepts at most 160 characters, while a read-only one reports a limit
        // of 0.
        EXPECT_EQ(window.txtBody()->MaxLength(), c.editable ? 160 : 0) << label;
        EXPECT_EQ(window.txtBody()->Locked(), !c.editable) << label;
        EXPECT_EQ(window.ctlTo()->isReadOnly(), !c.editable) << label;
        EXPECT_TRUE(window.ctlFrom()->isReadOnly()) << label;
        // An undated SMS gets the station's SMS sender; a dated one keeps its (empty) From.
        EXPECT_EQ(message->CDOMessage().From(),
                  c.dated ? QString() : QStringLiteral("\"Radio Kestova\" <07700900100>"))
            << label;
        // Filling in the sender at load is not an edit, so the message's edited flag stays clear.
        EXPECT_FALSE(message->Edited()) << label;
        EXPECT_FALSE(window.ToolbarButton("history")->isVisible());
        EXPECT_FALSE(window.ToolbarButton("help")->isVisible());
    }
}

// At the window's opening size, and down to its smallest, no button of the main toolbar goes
// behind the extension button: captions that do not fit give way to the pictures alone.
TEST_F(SmsWindow, EveryToolbarButtonStaysOnTheToolbar) {
    // One read-only window and one editable window are both opened up front, and each is then
    // checked at three widths.
    const struct {
        const char* what;
        frmSMSMessage* window;
    } shown[] = {{"received", open(received())}, {"new", newWindow()}};
    for (const auto& [what, window] : shown) {
        ASSERT_NE(window, nullptr);
        const QSize opening = window->size();
        ASSERT_TRUE(ShowActive(*window));
        // The widths are the opening width, the smallest the window allows, and a wide 1500
        // pixels. At 1500 every caption must sit beside its picture; at the others a button may
        // show either way, as long as none is pushed off the bar.
        for (const int width : {opening.width(), window->minimumWidth(), 1500}) {
            SCOPED_TRACE(std::string(what) + " at " + std::to_string(width));
            EXPECT_TRUE(ToolbarFit::EveryButtonShowsAt(
                *window, window->toolbarMain(), QSize(width, opening.height()),
                window->ToolbarButton(QStringLiteral("print")), QStringLiteral("Print"),
                width == 1500 ? ToolbarFit::Caption::Beside : ToolbarFit::Caption::Either));
        }
    }
}

TEST_F(SmsWindow, NoStationSenderWithoutAStationNumber) {
    bool ok = false;
    // The station details get a name and nothing else, so there is no number to build an SMS
    // sender from.
    database().SetStationDetails({QStringLiteral("Radio Kestova"), {}, {}, {}, {}, {}}, ok);
    ASSERT_TRUE(ok);
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    // Without a number the new message's From stays empty, and the From box does not show the name
    // alone.
    EXPECT_EQ(window->Message()->CDOMessage().From(), "");
    EXPECT_EQ(window->ctlFrom()->text(), "");
}

TEST_F(SmsWindow, QueuedSmsLeavesTheQueueWhenShown) {
    auto message = received();
    // The message is queued in the outbox to be sent and also marked read.
    message->SetFolder(OrlixMessage::kOutboxFolder);
    message->SetFlags(OrlixMessage::FlagToBeSent | OrlixMessage::FlagRead);
    store(*message);
    ASSERT_NE(open(message), nullptr);
    // Opening it clears only FlagToBeSent in the database, so FlagRead is all that remains stored.
    EXPECT_EQ(database().GetMessage(message->Reference())->Flags(), OrlixMessage::FlagRead);
}

TEST_F(SmsWindow, NamesFilledFromTheDirectoryAtLoad) {
    // One directory contact whose number matches the From of the first three rows.
    contact(QStringLiteral("Smith, John"), QStringLiteral("07700900123"));
    // A bare number, or an address whose name is just the number, is rewritten to the contact's
    // quoted name. A From that already has a real name, or whose number is not in the directory,
    // is kept as it is. The filled name is written back to the database only for a message stored
    // before the load.
    const struct {
        const char* from;
        bool stored; // Reference > 0 before the load
        bool edited;
        const char* shown;
        bool filled;
    } cases[] = {
        {"07700900123", true, false, "\"Smith, John\" <07700900123>", true},
        {"07700900123", false, true, "\"Smith, John\" <07700900123>", true},
        {"07700 900123 <07700900123>", true, true, "\"Smith, John\" <07700900123>", true},
        {"Bob <07700900123>", true, false, "Bob <07700900123>", false},
        {"\"Smith, Ann\" <07700900999>", true, false, "\"Smith, Ann\" <07700900999>", false},
    };
    for (const auto& c : cases) {
        auto message = received(QString::fromUtf8(c.from));
        if (!c.stored) {
            // A reference of 0 marks a message that was never stored; the load must not store it
            // either.
            message->SetReference(0);
        }
        // These bytes are taken before the edited flag and the load. They show at the end that a
        // fill rewrites the message and that a kept From leaves it byte for byte.
        const QByteArray before = message->MessageBytes();
        message->SetEdited(c.edited);
        frmSMSMessage window;
        window.SetMessage(message);
        // The read-only box isolates the name and the number; what is stored has no mark.
        EXPECT_EQ(window.ctlFrom()->text(), DisplayText::AddressEntry(QString::fromUtf8(c.shown)))
            << c.from;
        EXPECT_EQ(message->CDOMessage().From(), c.shown) << c.from;
        // The edited flag comes out as it went in: filling the name neither sets it nor clears it.
        EXPECT_EQ(message->Edited(), c.edited) << c.from;
        if (c.stored) {
            const auto kept = database().GetMessage(message->Reference());
            ASSERT_TRUE(kept);
            // The database copy holds the filled name only when the load filled it; otherwise it
            // still holds the original From.
            EXPECT_EQ(kept->CDOMessage().From(),
                      c.filled ? QString::fromUtf8(c.shown) : QString::fromUtf8(c.from))
                << c.from;
        } else {
            EXPECT_EQ(message->Reference(), 0) << c.from;
        }
        EXPECT_EQ(message->MessageBytes() == before, !c.filled) << c.from;
    }
}

TEST_F(SmsWindow, MaskingShowsOneMaskPerFilledBoxAndStoresNoMask) {
    // Masking is switched on before any window loads, so every box hides its names and numbers.
    mask(true);
    contact(QStringLiteral("Bob"), QStringLiteral("07700900456"));
    const struct {
        const char* to;
        const char* shownTo;
    } cases[] = {{"07700900100, Bob <07700900456>", "0XXX-XXXXXX"}, {"", ""}};
    for (const auto& c : cases) {
        auto message = received();
        MimeMessage mime = message->CDOMessage();
        mime.SetTo(QString::fromUtf8(c.to));
        message->SetCDOMessage(mime);
        // The message is stored first so its bytes can be compared with the database after the
        // load.
        store(*message);
        const QByteArray stored = database().GetMessage(message->Reference())->MessageBytes();
        frmSMSMessage window;
        window.SetMessage(message);
        // Once Unmarked strips the display marks, the From box holds a single mask wrapped in «
        // and ».
        EXPECT_EQ(Unmarked(window.ctlFrom()->text()), "\u00ab0XXX-XXXXXX\u00bb") << c.to;
        EXPECT_EQ(window.ctlTo()->text(), DisplayText::AddressEntry(QString::fromUtf8(c.shownTo)))
            << c.to;
        // Masking only changes what is shown: the stored bytes are the same after the load, and
        // the message is not marked edited.
        EXPECT_EQ(database().GetMessage(message->Reference())->MessageBytes(), stored) << c.to;
        EXPECT_FALSE(message->Edited());
    }
}

TEST_F(SmsWindow, MaskedDraftKeepsTheRealNumbersThroughToAndSave) {
    mask(true);
    const auto bob = contact(QStringLiteral("Bob"), QStringLiteral("07700900456"));
    // A new SMS draft with one bare number in To, stored so that it has a reference to save
    // against.
    auto draft = std::make_shared<OrlixMessage>();
    draft->SetKind(kSms);
    MimeMessage mime;
    mime.SetTo(QStringLiteral("07700900123"));
    draft->SetCDOMessage(mime);
    store(*draft);
    frmSMSMessage* window = open(draft);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Editable());
    EXPECT_TRUE(window->ctlTo()->isReadOnly()); // no typing over the mask
    // Bob is the contact picked in the chooser that the To button opens next.
    chooseContact(bob->Reference());
    window->cmdTo()->click();
    // The earlier number and Bob's new entry are both shown masked, with name and number each in
    // its own marks.
    EXPECT_EQ(Unmarked(window->ctlTo()->text()),
              "\u00ab0XXX-XXXXXX\u00bb, \u00abBob\u00bb <\u00ab0XXX-XXXXXX\u00bb>");
    window->DoToolbarCommand("save");
    // Saving the masked draft raises no message box.
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    const auto stored = database().GetMessage(draft->Reference());
    ASSERT_TRUE(stored);
    const QString to = stored->CDOMessage().To();
    // The saved To holds the real numbers behind the masks, and no part of the stored message
    // contains the mask text.
    EXPECT_TRUE(to.contains("07700900123")) << to.toStdString();
    EXPECT_TRUE(to.contains("Bob <07700900456>")) << to.toStdString();
    EXPECT_FALSE(QString::fromUtf8(stored->MessageBytes()).contains("XXX"));
}

TEST_F(SmsWindow, MaskedEmptyToIsRefusedOnSend) {
    mask(true);
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    // Even with masking on, a new window starts with an empty To that shows no mask.
    EXPECT_EQ(window->ctlTo()->text(), "");
    window->txtBody()->setFocus();
    QTest::keyClicks(window->txtBody(), "Hello");
    window->cmdSend()->click();
    // Send refuses a masked empty To with exactly one box, and the message stays unstored with
    // reference 0.
    EXPECT_EQ(boxTexts(), std::vector<QString>{"There must be at least 1 person in the To box!"});
    EXPECT_EQ(window->Message()->Reference(), 0);
}

TEST_F(SmsWindow, TextBoxLimitsWhatIsTypedAndPastedNotWhatIsStored) {
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    MultiLineTextBox* body = window->txtBody();
    body->setFocus();
    // Of 170 typed characters, only the first 160 are kept.
    QTest::keyClicks(body, QString(170, u'a'));
    EXPECT_EQ(body->Text().size(), 160);
    // Enter, typed or on the keypad, adds nothing.
    body->setPlainText(QStringLiteral("abc"));
    body->moveCursor(QTextCursor::End);
    QTest::keyClick(body, Qt::Key_Return);
    QTest::keyClick(body, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(body->Text(), "abc");
    // A paste is cut to what fits; its line breaks stay.
    body->setPlainText(QString(150, u'b'));
    body->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("12\n4567890ABCDEF"));
    window->DoToolbarCommand("paste");
    EXPECT_EQ(body->Text(), QString(150, u'b') + QStringLiteral("12\n4567890"));

    // A stored text longer than the limit is shown whole, and typing cannot make it longer.
    auto draft = std::make_shared<OrlixMessage>();
    draft->SetKind(kSms);
    MimeMessage mime;
    mime.SetTextBody(QString(200, u'c'));
    draft->SetCDOMessage(mime);
    frmSMSMessage* longer = open(draft);
    ASSERT_NE(longer, nullptr);
    ASSERT_TRUE(longer->Editable());
    // The stored text is shown whole rather than cut to the limit.
    EXPECT_EQ(longer->txtBody()->Text().size(), 200);
    longer->txtBody()->setFocus();
    longer->txtBody()->moveCursor(QTextCursor::End);
    // At 200 the box is already past 160, so both typed characters are refused, while Backspace
    // still works and leaves 199.
    QTest::keyClicks(longer->txtBody(), "dd");
    EXPECT_EQ(longer->txtBody()->Text().size(), 200);
    QTest::keyClick(longer->txtBody(), Qt::Key_Backspace);
    EXPECT_EQ(longer->txtBody()->Text().size(), 199);
}

TEST_F(SmsWindow, TheLimitKeepsWholeCharactersOfAnyAlphabet) {
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    MultiLineTextBox* body = window->txtBody();
    body->setFocus();
    // After every step this checks that the box holds valid UTF-16, with no half of a surrogate
    // pair, and that both Subject and TextBody follow the box.
    const auto sameInTheMessage = [&](const std::string& label) {
        const QString text = body->Text();
        EXPECT_TRUE(text.isValidUtf16()) << label;
        EXPECT_EQ(window->Message()->CDOMessage().Subject(), text) << label;
        EXPECT_EQ(window->Message()->CDOMessage().TextBody(), text) << label;
    };
    // In UTF-16 units, the emoji is 2, the Greek letter 1, the flag 4, and the e with its
    // combining accent 2.
    const struct {
        const char* what;
        QString character; // as one key event of a keyboard brings it
    } characters[] = {
        {"an emoji", QStringLiteral("\U0001F600")},
        {"Greek", QStringLiteral("\u03b1")},
        {"a flag", QStringLiteral("\U0001F1E9\U0001F1EA")},
        {"e with a combining accent", QStringLiteral("e\u0301")},
    };
    for (const auto& c : characters) {
        // A box holding 159 characters leaves one unit free; one holding 160 leaves none.
        for (const int before : {159, 160}) {
            const std::string label = std::string(c.what) + " after " + std::to_string(before);
            body->setPlainText(QString(before, u'x'));
            body->moveCursor(QTextCursor::End);
            QTest::sendKeyEvent(QTest::Click, body, Qt::Key_unknown, c.character, Qt::NoModifier);
            // The limit counts UTF-16 units and drops a character whole. After 159, only the Greek
            // letter fits, and the emoji, the flag and the accented e are refused; after 160
            // nothing fits.
            const bool fits = before + c.character.size() <= 160;
            EXPECT_EQ(body->Text(), QString(before, u'x') + (fits ? c.character : QString()))
                << label;
            sameInTheMessage(label);
        }
    }
    // Typed on an empty box, 170 emoji keep 80: 160 units.
    body->setPlainText(QString());
    // Each emoji takes 2 units, so 80 of them fill the 160 and the remaining 90 key events are
    // refused.
    for (int i = 0; i < 170; ++i) {
        QTest::sendKeyEvent(QTest::Click, body, Qt::Key_unknown, QStringLiteral("\U0001F600"),
                            Qt::NoModifier);
    }
    EXPECT_EQ(body->Text(), QStringLiteral("\U0001F600").repeated(80));
    sameInTheMessage("170 emoji");
    // A paste is cut after a whole character, never inside one.
    for (const int before : {157, 159}) {
        const std::string label = "pasted after " + std::to_string(before);
        body->setPlainText(QString(before, u'x'));
        body->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QStringLiteral("\U0001F600\U0001F600"));
        window->DoToolbarCommand("paste");
        EXPECT_EQ(body->Text(),
                  QString(before, u'x') + (before == 157 ? QStringLiteral("\U0001F600") : ""))
            << label;
        sameInTheMessage(label);
    }
    // An input method's commit is cut the same way.
    body->setPlainText(QString(157, u'x'));
    body->moveCursor(QTextCursor::End);
    // The commit is α, e with its accent, and β, taking 1, 2 and 1 units. After 157 the first two
    // reach exactly 160, so only β is cut.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u03b1e\u0301\u03b2"));
    QApplication::sendEvent(body, &commit);
    EXPECT_EQ(body->Text(), QString(157, u'x') + QStringLiteral("\u03b1e\u0301"));
    sameInTheMessage("input method");
    // Clearing the edited flag lets the window close later without a save question.
    window->Message()->SetEdited(false);
}

TEST_F(SmsWindow, ReadOnlyTextCanBeSelectedAndCopiedButNotChanged) {
    frmSMSMessage* window = open(received());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShowActive(*window));
    MultiLineTextBox* body = window->txtBody();
    body->setFocus();
    // Typing and Delete in the read-only body leave its text unchanged.
    QTest::keyClicks(body, "xyz");
    QTest::keyClick(body, Qt::Key_Delete);
    EXPECT_EQ(body->Text(), "Play my song");
    // Select all and copy still work; the clipboard is emptied first so that its text can only
    // come from this body.
    QTest::keyClick(body, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Play my song");
    EXPECT_FALSE(window->Message()->Edited());
}

TEST_F(SmsWindow, UndoTakesBackTypingAndRedoDoesNothing) {
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    window->txtBody()->setFocus();
    QTest::keyClicks(window->txtBody(), "Hello");
    // Undo after typing empties both the box and the message body, and redo does not bring the
    // text back.
    window->DoToolbarCommand("undo");
    EXPECT_EQ(window->txtBody()->Text(), "");
    EXPECT_EQ(window->Message()->CDOMessage().TextBody(), "");
    window->DoToolbarCommand("redo");
    EXPECT_EQ(window->txtBody()->Text(), "");
    // With the To box active the editing tools leave the text alone.
    QTest::keyClicks(window->txtBody(), "Hi");
    window->ctlTo()->setFocus();
    window->DoToolbarCommand("undo");
    window->DoToolbarCommand("cut");
    // Undo and cut both go to the focused To box, so the body still holds "Hi".
    EXPECT_EQ(window->txtBody()->Text(), "Hi");
}

TEST_F(SmsWindow, TypingCuttingAndPastingWriteSubjectAndTextTogether) {
    const struct {
        const char* how;
        const char* expected;
    } cases[] = {{"type", "Hello there"}, {"cut", ""}, {"paste", "Hello thereHello there"}};
    for (const auto& c : cases) {
        frmSMSMessage* window = newWindow();
        ASSERT_NE(window, nullptr);
        MultiLineTextBox* body = window->txtBody();
        body->setFocus();
        const std::string how = c.how;
        if (how != "type") {
            body->setPlainText(QStringLiteral("Hello there"));
            // The text is set in code, so the flag is cleared to show that the toolbar command
            // itself marks the message edited.
            window->Message()->SetEdited(false);
            body->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("Hello there"));
            // Moving the cursor to the end drops the selection, so the paste appends instead of
            // replacing; cut selects everything again.
            body->moveCursor(QTextCursor::End);
            if (how == "cut") {
                body->selectAll();
            }
            window->DoToolbarCommand(c.how);
        } else {
            QTest::keyClicks(body, "Hello there");
        }
        const MimeMessage mime = window->Message()->CDOMessage();
        EXPECT_EQ(body->Text(), c.expected) << how;
        EXPECT_EQ(mime.Subject(), c.expected) << how;
        EXPECT_EQ(mime.TextBody(), c.expected) << how;
        EXPECT_TRUE(window->Message()->Edited()) << how;
        // Any edit enables Save and disables Move until the message is saved.
        EXPECT_TRUE(window->ToolbarButton("save")->isEnabled()) << how;
        EXPECT_FALSE(window->ToolbarButton("movemessage")->isEnabled()) << how;
        window->Message()->SetEdited(false);
        // Each case closes its window so the next one starts from a fresh newWindow.
        ASSERT_TRUE(Forms::Unload(window));
    }
}

TEST_F(SmsWindow, ToAddsTheFirstPhoneNumberAndKeepsTheEntries) {
    const struct {
        const char* name;
        const char* mobile;
        const char* phone1;
        const char* phone2;
        // The first non-empty of mobile, phone1 and phone2 is added as "Name <number>". A contact
        // with none of them is refused with a box naming the contact, and To keeps its earlier
        // value.
        const char* added; // "" when refused
    } cases[] = {
        {"Mo", "07700900001", "01100000001", "02200000001", "Mo <07700900001>"},
        {"Pat", "", "01100000002", "02200000002", "Pat <01100000002>"},
        {"Sam", "", "", "02200000003", "Sam <02200000003>"},
        {"Nobody", "", "", "", ""},
    };
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    // The typed number begins To. Each accepted contact is appended after ", ", so the typed entry
    // and all earlier choices stay.
    QTest::keyClicks(window->ctlTo(), "07700900999");
    QString expected = QStringLiteral("07700900999");
    for (const auto& c : cases) {
        TestMessageBoxes().clear();
        const auto who = contact(c.name, c.mobile, c.phone1, c.phone2);
        chooseContact(who->Reference());
        window->cmdTo()->click();
        if (QString::fromUtf8(c.added).isEmpty()) {
            EXPECT_EQ(boxTexts(), std::vector<QString>{"Nobody does not have any phone numbers!"});
        } else {
            EXPECT_TRUE(TestMessageBoxes().shown().empty()) << c.name;
            expected += QStringLiteral(", ") + QString::fromUtf8(c.added);
        }
        EXPECT_EQ(window->ctlTo()->text(), expected) << c.name;
        // The message's To follows the box word for word after each choice.
        EXPECT_EQ(window->Message()->CDOMessage().To(), expected) << c.name;
    }
    // A cancelled chooser changes nothing.
    TestDialogs().queue(
        [](QDialog& d) { dynamic_cast<frmChooseContact&>(d).cmdCancel()->click(); });
    // The queued dialog answer presses Cancel in the chooser, so To is left exactly as it was.
    window->cmdTo()->click();
    EXPECT_EQ(window->ctlTo()->text(), expected);
}

TEST_F(SmsWindow, FromMenuOffersThePersonalSenderOnlyWithAnAddress) {
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    // PrepareFromMenu fills both entries. With no address for the current user, the personal entry
    // stays hidden.
    window->PrepareFromMenu();
    EXPECT_EQ(window->mnuFromDefault()->text(), "\"Studio\" <studio@localhost>");
    EXPECT_FALSE(window->mnuFromPersonal()->isVisible());

    auto me = directory().CurrentUser();
    // Giving the current user an Email3 address makes the personal entry appear, using the user's
    // name and that address.
    me->SetEmail3(QStringLiteral("ann@studio.example"));
    window->PrepareFromMenu();
    EXPECT_TRUE(window->mnuFromPersonal()->isVisible());
    EXPECT_EQ(window->mnuFromPersonal()->text(), "\"Ann\" <ann@studio.example>");
    window->mnuFromPersonal()->trigger();
    EXPECT_EQ(Unmarked(window->ctlFrom()->text()),
              "\u00abAnn\u00bb <\u00abann@studio.example\u00bb>");
    // Choosing the personal sender sets the message's personal owner to the user, and the stored
    // From is written without quotes.
    EXPECT_EQ(window->Message()->PersonalOwner(), me->Reference());
    EXPECT_EQ(window->Message()->CDOMessage().From(), "Ann <ann@studio.example>");
    window->mnuFromDefault()->trigger();
    EXPECT_EQ(Unmarked(window->ctlFrom()->text()),
              "\u00abStudio\u00bb <\u00abstudio@localhost\u00bb>");
    // The default sender sets the owner back to 0, and the change of sender marks the message
    // edited.
    EXPECT_EQ(window->Message()->PersonalOwner(), 0);
    EXPECT_TRUE(window->Message()->Edited());
}

// Minimal contact window that only keeps the contact given to SetContact, so a test can read which
// contact an address click opened.
class StubContactWindow : public QWidget, public ContactWindow {
public:
    std::shared_ptr<DirectoryContact> Contact() const override { return contact; }
    void SetContact(const std::shared_ptr<DirectoryContact>& c) override { contact = c; }
    std::shared_ptr<DirectoryContact> contact;
};

TEST_F(SmsWindow, AddressClicksOpenTheContactFromAlwaysToOnlyReadOnly) {
    InstallWindowOpeners();
    // Contact windows opened while this test runs are built by this factory as StubContactWindow.
    program().Windows().Register(WindowKind::Contact,
                                 [](QWidget*) { return new StubContactWindow; });
    contact(QStringLiteral("Listener"), QStringLiteral("07700900123"));
    contact(QStringLiteral("Station"), QStringLiteral("07700900100"));
    // The same clicks run unmasked and masked, because the contact found must not depend on what
    // the box shows.
    for (const bool masked : {false, true}) {
        mask(masked);
        frmSMSMessage* readOnly = open(received());
        ASSERT_NE(readOnly, nullptr);
        ASSERT_FALSE(readOnly->Editable());
        // ClickAddress on entry 0 returns the window it opened. The From number leads to Listener
        // and the To number to Station.
        auto* from =
            dynamic_cast<StubContactWindow*>(readOnly->ClickAddress(readOnly->ctlFrom(), 0));
        ASSERT_NE(from, nullptr) << masked;
        EXPECT_EQ(from->contact->Name(), "Listener");
        auto* to = dynamic_cast<StubContactWindow*>(readOnly->ClickAddress(readOnly->ctlTo(), 0));
        ASSERT_NE(to, nullptr) << masked;
        EXPECT_EQ(to->contact->Name(), "Station");
        ASSERT_TRUE(Forms::Unload(readOnly));
        // Every contact window left open is closed, and posted deletes are run, so the masked pass
        // starts without them.
        for (QWidget* w : Forms::All()) {
            if (dynamic_cast<StubContactWindow*>(w)) {
                Forms::Unload(w);
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mask(false);
    frmSMSMessage* editable = newWindow();
    ASSERT_NE(editable, nullptr);
    QTest::keyClicks(editable->ctlTo(), "07700900123");
    // In an editable window a click on a To entry opens nothing, while a click on From still opens
    // a window.
    EXPECT_EQ(editable->ClickAddress(editable->ctlTo(), 0), nullptr);
    EXPECT_NE(editable->ClickAddress(editable->ctlFrom(), 0), nullptr);
}

TEST_F(SmsWindow, SendRefusesBlankRecipientsOrText) {
    const struct {
        const char* to;
        const char* text;
        // Boxes holding only spaces count as empty, and each is refused with its own message.
        const char* box;
    } cases[] = {
        {"   ", "Hi", "There must be at least 1 person in the To box!"},
        {"07700900123", "   ", "You must enter a text message to send!"},
    };
    for (const auto& c : cases) {
        TestMessageBoxes().clear();
        frmSMSMessage* window = newWindow();
        ASSERT_NE(window, nullptr);
        QTest::keyClicks(window->ctlTo(), c.to);
        QTest::keyClicks(window->txtBody(), c.text);
        window->cmdSend()->click();
        EXPECT_EQ(boxTexts(), std::vector<QString>{c.box});
        // A refused send leaves the message as it was: in the new-messages folder, with no flags,
        // unstored, and with its window still open.
        EXPECT_EQ(window->Message()->Folder(), OrlixMessage::kNewMessagesFolder);
        EXPECT_EQ(window->Message()->Flags(), 0);
        EXPECT_EQ(window->Message()->Reference(), 0);
        EXPECT_TRUE(Forms::Contains(window));
        // The queued No answers the save question that the edited window asks on unload.
        TestMessageBoxes().queue(MsgResult::No);
        ASSERT_TRUE(Forms::Unload(window));
    }
}

TEST_F(SmsWindow, SendFilesTheSmsInTheOutboxAndRefreshesOnlyTheListItLeft) {
    const struct {
        qint32 listFolder;
        qint32 oldFolder;
        int refreshes;
    } cases[] = {{6, 6, 1}, {3, 6, 0}, {2, 2, 0}};
    for (const auto& c : cases) {
        int refreshes = 0;
        // The first hook reports the list's folder and the second counts refreshes.
        frmSMSMessage::SetMessageListHooks([&c] { return c.listFolder; },
                                           [&refreshes] { ++refreshes; });
        auto draft = std::make_shared<OrlixMessage>();
        draft->SetKind(kSms);
        draft->SetFolder(c.oldFolder);
        draft->SetFlags(OrlixMessage::FlagRead);
        draft->SetPersonalOwner(directory().CurrentUser()->Reference());
        frmSMSMessage* window = open(draft);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Editable());
        QTest::keyClicks(window->ctlTo(), "Bob <07700900456>");
        QTest::keyClicks(window->txtBody(), "See you at eight");
        // Taken before Send to bound the send-after time. It must be at least 30 seconds after
        // this moment and at most 30 seconds after the check.
        const QDateTime before = QDateTime::currentDateTime();
        window->cmdSend()->click();
        const std::string label = std::to_string(c.listFolder) + " " + std::to_string(c.oldFolder);
        EXPECT_TRUE(TestMessageBoxes().shown().empty()) << label;
        EXPECT_FALSE(Forms::Contains(window)) << label;
        EXPECT_EQ(refreshes, c.refreshes) << label;
        const auto stored = database().GetMessage(draft->Reference());
        ASSERT_TRUE(stored) << label;
        EXPECT_EQ(stored->Folder(), OrlixMessage::kOutboxFolder);
        EXPECT_EQ(stored->Flags(), OrlixMessage::FlagRead | OrlixMessage::FlagToBeSent);
        EXPECT_GE(stored->SendAfterDate().toSecsSinceEpoch(),
                  before.addSecs(30).toSecsSinceEpoch());
        EXPECT_LE(stored->SendAfterDate().toSecsSinceEpoch(),
                  QDateTime::currentDateTime().addSecs(30).toSecsSinceEpoch());
        // The personal owner given to the draft survives the send unchanged.
        EXPECT_EQ(stored->PersonalOwner(), directory().CurrentUser()->Reference());
        EXPECT_EQ(stored->CDOMessage().To(), "Bob <07700900456>");
        EXPECT_EQ(stored->CDOMessage().TextBody(), "See you at eight");
        // The empty From of the draft is filled with the station's SMS sender.
        EXPECT_EQ(stored->CDOMessage().From(), "\"Radio Kestova\" <07700900100>");
        bool ok = false;
        // The sent SMS is deleted so the next row starts without it.
        database().DeleteMessage(stored->Reference(), false, ok);
    }
}

TEST_F(SmsWindow, FailedSendKeepsTheWindowAndPutsTheQueueValuesBack) {
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClicks(window->ctlTo(), "07700900456");
    QTest::keyClicks(window->txtBody(), "Hi");
    const std::shared_ptr<OrlixMessage> message = window->Message();
    // With the database taken away the move to the outbox fails; it is given back before the
    // checks read anything.
    auto held = program().TakeDatabase();
    window->cmdSend()->click();
    program().SetDatabase(std::move(held));
    EXPECT_EQ(boxTexts(),
              std::vector<QString>{"You're message could not be moved to Outbox to be sent!"});
    EXPECT_TRUE(Forms::Contains(window));
    // Folder, flags and send-after date return to their values before Send, while the text and the
    // edited flag stay.
    EXPECT_EQ(message->Folder(), OrlixMessage::kNewMessagesFolder);
    EXPECT_EQ(message->Flags(), 0);
    EXPECT_FALSE(message->SendAfterDate().isValid());
    EXPECT_EQ(window->txtBody()->Text(), "Hi");
    EXPECT_TRUE(message->Edited());
}

// The messages pane sets the list's hooks once, through the e-mail window; an SMS sent from
// the draft folder the list shows must refresh it as well.
TEST_F(SmsWindow, TheListHooksTheMessagesPaneSetsServeTheSmsWindowToo) {
    int refreshes = 0;
    // The hooks are set through frmMessage, not frmSMSMessage, yet the SMS send below still calls
    // them.
    frmMessage::SetMessageListHooks([] { return OrlixMessage::kNewMessagesFolder; },
                                    [&refreshes] { ++refreshes; });
    frmSMSMessage* window = newWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClicks(window->ctlTo(), "Bob <07700900456>");
    QTest::keyClicks(window->txtBody(), "See you at eight");
    window->cmdSend()->click();
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    EXPECT_FALSE(Forms::Contains(window));
    EXPECT_EQ(refreshes, 1);
    // The shared hooks are cleared so no later send calls a counter that lives only in this test.
    frmMessage::SetMessageListHooks({}, {});
}

TEST_F(SmsWindow, SaveDetailsRightsAndFailures) {
    // checkSaveRights runs the shared save checks for SMS messages, using a fresh window's
    // SaveDetails as the save under test.
    checkSaveRights(kSms, [](const std::shared_ptr<OrlixMessage>& message) {
        frmSMSMessage window;
        window.SetMessage(message);
        return window.SaveDetails();
    });
}

TEST_F(SmsWindow, ReplyAndForwardCloseTheSmsAndOpenAnEditableDraft) {
    for (const bool forward : {false, true}) {
        TestMessageBoxes().clear();
        frmSMSMessage* window = open(received());
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->Editable());
        (forward ? window->cmdForward() : window->cmdReply())->click();
        const QList<frmSMSMessage*> open = windows();
        ASSERT_EQ(open.size(), 1) << forward;
        frmSMSMessage* draft = open.first();
        ASSERT_NE(draft, window);
        EXPECT_EQ(boxTexts(), std::vector<QString>{});
        const auto& m = *draft->Message();
        EXPECT_TRUE(draft->Editable()) << forward;
        EXPECT_EQ(m.Folder(), OrlixMessage::kNewMessagesFolder);
        EXPECT_FALSE(m.SentDate().isValid());
        EXPECT_FALSE(m.ReceivedDate().isValid());
        EXPECT_EQ(m.Flags(), 0);
        EXPECT_EQ(m.Kind(), kSms);
        EXPECT_EQ(m.InheritedValue(), 17);
        // The draft is unstored but already edited, with its dates cleared and no flags.
        EXPECT_EQ(m.Reference(), 0);
        EXPECT_TRUE(m.Edited());
        // It arrives edited: it can be saved, not moved past the save.
        EXPECT_TRUE(draft->ToolbarButton("save")->isEnabled());
        EXPECT_FALSE(draft->ToolbarButton("movemessage")->isEnabled());
        // Forward carries the text with no recipient; Reply carries the sender as recipient and no
        // text.
        EXPECT_EQ(draft->txtBody()->Text(), forward ? "Play my song" : "") << forward;
        EXPECT_EQ(m.CDOMessage().TextBody(), forward ? "Play my song" : "") << forward;
        EXPECT_EQ(m.CDOMessage().HTMLBody(), "");
        EXPECT_EQ(draft->ctlTo()->text(), forward ? "" : "07700900123") << forward;
        // The queued No answers the save question that the edited draft asks when closed.
        TestMessageBoxes().queue(MsgResult::No);
        ASSERT_TRUE(Forms::Unload(draft));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SmsWindow, DeleteAsksWithNoAsDefaultAndClosesOnlyOnceDeleted) {
    const struct {
        MsgResult answer;
        bool dbOpen;
        bool closes;
        std::vector<QString> boxes;
    } cases[] = {
        {MsgResult::No, true, false, {"Are you sure you want to delete this message?"}},
        {MsgResult::Yes,
         false,
         false,
         {"Are you sure you want to delete this message?",
          "Your message could not be removed from the Database"}},
        {MsgResult::Yes, true, true, {"Are you sure you want to delete this message?"}},
    };
    for (const auto& c : cases) {
        TestMessageBoxes().clear();
        auto message = received();
        frmSMSMessage* window = open(message);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->ToolbarButton("delete")->isEnabled());
        TestMessageBoxes().queue(c.answer);
        std::unique_ptr<OrlixDatabase> held;
        if (!c.dbOpen) {
            held = program().TakeDatabase();
        }
        window->DoToolbarCommand("delete");
        if (held) {
            program().SetDatabase(std::move(held));
        }
        EXPECT_EQ(boxTexts(), c.boxes);
        // The question's default is button 1, No in its Yes/No pair, for every row.
        EXPECT_EQ(TestMessageBoxes().shown()[0].defaultButton, 1);
        EXPECT_EQ(TestMessageBoxes().shown()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(Forms::Contains(window), !c.closes);
        // The message is gone from the database exactly when the window closed.
        EXPECT_EQ(database().GetMessage(message->Reference()) == nullptr, c.closes);
        if (!c.closes) {
            ASSERT_TRUE(Forms::Unload(window));
        }
    }
    // A message never stored has nothing to delete.
    TestMessageBoxes().clear();
    frmSMSMessage* fresh = newWindow();
    ASSERT_NE(fresh, nullptr);
    // A message never stored has Delete disabled, and the command still asks nothing and keeps the
    // window open.
    EXPECT_FALSE(fresh->ToolbarButton("delete")->isEnabled());
    fresh->DoToolbarCommand("delete");
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    EXPECT_TRUE(Forms::Contains(fresh));
}

TEST_F(SmsWindow, MoveClosesAndRefreshesOnlyTheOldFoldersListCopyStays) {
    const struct {
        const char* command;
        qint32 listFolder;
        bool dbWorks;
        bool closes;
        int refreshes;
        const char* box;
    } cases[] = {
        {"movemessage", 3, true, true, 1, ""},
        {"movemessage", 4, true, true, 0, ""},
        {"movemessage", 3, false, false, 0, "Your message could not be moved to the chosen folder"},
        {"copymessage", 3, true, false, 0, ""},
        {"copymessage", 3, false, false, 0,
         "Your message could not be copied to the chosen folder"},
    };
    for (const auto& c : cases) {
        TestMessageBoxes().clear();
        int refreshes = 0;
        frmSMSMessage::SetMessageListHooks([&c] { return c.listFolder; },
                                           [&refreshes] { ++refreshes; });
        auto message = received();
        const qint32 before = database().GetMessages(QString())->Count();
        frmSMSMessage* window = open(message);
        ASSERT_NE(window, nullptr);
        std::unique_ptr<OrlixDatabase> held;
        // chooseFolder answers the folder chooser with the sent folder. Its callback runs after
        // the choice, which is where the database is broken for the failing rows.
        chooseFolder(OrlixDatabase::kSentFolder, [&held, &c] {
            if (!c.dbWorks) {
                held = program().TakeDatabase(); // the store that follows fails
            }
        });
        window->DoToolbarCommand(c.command);
        if (held) {
            program().SetDatabase(std::move(held));
        }
        const std::string label = std::string(c.command) + " " + std::to_string(c.listFolder) +
                                  " " + std::to_string(c.dbWorks);
        if (QString::fromUtf8(c.box).isEmpty()) {
            EXPECT_TRUE(TestMessageBoxes().shown().empty()) << label;
        } else {
            EXPECT_EQ(boxTexts(), std::vector<QString>{QString::fromUtf8(c.box)}) << label;
        }
        EXPECT_EQ(Forms::Contains(window), !c.closes) << label;
        EXPECT_EQ(refreshes, c.refreshes) << label;
        // Only a working move changes the message's folder, and only a working copy adds to the
        // count.
        const bool moved = std::string(c.command) == "movemessage" && c.dbWorks;
        const bool copied = std::string(c.command) == "copymessage" && c.dbWorks;
        EXPECT_EQ(message->Folder(),
                  moved ? OrlixDatabase::kSentFolder : OrlixDatabase::kInboxFolder)
            << label;
        // Whatever happened, the database copy's folder matches the message held by the window.
        EXPECT_EQ(database().GetMessage(message->Reference())->Folder(), message->Folder())
            << label;
        EXPECT_EQ(database().GetMessages(QString())->Count(), before + (copied ? 1 : 0)) << label;
        if (Forms::Contains(window)) {
            ASSERT_TRUE(Forms::Unload(window));
        }
    }
}

TEST_F(SmsWindow, CloseQuestionOnlyForAnEditedEditableSms) {
    const struct {
        const char* text;
        MsgResult answer;
        bool closes;
        bool stored;
        const char* question;
    } cases[] = {
        {"  Hello ", MsgResult::Cancel, false, false,
         "Do you want to save the changes you made to the Message 'Hello'?"},
        {"", MsgResult::No, true, false,
         "Do you want to save the changes you made to this Message?"},
        {"Hi", MsgResult::Yes, true, true,
         "Do you want to save the changes you made to the Message 'Hi'?"},
    };
    // Escape in the body and the window's close box must give the same question and the same
    // outcome.
    for (const bool byEscape : {false, true}) {
        for (const auto& c : cases) {
            TestMessageBoxes().clear();
            frmSMSMessage* window = newWindow();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(ShowActive(*window));
            QTest::keyClicks(window->ctlTo(), "07700900123");
            window->txtBody()->setFocus();
            QTest::keyClicks(window->txtBody(), c.text);
            const std::shared_ptr<OrlixMessage> message = window->Message();
            TestMessageBoxes().queue(c.answer);
            // The QPointer becomes null once the window is deleted, which shows whether it really
            // closed.
            QPointer<frmSMSMessage> guard(window);
            if (byEscape) {
                QTest::keyClick(window->txtBody(), Qt::Key_Escape);
            } else {
                window->close(); // the close box
            }
            // Pending deletes are run so that a closed window has really been deleted before the
            // guard is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(guard.isNull(), c.closes) << c.question << byEscape;
            EXPECT_EQ(boxTexts(), std::vector<QString>{QString::fromUtf8(c.question)});
            EXPECT_EQ(TestMessageBoxes().shown()[0].buttons, MsgButtons::YesNoCancel);
            // The default is button 0, the first of Yes, No and Cancel.
            EXPECT_EQ(TestMessageBoxes().shown()[0].defaultButton, 0);
            EXPECT_EQ(message->Reference() > 0, c.stored) << c.question;
            if (guard) {
                // A window that stayed open is marked unedited so it can be unloaded without
                // asking again.
                message->SetEdited(false);
                Forms::Unload(guard);
            }
        }
    }
    // A read-only window never asks, even with its message marked edited.
    frmSMSMessage* readOnly = open(received());
    ASSERT_NE(readOnly, nullptr);
    readOnly->Message()->SetEdited(true);
    TestMessageBoxes().clear();
    EXPECT_TRUE(Forms::Unload(readOnly));
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
}

TEST_F(SmsWindow, FirstFocusGoesToTheTextOnceThereIsARecipient) {
    const struct {
        bool dated;
        const char* to;
        bool onText;
    } cases[] = {{false, "", false}, {false, "07700900123", true}, {true, "07700900123", true}};
    for (const auto& c : cases) {
        auto message = c.dated ? received() : std::make_shared<OrlixMessage>();
        message->SetKind(kSms);
        MimeMessage mime = message->CDOMessage();
        mime.SetTo(QString::fromUtf8(c.to));
        mime.SetTextBody(QStringLiteral("Hello"));
        message->SetCDOMessage(mime);
        frmSMSMessage* window = open(message);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(ShowActive(*window));
        QWidget* expected = c.onText ? static_cast<QWidget*>(window->txtBody()) : window->ctlTo();
        // Focus can move after the window is shown, so it is polled instead of read once.
        EXPECT_TRUE(WaitFor([&] { return window->focusWidget() == expected; })) << c.to;
        if (!c.dated && c.onText) {
            // Editable: the whole text is selected as the box takes the focus.
            EXPECT_EQ(window->txtBody()->textCursor().selectedText(), "Hello");
        }
        window->Message()->SetEdited(false);
        ASSERT_TRUE(Forms::Unload(window));
    }
}

TEST_F(SmsWindow, NewWindowsLieWholeOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    // The main window is moved 40 pixels in and made as large as the area, so it reaches past the
    // area's bottom right.
    main.setGeometry(area.left() + 40, area.top() + 40, area.width(), area.height());
    main.show(); // shown, it has the frame the message windows will have
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    program().SetMainWindow(&main);
    const auto settingsOfUser = [] { return directory().CurrentUser()->Settings(); };
    // The stored place is 100 pixels from the area's right edge and 40 from its bottom, with a
    // size of 6825 by 5000 twips, so taken as it is it would run off the screen.
    const QString nearTheCorner =
        smsrules::PlacementText({qRound(PixelsToTwips(area.right() - 100)),
                                 qRound(PixelsToTwips(area.bottom() - 40)), 6825, 5000});
    // With no stored place and with the near-corner one alike, the window's whole frame must lie
    // in the available area.
    for (const QString& stored : {QString(), nearTheCorner}) {
        settingsOfUser().SaveSetting("SMSMessageWindow.Position", stored, QString());
        frmSMSMessage* window = newWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << stored.toStdString() << ": " << window->frameGeometry().x() << ","
            << window->frameGeometry().y();
        Forms::Unload(window);
    }
    program().SetMainWindow(nullptr);
}

// Entering the text of an editable SMS by a click or by Tab selects it: typing replaces it.
TEST_F(SmsWindow, EnteringTheTextSelectsItToBeTypedOver) {
    for (const Entry how : {Entry::Click, Entry::Tab}) {
        auto message = std::make_shared<OrlixMessage>();
        message->SetKind(kSms);
        MimeMessage mime = message->CDOMessage();
        mime.SetTo(QStringLiteral("07700900123"));
        mime.SetTextBody(QStringLiteral("5"));
        message->SetCDOMessage(mime);
        frmSMSMessage* window = open(message);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(ShowActive(*window));
        // Focus starts on To, so the body is entered fresh by the click or the Tab.
        window->ctlTo()->setFocus();
        ASSERT_TRUE(EnterBox(window->txtBody(), how)) << NameOf(how);
        // Typing "10" replaces the selected "5" instead of adding to it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
        EXPECT_EQ(window->txtBody()->toPlainText(), QStringLiteral("10")) << NameOf(how);
        window->Message()->SetEdited(false);
        ASSERT_TRUE(Forms::Unload(window));
    }
}

TEST_F(SmsWindow, NewWindowsCascadeFromTheLastStoredPosition) {
    QWidget main;
    // A 15000 by 9000 twip main window, which sets the edges the cascade wraps at.
    main.setGeometry(0, 0, TwipsToPixels(15000), TwipsToPixels(9000));
    program().SetMainWindow(&main);
    const auto settingsOfUser = [] { return directory().CurrentUser()->Settings(); };
    const auto placement = [&] {
        return settingsOfUser().GetSetting("SMSMessageWindow.Position", QString()).toString();
    };
    // In both wrapping rows the stored place already ends past the main window less 500: 5600 plus
    // 3000 passes 8500, and 8600 plus 6000 passes 14500.
    const struct {
        const char* stored;
        const char* next;
    } cases[] = {
        // 255 further right and down.
        {"1500,1500,6000,3000", "1755,1755,6000,3000"},
        // Reaching into the last 500 of the main window's bottom: back to its top + 500.
        {"1500,5600,6000,3000", "1755,500,6000,3000"},
        // And at its right edge: back to its left + 500.
        {"8600,1500,6000,3000", "500,1755,6000,3000"},
    };
    // Twips become whole pixels of 15 twips: a place is kept to within one pixel.
    const auto near = [](const QString& got, const QString& want) {
        const auto a = smsrules::ParsePlacementText(got);
        const auto b = smsrules::ParsePlacementText(want);
        return a && b && std::abs(a->Left - b->Left) < 15 && std::abs(a->Top - b->Top) < 15 &&
               std::abs(a->Width - b->Width) < 15 && std::abs(a->Height - b->Height) < 15;
    };
    for (const auto& c : cases) {
        settingsOfUser().SaveSetting("SMSMessageWindow.Position", QString::fromUtf8(c.stored),
                                     QString());
        // Building the window is enough to place it and to store the next place.
        frmSMSMessage window;
        EXPECT_TRUE(near(placement(), QString::fromUtf8(c.next)))
            << c.stored << " " << placement().toStdString();
        // The window's own geometry, in twips, must match the same place within a pixel.
        const QString at = QStringLiteral("%1,%2,%3,%4")
                               .arg(PixelsToTwips(window.x()))
                               .arg(PixelsToTwips(window.y()))
                               .arg(PixelsToTwips(window.width()))
                               .arg(PixelsToTwips(window.height()));
        EXPECT_TRUE(near(at, QString::fromUtf8(c.next))) << c.stored << " " << at.toStdString();
    }
    program().SetMainWindow(nullptr);
}

TEST_F(SmsWindow, ReadAndNewWindowsDraw) {
    // When this variable names a folder, each window's picture is saved there as a PNG file.
    const QString shots = qEnvironmentVariable("ORLIX_SCREENSHOTS");
    frmSMSMessage* fresh = newWindow();
    ASSERT_NE(fresh, nullptr);
    contact(QStringLiteral("Listener"), QStringLiteral("07700900123"));
    mask(true);
    // A 112-character text from a directory listener, loaded masked and owned by the current user.
    auto message = received(QStringLiteral("07700900123"),
                            QStringLiteral("Please play ") + QString(100, u'x'));
    message->SetPersonalOwner(directory().CurrentUser()->Reference());
    frmSMSMessage* masked = open(message);
    ASSERT_NE(masked, nullptr);
    // The window keeps to at least 6000 twips wide and 2500 to 4000 twips high.
    EXPECT_EQ(fresh->minimumWidth(), TwipsToPixels(6000));
    EXPECT_EQ(fresh->minimumHeight(), TwipsToPixels(2500));
    EXPECT_EQ(fresh->maximumHeight(), TwipsToPixels(4000));
    const std::pair<const char*, frmSMSMessage*> shown[] = {{"sms-new", fresh},
                                                            {"sms-masked", masked}};
    for (const auto& [name, window] : shown) {
        ASSERT_TRUE(ShowActive(*window));
        // Every control shown lies inside the window and apart from the others.
        QList<QWidget*> controls;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Only visible direct children of the window are compared for overlap.
            if (w->isVisible() && w->parentWidget() == window) {
                controls.append(w);
            }
        }
        for (QWidget* toolbarButton :
             {static_cast<QWidget*>(window->cmdSend()), static_cast<QWidget*>(window->cmdReply()),
              static_cast<QWidget*>(window->cmdForward())}) {
            // Send shows only on the editable window, and Reply and Forward only on the read-only
            // one.
            EXPECT_EQ(toolbarButton->isVisible(),
                      window->Editable() == (toolbarButton == window->cmdSend()))
                << name;
        }
        for (QWidget* w : controls) {
            EXPECT_TRUE(window->rect().contains(w->geometry()))
                << name << " " << w->metaObject()->className();
            for (QWidget* other : controls) {
                if (other != w) {
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                        << name << " " << w->metaObject()->className() << " "
                        << other->metaObject()->className();
                }
            }
        }
        // The personal picture shows only on the window whose message has a personal owner.
        EXPECT_EQ(window->picPersonal()->isVisible(), window == masked) << name;
        const QImage image = window->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!shots.isEmpty()) {
            EXPECT_TRUE(image.save(shots + QLatin1Char('/') + QLatin1String(name) +
                                   QStringLiteral(".png")));
        }
    }
}

} // namespace
