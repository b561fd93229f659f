// Two studio computers on one messages database: this program's windows (computer A) and a
// second OrlixDatabase on the same folder (computer B), which changes or deletes a message
// while A has it open.

#include "core/debuglog.h"
#include "core/dialogs/frmchoosecategorytree.h"
#include "core/storequestions.h"
#include "messagewindowfixture.h"
#include "messaging/frmmessage.h"
#include "messaging/frmsmsmessage.h"
#include "messaging/safebodyview.h"
#include "platform/messagesdb/folderdraft.h"
#include "platform/messagesdb/orlixcategorytree.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/messagesdb/orlixmessagelist.h"
#include "platform/mime/mimemessage.h"
#include "platform/system/appservices.h"
#include "platform/ui/multilinetextbox.h"
#include "platform/ui/savequestions.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessageboxes.h"
#include "support/testhome.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr qint32 kDrafts = OrlixMessage::kNewMessagesFolder;

class TwoComputers : public MessageWindowTest {
protected:
    void adjustSettings(cOCSettings& settings) override {
        settings.SetEmailSendEnabled(true);
        settings.SetSMSSendEnabled(true);
    }

    void SetUp() override {
        MessageWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        bool ok = false;
        database().SetStationDetails(
            {QStringLiteral("Radio Kestova"), {}, {}, QStringLiteral("07700900100"), {}, {}}, ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(b.OpenDatabase(TestHome() + QStringLiteral("/db")), 0);
    }
    void TearDown() override {
        bool ok = false;
        b.CloseDatabase(ok);
        MessageWindowTest::TearDown();
    }

    struct Kind {
        const char* name;
        qint32 kind;
        const char* subject; // an SMS's subject is its text
        const char* text;
        const char* typed; // by A, after the text
        const char* item;  // the questions' name of the message as A's window has it
    };

    // A draft of the kind as this computer stored it: its Reference.
    qint32 draft(const Kind& k, qint32 folder = kDrafts) {
        OrlixMessage m;
        m.SetKind(k.kind);
        m.SetFolder(folder);
        MimeMessage mime;
        mime.SetTo(k.kind == OrlixMessage::KindSms ? QStringLiteral("07700900555")
                                                   : QStringLiteral("ann@example.org"));
        mime.SetSubject(QString::fromUtf8(k.subject));
        mime.SetTextBody(QString::fromUtf8(k.text));
        m.SetCDOMessage(mime);
        bool ok = false;
        database().StoreMessage(m, ok);
        EXPECT_TRUE(ok);
        return m.Reference();
    }

    // B's edit of the stored message: a new text.
    void changeOnB(qint32 reference, const QString& text) {
        const auto theirs = b.GetMessage(reference);
        ASSERT_TRUE(theirs);
        MimeMessage mime = theirs->CDOMessage();
        mime.SetTextBody(text);
        if (theirs->Kind() == OrlixMessage::KindSms) {
            mime.SetSubject(text);
        }
        theirs->SetCDOMessage(mime);
        bool ok = false;
        b.StoreMessage(*theirs, ok);
        ASSERT_TRUE(ok);
    }

    static QWidget* open(qint32 reference) {
        return OpenMessage(database().GetMessage(reference), 0).data();
    }
    // The text A's window shows.
    static QString shown(QWidget* w) {
        if (auto* sms = qobject_cast<frmSMSMessage*>(w)) {
            return sms->txtBody()->Text();
        }
        return qobject_cast<frmMessage*>(w)->wbBody()->toPlainText();
    }
    // Typed by A at the end of the text, key by key.
    static void type(QWidget* w, const QString& text) {
        QWidget* body = nullptr;
        if (auto* sms = qobject_cast<frmSMSMessage*>(w)) {
            body = sms->txtBody();
        } else {
            body = qobject_cast<frmMessage*>(w)->wbBody();
        }
        body->setFocus();
        QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(body, text);
    }
    static void save(QWidget* w) {
        if (auto* sms = qobject_cast<frmSMSMessage*>(w)) {
            sms->DoToolbarCommand(QStringLiteral("save"));
        } else {
            qobject_cast<frmMessage*>(w)->DoToolbarCommand(QStringLiteral("save"));
        }
    }
    static void send(QWidget* w) {
        if (auto* sms = qobject_cast<frmSMSMessage*>(w)) {
            sms->cmdSend()->click();
        } else {
            qobject_cast<frmMessage*>(w)->cmdSend()->click();
        }
    }
    static std::shared_ptr<OrlixMessage> messageOf(QWidget* w) {
        if (auto* sms = qobject_cast<frmSMSMessage*>(w)) {
            return sms->Message();
        }
        return qobject_cast<frmMessage*>(w)->Message();
    }
    static QString storedText(OrlixDatabase& db, qint32 reference) {
        const auto m = db.GetMessage(reference);
        return m ? m->CDOMessage().TextBody().trimmed() : QString();
    }
    static std::vector<QString> boxTexts() {
        std::vector<QString> texts;
        for (const auto& box : TestMessageBoxes().shown()) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // The folder chooser answered with the folder picked and OK.
    static void chooseFolder(qint32 folder) {
        TestDialogs().queue([folder](QDialog& d) {
            auto& chooser = dynamic_cast<frmChooseCategoryTree&>(d);
            for (QTreeWidgetItemIterator it(chooser.treeCategories); *it; ++it) {
                if (frmChooseCategoryTree::FolderOfKey((*it)->data(0, Qt::UserRole).toString()) ==
                    folder) {
                    chooser.treeCategories->setCurrentItem(*it);
                }
            }
            chooser.cmdOK->click();
        });
    }
    static bool closed(const QPointer<QWidget>& w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull() || !Forms::Contains(w.data()) || !w->isVisible();
    }

    static constexpr Kind kKinds[] = {
        {"e-mail draft", OrlixMessage::KindEmail, "Request", "Play my song", " please",
         "The Message 'Request'"},
        {"e-mail draft without a subject", OrlixMessage::KindEmail, "", "Play my song", " please",
         "This Message"},
        {"SMS draft", OrlixMessage::KindSms, "Play my song", "Play my song", " please",
         "The Message 'Play my song please'"},
    };

    OrlixDatabase b;
};

// A opens a draft, B stores a new text for it, A types and saves (or sends): the question,
// and what each answer leaves in the row and in A's window.
TEST_F(TwoComputers, ASaveOverAnotherComputersChangeAsksFirst) {
    struct Case {
        const char* name;
        bool sending;
        MsgResult answer;
        bool aStored;    // the row holds A's version; else B's
        bool windowOpen; // A's window is still there
        bool aShown;     // A's window shows A's edits (edited); else B's version (unedited)
    };
    const Case cases[] = {
        {"Save, Yes stores A's version", false, MsgResult::Yes, true, true, true},
        {"Save, No shows B's version", false, MsgResult::No, false, true, false},
        {"Save, Cancel keeps B's row and A's edits", false, MsgResult::Cancel, false, true, true},
        {"Send, Yes queues A's version", true, MsgResult::Yes, true, false, true},
        {"Send, No shows B's version", true, MsgResult::No, false, true, false},
        {"Send, Cancel keeps B's row and A's edits", true, MsgResult::Cancel, false, true, true},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            const qint32 reference = draft(k);
            QPointer<QWidget> w = open(reference);
            ASSERT_FALSE(w.isNull());
            changeOnB(reference, QStringLiteral("B's text"));
            type(w, QString::fromUtf8(k.typed));
            const QString mine = QString::fromUtf8(k.text) + QString::fromUtf8(k.typed);
            ASSERT_EQ(shown(w), mine);

            TestMessageBoxes().clear();
            TestMessageBoxes().queue(c.answer);
            c.sending ? send(w) : save(w);
            ASSERT_EQ(boxTexts(), std::vector<QString>{
                                      SaveQuestions::ChangedElsewhere(QString::fromUtf8(k.item))});
            EXPECT_EQ(TestMessageBoxes().shown()[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(TestMessageBoxes().shown()[0].defaultButton, 2) << "Cancel the default";

            const auto row = b.GetMessage(reference);
            ASSERT_TRUE(row);
            EXPECT_EQ(storedText(b, reference), c.aStored ? mine : QStringLiteral("B's text"));
            EXPECT_EQ(row->Folder(),
                      c.sending && c.aStored ? OrlixMessage::kOutboxFolder : kDrafts);
            EXPECT_EQ((row->Flags() & OrlixMessage::FlagToBeSent) != 0, c.sending && c.aStored);
            EXPECT_EQ(!closed(w), c.windowOpen);
            if (c.windowOpen) {
                EXPECT_EQ(shown(w), c.aShown ? mine : QStringLiteral("B's text"));
                EXPECT_EQ(messageOf(w)->Edited(), c.aShown && !c.aStored);
                EXPECT_EQ(messageOf(w)->Folder(), kDrafts) << "a send not stored is not queued";
                delete w.data();
            }
        }
    }
}

// The close question's Yes saves: a save that stores nothing keeps the window open, with A's
// edits after Cancel and B's version after No; that version then closes without a question.
TEST_F(TwoComputers, TheCloseQuestionsYesKeepsTheWindowWhenNothingWasStored) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const qint32 reference = draft(k);
        QPointer<QWidget> w = open(reference);
        ASSERT_FALSE(w.isNull());
        changeOnB(reference, QStringLiteral("B's text"));
        type(w, QString::fromUtf8(k.typed));
        const QString mine = QString::fromUtf8(k.text) + QString::fromUtf8(k.typed);
        const QString question = SaveQuestions::ChangedElsewhere(QString::fromUtf8(k.item));

        TestMessageBoxes().clear();
        TestMessageBoxes().queue(MsgResult::Yes);
        TestMessageBoxes().queue(MsgResult::Cancel);
        w->close();
        ASSERT_EQ(boxTexts().size(), 2u);
        EXPECT_EQ(boxTexts()[1], question);
        ASSERT_FALSE(closed(w));
        EXPECT_EQ(shown(w), mine);
        EXPECT_TRUE(messageOf(w)->Edited());

        TestMessageBoxes().clear();
        TestMessageBoxes().queue(MsgResult::Yes);
        TestMessageBoxes().queue(MsgResult::No);
        w->close();
        ASSERT_EQ(boxTexts().size(), 2u);
        EXPECT_EQ(boxTexts()[1], question);
        ASSERT_FALSE(closed(w));
        EXPECT_EQ(shown(w), QStringLiteral("B's text"));
        EXPECT_FALSE(messageOf(w)->Edited());
        EXPECT_EQ(storedText(b, reference), QStringLiteral("B's text"));

        TestMessageBoxes().clear();
        w->close();
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_TRUE(closed(w));
        if (!w.isNull()) {
            delete w.data();
        }
    }
}

// A's Save after B changed the message twice, the second time while A's question was open:
// A's Yes asks again, and the second Yes stores A's version.
TEST_F(TwoComputers, YesAsksAgainWhenTheMessageChangedAgain) {
    const Kind& k = kKinds[0];
    const qint32 reference = draft(k);
    QPointer<QWidget> w = open(reference);
    changeOnB(reference, QStringLiteral("B's text"));
    type(w, QString::fromUtf8(k.typed));
    TestMessageBoxes().clear();
    TestMessageBoxes().holdNext([&] { changeOnB(reference, QStringLiteral("B's second text")); },
                                [] { return true; });
    TestMessageBoxes().queue(MsgResult::Yes);
    TestMessageBoxes().queue(MsgResult::Yes);
    save(w);
    const QString question = SaveQuestions::ChangedElsewhere(QString::fromUtf8(k.item));
    EXPECT_EQ(boxTexts(), (std::vector<QString>{question, question}));
    EXPECT_EQ(storedText(b, reference), QStringLiteral("Play my song please"));
    EXPECT_FALSE(messageOf(w)->Edited());
}

// B deletes the draft A has open; A types and saves (or sends): Yes stores A's version as a
// new message (a Send queues it), No stores nothing and keeps A's edits.
TEST_F(TwoComputers, ASaveOfAMessageAnotherComputerDeletedAsksToStoreItAnew) {
    struct Case {
        const char* name;
        bool sending;
        MsgResult answer;
        qint32 folder; // of the new row; 0: none
    };
    const Case cases[] = {
        {"Save, Yes stores it in its folder", false, MsgResult::Yes, kDrafts},
        {"Save, No stores nothing", false, MsgResult::No, 0},
        {"Send, Yes queues it anew", true, MsgResult::Yes, OrlixMessage::kOutboxFolder},
        {"Send, No stores nothing", true, MsgResult::No, 0},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            const qint32 reference = draft(k);
            QPointer<QWidget> w = open(reference);
            ASSERT_FALSE(w.isNull());
            bool ok = false;
            b.DeleteMessage(reference, false, ok);
            ASSERT_TRUE(ok);
            type(w, QString::fromUtf8(k.typed));
            const QString mine = QString::fromUtf8(k.text) + QString::fromUtf8(k.typed);

            TestMessageBoxes().clear();
            TestMessageBoxes().queue(c.answer);
            c.sending ? send(w) : save(w);
            ASSERT_EQ(boxTexts(), std::vector<QString>{SaveQuestions::DeletedElsewhere(
                                      QString::fromUtf8(k.item), QStringLiteral("Message"))});
            EXPECT_EQ(TestMessageBoxes().shown()[0].buttons, MsgButtons::YesNo);
            EXPECT_EQ(TestMessageBoxes().shown()[0].defaultButton, 1) << "No the default";
            EXPECT_FALSE(b.GetMessage(reference));

            const auto rows = b.GetMessages(QString());
            ASSERT_TRUE(rows);
            if (c.folder == 0) {
                EXPECT_EQ(rows->Count(), 0);
                ASSERT_FALSE(closed(w));
                EXPECT_EQ(shown(w), mine);
                EXPECT_TRUE(messageOf(w)->Edited());
                delete w.data();
                continue;
            }
            ASSERT_EQ(rows->Count(), 1);
            const auto row = rows->Item(1);
            EXPECT_NE(row->Reference(), reference);
            EXPECT_EQ(row->Folder(), c.folder);
            EXPECT_EQ((row->Flags() & OrlixMessage::FlagToBeSent) != 0, c.sending);
            EXPECT_EQ(row->CDOMessage().TextBody().trimmed(), mine);
            EXPECT_EQ(closed(w), c.sending);
            if (!closed(w)) {
                EXPECT_EQ(messageOf(w)->Reference(), row->Reference());
                EXPECT_FALSE(messageOf(w)->Edited());
                delete w.data();
            }
            b.DeleteMessage(row->Reference(), false, ok);
            ASSERT_TRUE(ok);
        }
    }
}

// An unread message marked read as A's window opened it: A's own store of the flag is no
// other computer's change, so A's Save asks nothing; B's copy read before it asks then.
TEST_F(TwoComputers, AWindowOnAnUnreadMessageSavesWithoutAQuestion) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const qint32 reference = draft(k);
        const auto bCopy = b.GetMessage(reference);
        ASSERT_TRUE(bCopy);
        ASSERT_EQ(bCopy->Flags() & OrlixMessage::FlagRead, 0);
        QPointer<QWidget> w = open(reference);
        ASSERT_FALSE(w.isNull());
        EXPECT_NE(b.GetMessage(reference)->Flags() & OrlixMessage::FlagRead, 0);
        type(w, QString::fromUtf8(k.typed));
        TestMessageBoxes().clear();
        save(w);
        EXPECT_TRUE(boxTexts().empty());
        const QString mine = QString::fromUtf8(k.text) + QString::fromUtf8(k.typed);
        EXPECT_EQ(storedText(b, reference), mine);
        EXPECT_FALSE(messageOf(w)->Edited());

        // B's copy, read before A opened the message, no longer replaces the row unasked.
        MimeMessage mime = bCopy->CDOMessage();
        mime.SetTextBody(QStringLiteral("B's text"));
        bCopy->SetCDOMessage(mime);
        EXPECT_EQ(b.StoreMessage(*bCopy), StoreOutcome::ChangedElsewhere);
        EXPECT_EQ(storedText(b, reference), mine);
        delete w.data();
    }
}

// A's window is unedited when B stores a new text; A moves the message to the Inbox: the row
// is in the Inbox with B's text.
TEST_F(TwoComputers, AMoveFromAnUneditedWindowKeepsAnotherComputersEdit) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const qint32 reference = draft(k);
        QPointer<QWidget> w = open(reference);
        ASSERT_FALSE(w.isNull());
        changeOnB(reference, QStringLiteral("B's text"));
        chooseFolder(OrlixDatabase::kInboxFolder);
        TestMessageBoxes().clear();
        if (auto* sms = qobject_cast<frmSMSMessage*>(w.data())) {
            sms->DoToolbarCommand(QStringLiteral("movemessage"));
        } else {
            qobject_cast<frmMessage*>(w.data())->DoToolbarCommand(QStringLiteral("movemessage"));
        }
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_TRUE(closed(w));
        const auto row = b.GetMessage(reference);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Folder(), OrlixDatabase::kInboxFolder);
        EXPECT_EQ(storedText(b, reference), QStringLiteral("B's text"));
        if (!w.isNull()) {
            delete w.data();
        }
    }
}

// Taken out of the queue as A's window opens it, and marked sent by the delivering program:
// each store changes its own fields alone, never another computer's text.
TEST_F(TwoComputers, TheOneFieldStoresLeaveTheRestOfTheRow) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const qint32 reference = draft(k);
        auto queued = database().GetMessage(reference);
        queued->SetFolder(OrlixMessage::kOutboxFolder);
        queued->SetFlags(OrlixMessage::FlagToBeSent | OrlixMessage::FlagRead);
        bool ok = false;
        database().StoreMessage(*queued, ok);
        ASSERT_TRUE(ok);

        // Read by A's list, then changed by B, then opened by A from that list.
        const auto listed = database().GetMessage(reference);
        changeOnB(reference, QStringLiteral("B's text"));
        QPointer<QWidget> w = OpenMessage(listed, 0).data();
        ASSERT_FALSE(w.isNull());
        auto row = b.GetMessage(reference);
        EXPECT_EQ(row->Flags() & OrlixMessage::FlagToBeSent, 0);
        EXPECT_EQ(storedText(b, reference), QStringLiteral("B's text"));
        // The columns the lists show, too: the list's copy never read its message.
        EXPECT_EQ(row->BodyText().trimmed(), QStringLiteral("B's text"));
        delete w.data();

        changeOnB(reference, QStringLiteral("B's second text"));
        EXPECT_TRUE(database().MarkMessageSent(reference, QDateTime::currentDateTimeUtc()));
        row = b.GetMessage(reference);
        EXPECT_EQ(row->Folder(), OrlixDatabase::kSentFolder);
        EXPECT_TRUE(row->SentDate().isValid());
        EXPECT_EQ(storedText(b, reference), QStringLiteral("B's second text"));
    }
}

// The SMS window fills the names of directory contacts into the addresses it loads, and
// stores them at once; a row B changed since A's list read it keeps B's version, with a line
// in the debug log.
TEST_F(TwoComputers, NamesFilledAtLoadAreNotStoredOverAnotherComputersChange) {
    AppServices::Instance().SetDebugLevel(5);
    auto john = directory().CreateContact();
    john->SetName(QStringLiteral("Smith, John"));
    john->SetMobileNumber(QStringLiteral("07700900555"));
    bool ok = false;
    directory().SaveContact(0, john, true, true, ok);
    ASSERT_TRUE(ok);
    const qint32 reference = draft(kKinds[2]);
    const auto listed = database().GetMessage(reference);
    changeOnB(reference, QStringLiteral("B's text"));

    auto* w = qobject_cast<frmSMSMessage*>(OpenMessage(listed, 0).data());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Message()->CDOMessage().To(), QStringLiteral("\"Smith, John\" <07700900555>"));
    const auto row = b.GetMessage(reference);
    EXPECT_EQ(row->BodyText().trimmed(), QStringLiteral("B's text"));
    EXPECT_EQ(storedText(b, reference), QStringLiteral("B's text"));
    EXPECT_EQ(row->CDOMessage().To(), QStringLiteral("07700900555"));
    QFile log(DebugLogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        log.readAll().contains(QStringLiteral("the names filled in for message %1 were not stored")
                                   .arg(reference)
                                   .toUtf8()));
    delete w;

    // Read again, the message gets its names stored.
    w = qobject_cast<frmSMSMessage*>(OpenMessage(database().GetMessage(reference), 0).data());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(b.GetMessage(reference)->CDOMessage().To(),
              QStringLiteral("\"Smith, John\" <07700900555>"));
    EXPECT_EQ(storedText(b, reference), QStringLiteral("B's text"));
    delete w;
}

// B deletes the message while A has it open, and the folder it was in goes too: A's version,
// stored anew, goes among the drafts.
TEST_F(TwoComputers, AMessageStoredAnewWithoutItsFolderGoesToTheDrafts) {
    const StationDetails station{QStringLiteral("Radio Kestova"), {}, {},
                                 QStringLiteral("07700900100"),   {}, {}};
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        FolderDraft folders(database().CategoryTree()->Folders());
        ASSERT_EQ(folders.Add(OrlixDatabase::kInboxFolder, QStringLiteral("Requests")), QString());
        QString problem;
        ASSERT_TRUE(database().StoreDatabaseSettings(station, folders.Folders(), &problem))
            << problem.toStdString();
        qint32 requests = 0;
        for (const auto& f : database().CategoryTree()->Folders()) {
            if (f.Name == QStringLiteral("Requests")) {
                requests = f.Reference;
            }
        }
        ASSERT_GT(requests, 0);
        const qint32 reference = draft(k, requests);
        QPointer<QWidget> w = open(reference);
        ASSERT_FALSE(w.isNull());
        bool ok = false;
        b.DeleteMessage(reference, false, ok);
        ASSERT_TRUE(ok);
        QVector<OrlixCategoryTree::Folder> without = database().CategoryTree()->Folders();
        without.removeIf([requests](const auto& f) { return f.Reference == requests; });
        ASSERT_TRUE(database().StoreDatabaseSettings(station, without, &problem))
            << problem.toStdString();

        type(w, QString::fromUtf8(k.typed));
        TestMessageBoxes().clear();
        TestMessageBoxes().queue(MsgResult::Yes);
        save(w);
        EXPECT_EQ(boxTexts(), std::vector<QString>{SaveQuestions::DeletedElsewhere(
                                  QString::fromUtf8(k.item), QStringLiteral("Message"))});
        const auto rows = b.GetMessages(QString());
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->Count(), 1);
        EXPECT_EQ(rows->Item(1)->Folder(), kDrafts);
        EXPECT_EQ(rows->Item(1)->CDOMessage().TextBody().trimmed(),
                  QString::fromUtf8(k.text) + QString::fromUtf8(k.typed));
        EXPECT_FALSE(messageOf(w)->Edited());
        b.DeleteMessage(rows->Item(1)->Reference(), false, ok);
        delete w.data();
    }
}

} // namespace
