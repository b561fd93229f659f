#include "contacts/contactswindows.h"
#include "contacts/frmaddresslabels.h"
#include "contacts/frmprize.h"
#include "contacts/frmprizewinner.h"
#include "core/dialogs/frmchoosecontact.h"
#include "core/orlixcommon.h"
#include "core/program.h"
#include "core/storequestions.h"
#include "core/windows/windowopeners.h"
#include "core/windows/windowregistry.h"
#include "platform/directory/contactstore.h"
#include "platform/directory/controls/contactlistmodel.h"
#include "platform/directory/controls/ucontactslist.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/directorystorage.h"
#include "platform/directory/kvdirectory.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixprize.h"
#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/messagesdb/storeddates.h"
#include "platform/system/appinfo.h"
#include "platform/system/formhelper.h"
#include "platform/ui/forms.h"
#include "platform/ui/savequestions.h"
#include "support/enterbox.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessageboxes.h"
#include "support/testhome.h"
#include "support/waitfor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Stands in for the contact window: the user saves the contact when it is set, or closes it
// unsaved.
class TestContactWindow : public QWidget, public ContactWindow {
public:
    // Static so that SetUp can reset it and a test can flip it before the window opens a contact;
    // it is shared by every instance.
    static inline bool saves = true;
    std::shared_ptr<DirectoryContact> Contact() const override { return contact_; }
    // Called when the window hands over the contact it wants edited. With saves set, the contact
    // is stored at once through the directory, as if the user had pressed save; otherwise nothing
    // is stored. The ok flag is not checked.
    void SetContact(const std::shared_ptr<DirectoryContact>& c) override {
        contact_ = c;
        if (saves) {
            bool ok = false;
            Program::Instance().Directory()->SaveContact(0, c, true, true, ok);
        }
    }

private:
    std::shared_ptr<DirectoryContact> contact_;
};

// Each test gets a started program, a logged-in user ann_, an open database in folder_ and a
// stored prize_ with a title and five units.
class PrizeWinnerWindowTest : public ::testing::Test {
protected:
    static Program& program() { return Program::Instance(); }

    void SetUp() override {
        program().SetOptions(StartupOptions::Parse(QStringLiteral("/NOPREVCHECK /Profile=Studio")));
        // An assertion in SetUp ends the test before its body runs, so no test runs without an
        // initialised program.
        ASSERT_TRUE(InitialiseOrlix(QStringLiteral("SOFTWARE\\Kestova\\Orlix v1\\Client"), false));
        UnloadSplash();
        InstallWindowOpeners();
        // The shower only calls show(), so opened windows become visible but not active; tests
        // that need keyboard focus call ShowActive themselves.
        program().Windows().SetShower([](QWidget* w, bool) { w->show(); });
        InstallContactsWindows(program().Windows());
        // Contact windows open as TestContactWindow, so whether a new contact gets saved depends
        // only on TestContactWindow::saves.
        program().Windows().Register(WindowKind::Contact,
                                     [](QWidget*) { return new TestContactWindow; });
        // The static keeps its value across tests, so a test that turned saving off cannot leak
        // that into the next one.
        TestContactWindow::saves = true;
        QString refusal;
        // On failure refusal holds the reason, which the assertion prints. Tests later compare the
        // awarder and sender boxes with ann_'s reference.
        ann_ = directory().CreateFirstUser(QStringLiteral("Ann"), QStringLiteral("ann"), QString(),
                                           &refusal);
        ASSERT_TRUE(ann_) << refusal.toStdString();
        bool ok = false;
        // Logging ann_ in makes her the user that new and unsent winners fall back to in the
        // window.
        directory().LoginContact(ann_, 1, AppInfo::ProductName(), ok);
        folder_ = TestHome() + QStringLiteral("/db");
        QDir().mkpath(folder_);
        // The database is created, opened and then handed to the program, which owns it from then
        // on; db() reaches it through the program.
        auto own = std::make_unique<OrlixDatabase>();
        own->SetChangeWatch(0, 0);
        ASSERT_EQ(own->OpenDatabase(folder_), 0);
        program().SetDatabase(std::move(own));
        prize_ = db().NewPrize();
        prize_->SetTitle(QStringLiteral("Concert tickets"));
        // Five units leave room for the few winners most tests store. Tests that need the
        // allocation limit build their own prize with fewer units.
        prize_->SetNumberSupplied(5);
        db().StorePrize(*prize_, ok);
        ASSERT_TRUE(ok);
        // Boxes shown during start-up are dropped, so lastBox() and shown() report only what the
        // test itself causes.
        TestMessageBoxes().clear();
    }
    void TearDown() override {
        // Every window opened through open() was added to Forms, so this deletes them along with
        // any window the program added, before the program is terminated.
        for (QWidget* w : Forms::All()) {
            delete w;
        }
        TerminateOrlix();
    }
    static OrlixDatabase& db() { return *program().Database(); }
    static KVDirectory& directory() { return *program().Directory(); }

    // Saves a new contact with the given fields and returns its reference. A failed save is
    // reported as a test failure, but the reference is still returned.
    static qint32 contact(const QString& name, const QString& company = QString(),
                          const QString& address = QString()) {
        auto c = directory().CreateContact();
        c->SetName(name);
        c->SetCompany(company);
        c->SetAddress(address);
        bool ok = false;
        directory().SaveContact(0, c, true, true, ok);
        EXPECT_TRUE(ok);
        return c->Reference();
    }
    // Stores a winner of prize_ for the given contact. When a sender is given, a fixed sent moment
    // is stored too, so a test can compare the sent date label with StoredDates::Text of that
    // moment. The row is read back from the database, so the window loads what was stored rather
    // than the object used to store it.
    std::shared_ptr<OrlixPrizeWinner> stored(qint32 winner, qint32 sentBy = 0) {
        auto w = db().NewPrizeWinner(*prize_);
        w->SetWinnerReference(winner);
        w->SetSentByReference(sentBy);
        if (sentBy > 0) {
            w->SetSentDate(QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
        }
        bool ok = false;
        db().StorePrizeWinner(*w, ok);
        EXPECT_TRUE(ok);
        return db().GetPrizeWinner(w->Reference());
    }
    // The window is added to Forms so TearDown deletes it; it is loaded but not shown.
    frmPrizeWinner* open(const std::shared_ptr<OrlixPrizeWinner>& winner) {
        auto* w = new frmPrizeWinner();
        Forms::Add(w);
        w->LoadPrizeWinner(winner);
        return w;
    }
    // The new winner has reference 0 until it is saved.
    frmPrizeWinner* openNew() { return open(db().NewPrizeWinner(*prize_)); }
    // Returns the text of the latest box, or an empty string when none was shown; tests expect an
    // empty string where no box should appear.
    static QString lastBox() {
        return TestMessageBoxes().shown().empty() ? QString()
                                                  : TestMessageBoxes().shown().back().text;
    }
    // Clears the field and sends real key events to its line edit, so the window reacts as it
    // would to a user typing, including its type-ahead timer.
    static void type(frmPrizeWinner* w, const QString& text) {
        w->WinnerBox()->lineEdit()->clear();
        QTest::keyClicks(w->WinnerBox()->lineEdit(), text);
    }

    std::shared_ptr<DirectoryContact> ann_;
    std::shared_ptr<OrlixPrize> prize_;
    QString folder_;
};

// An unsent, unedited stored winner: the sender box is disabled but still shows the logged-in
// user, and Delete is enabled while Apply is not.
TEST_F(PrizeWinnerWindowTest, LoadingAnUnsentAndASentWinner) {
    const qint32 cat = contact(QStringLiteral("Cat"));
    frmPrizeWinner* unsent = open(stored(cat));
    EXPECT_EQ(unsent->PrizeTitle()->text(), QStringLiteral("Concert tickets"));
    EXPECT_EQ(unsent->WinnerBox()->currentText(), QStringLiteral("Cat"));
    EXPECT_FALSE(unsent->SentBox()->isChecked());
    EXPECT_FALSE(unsent->SentByBox()->isEnabled());
    EXPECT_EQ(unsent->SentByBox()->currentData().toInt(), ann_->Reference());
    // The sent date label shows something even when the winner was never sent.
    EXPECT_FALSE(unsent->SentDateLabel()->text().isEmpty());
    EXPECT_FALSE(unsent->PrizeWinner()->Edited());
    EXPECT_TRUE(unsent->DeleteButton()->isEnabled());
    EXPECT_FALSE(unsent->ApplyButton()->isEnabled());

    // The same contact stored a second time, now as sent by ann_; the box, the label and the
    // record all take the stored sender and moment.
    frmPrizeWinner* sent = open(stored(cat, ann_->Reference()));
    EXPECT_TRUE(sent->SentBox()->isChecked());
    EXPECT_TRUE(sent->SentByBox()->isEnabled());
    EXPECT_EQ(sent->SentDateLabel()->text(),
              StoredDates::Text(QDateTime(QDate(2026, 3, 4), QTime(10, 30))));
    EXPECT_EQ(sent->PrizeWinner()->SentByReference(), ann_->Reference());
    EXPECT_FALSE(sent->PrizeWinner()->Edited());
}

// A new winner shows the user as the one who awarded it, while the record keeps 0 until the
// user picks.
TEST_F(PrizeWinnerWindowTest, TheAwarderFallsBackToTheUserOnScreenOnly) {
    // An awarder of 0 is set on purpose, so the box has to fall back to the logged-in user.
    auto winner = db().NewPrizeWinner(*prize_);
    winner->SetAwardedByReference(0);
    frmPrizeWinner* w = open(winner);
    EXPECT_EQ(w->AwardedByBox()->currentData().toInt(), ann_->Reference());
    EXPECT_EQ(w->PrizeWinner()->AwardedByReference(), 0);
    // An unsaved winner shows no reference, and Delete stays disabled until there is a stored row
    // to delete.
    EXPECT_EQ(w->ReferenceLabel()->text(), QString());
    EXPECT_FALSE(w->DeleteButton()->isEnabled());
}

// With nobody logged in, neither box has a user to fall back to, so index -1 means nothing is
// selected.
TEST_F(PrizeWinnerWindowTest, NobodyLoggedInSelectsNobody) {
    directory().Logout();
    frmPrizeWinner* w = openNew();
    EXPECT_EQ(w->AwardedByBox()->currentIndex(), -1);
    EXPECT_EQ(w->SentByBox()->currentIndex(), -1);
}

// The winner row is stored first and its prize deleted afterwards, so the window loads a winner
// whose prize no longer exists.
TEST_F(PrizeWinnerWindowTest, AMissingPrizeCanBeOpenedButOpensNothing) {
    auto winner = stored(contact(QStringLiteral("Cat")));
    bool ok = false;
    db().DeletePrize(prize_->Reference(), ok);
    ASSERT_TRUE(ok);
    frmPrizeWinner* w = open(winner);
    EXPECT_EQ(w->PrizeTitle()->text(), QStringLiteral("<Missing Prize>"));
    EXPECT_TRUE(w->OpenPrizeButton()->isEnabled());
    // The form count taken before the click shows that the button opens no window, and the empty
    // box list shows that it says nothing either.
    const int before = Forms::All().size();
    w->OpenPrizeButton()->click();
    EXPECT_EQ(Forms::All().size(), before);
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
}

// Ticking "Sent By:" on an unsent winner keeps the moment shown; a sender who left the
// directory's users is kept when the winner is loaded and saved again.
TEST_F(PrizeWinnerWindowTest, TheSentMends) {
    frmPrizeWinner* w = open(stored(contact(QStringLiteral("Cat"))));
    // Clicking the box on an unsent winner sets a sent moment and makes the logged-in user the
    // sender in the record itself.
    w->SentBox()->click();
    ASSERT_TRUE(w->PrizeWinner()->SentDate().isValid());
    EXPECT_EQ(StoredDates::Text(w->PrizeWinner()->SentDate()), w->SentDateLabel()->text());
    EXPECT_EQ(w->PrizeWinner()->SentByReference(), ann_->Reference());
    // The save stores the sent moment that the click set.
    ASSERT_TRUE(w->SavePrizeWinner());
    EXPECT_TRUE(db().GetPrizeWinner(w->PrizeWinner()->Reference())->SentDate().isValid());
    // Unticking clears the sender in the record back to 0.
    w->SentBox()->click();
    EXPECT_EQ(w->PrizeWinner()->SentByReference(), 0);

    // 4242 is no user of the directory.
    frmPrizeWinner* gone = open(stored(contact(QStringLiteral("Dan")), 4242));
    EXPECT_TRUE(gone->SentBox()->isChecked());
    // The unknown sender cannot be shown, so the box selects nothing while the record still holds
    // the reference.
    EXPECT_EQ(gone->SentByBox()->currentIndex(), -1);
    EXPECT_EQ(gone->PrizeWinner()->SentByReference(), 4242);
    // The notes are changed so that the save has an edit to store; the unknown sender must survive
    // that save.
    gone->PrizeWinner()->SetNotes(QStringLiteral("edited"));
    ASSERT_TRUE(gone->SavePrizeWinner());
    EXPECT_EQ(db().GetPrizeWinner(gone->PrizeWinner()->Reference())->SentByReference(), 4242);
}

TEST_F(PrizeWinnerWindowTest, SavingResolvesTheTypedName) {
    // The two contacts named Twin make that name ambiguous; Cat is there so other names exist
    // alongside.
    contact(QStringLiteral("Cat"));
    const qint32 obrien = contact(QStringLiteral("Sean O'Brien"));
    contact(QStringLiteral("Twin"));
    contact(QStringLiteral("Twin"));
    struct Case {
        const char* typed;
        bool stored;
        const char* message; // "" = none
    };
    // Blank and all-space names are refused with the same message; the exact name of a single
    // contact is stored with no box.
    const Case cases[] = {
        {"", false, "You must enter the name of the person that has won this Prize!"},
        {"   ", false, "You must enter the name of the person that has won this Prize!"},
        {"Sean O'Brien", true, ""},
    };
    for (const Case& c : cases) {
        TestMessageBoxes().clear();
        frmPrizeWinner* w = openNew();
        w->WinnerBox()->setEditText(QString::fromUtf8(c.typed));
        // The timer is stopped so that nothing resolves the text before the save, which shows that
        // the save resolves the typed name by itself.
        w->TypeAheadTimer()->stop();
        EXPECT_EQ(w->SavePrizeWinner(), c.stored) << c.typed;
        EXPECT_EQ(lastBox(), QString::fromUtf8(c.message)) << c.typed;
        // A stored winner receives a reference above 0, and a refused one keeps 0.
        EXPECT_EQ(w->PrizeWinner()->Reference() > 0, c.stored) << c.typed;
    }
    // Of the three cases only the O'Brien one stored a winner, so that contact has won exactly one
    // prize.
    EXPECT_EQ(db().CountPrizesWon(obrien), 1);

    // Two of that name: the chooser searches for it; cancelling ends without a word.
    frmPrizeWinner* w = openNew();
    // Typed in lower case, the name still matches both Twin contacts, and the chooser is given the
    // text exactly as typed.
    w->WinnerBox()->setEditText(QStringLiteral("twin"));
    QString searched;
    // The handler runs when the save opens the chooser. It records the search text and then
    // cancels.
    TestDialogs().queue([&searched](QDialog& d) {
        auto& chooser = dynamic_cast<frmChooseContact&>(d);
        searched = chooser.ctlContacts()->SearchText();
        chooser.cmdCancel()->click();
    });
    TestMessageBoxes().clear();
    EXPECT_FALSE(w->SavePrizeWinner());
    EXPECT_EQ(searched, QStringLiteral("twin"));
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    EXPECT_EQ(w->PrizeWinner()->Reference(), 0);
}

TEST_F(PrizeWinnerWindowTest, ANameNobodyHasIsAddedToTheDirectoryFirst) {
    const QString question = QStringLiteral(
        "There is no-one listed in the Contacts Directory with the name 'New Person' - Do you "
        "want to add them now?\n\nNote: You will not be able to save them as a Prize Winner "
        "until they are in the Contacts Directory.");
    frmPrizeWinner* w = openNew();
    // The blanks around the name are dropped, so the question names 'New Person'.
    w->WinnerBox()->setEditText(QStringLiteral("  New Person "));
    // Answering No adds nobody, so the save fails with the question as the only box.
    TestMessageBoxes().queue(MsgResult::No);
    EXPECT_FALSE(w->SavePrizeWinner());
    EXPECT_EQ(lastBox(), question);
    EXPECT_EQ(TestMessageBoxes().shown().back().defaultButton, 0);
    // The contact window closed without saving: nothing more is said.
    TestContactWindow::saves = false;
    TestMessageBoxes().clear();
    TestMessageBoxes().queue(MsgResult::Yes);
    EXPECT_FALSE(w->SavePrizeWinner());
    // Only the question is shown: when the contact window closes without saving, no error box
    // follows.
    EXPECT_EQ(TestMessageBoxes().shown().size(), 1U);
    EXPECT_EQ(w->PrizeWinner()->Reference(), 0);
    TestContactWindow::saves = true;
    TestMessageBoxes().queue(MsgResult::Yes);
    w->WinnerBox()->setEditText(QStringLiteral("  New Person "));
    EXPECT_TRUE(w->SavePrizeWinner());
    // Exactly one contact with the trimmed name now exists, and it became the winner; the field
    // shows that name without the blanks.
    const auto found =
        directory().FindContacts({{ContactField::Name, ContactMatch::Equals, "New Person"}});
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(w->PrizeWinner()->WinnerReference(), found.front()->Reference());
    EXPECT_EQ(w->WinnerBox()->currentText(), QStringLiteral("New Person"));
}

// Another studio set the number supplied to none, or gave the last unit away, since this
// window opened: each refusal says which, and the edits stay.
TEST_F(PrizeWinnerWindowTest, ARefusedWinnerIsToldWhyAndTheEditsKept) {
    contact(QStringLiteral("Cat"));
    // Each case names a change made through another database and the refusal text it must cause.
    const struct {
        const char* what;
        std::function<void(OrlixDatabase&, OrlixPrize&)> elsewhere;
        const char* told;
    } cases[] = {
        {"none supplied",
         [](OrlixDatabase& other, OrlixPrize& prize) {
             prize.SetNumberSupplied(0);
             bool ok = false;
             other.StorePrize(prize, ok);
             ASSERT_TRUE(ok);
         },
         "You cannot add any Winners to this Prize because the 'Number Supplied' is zero!"},
        {"last unit taken",
         [](OrlixDatabase& other, OrlixPrize& prize) {
             auto winner = other.NewPrizeWinner(prize);
             bool ok = false;
             other.StorePrizeWinner(*winner, ok);
             ASSERT_TRUE(ok);
         },
         "You cannot add any more Winners to this Prize because it has been fully allocated!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new prize with one unit, so the single winner stored elsewhere uses the
        // whole supply.
        prize_ = db().NewPrize();
        prize_->SetTitle(QStringLiteral("Concert tickets"));
        prize_->SetNumberSupplied(1);
        bool ok = false;
        db().StorePrize(*prize_, ok);
        ASSERT_TRUE(ok);
        TestMessageBoxes().clear();
        frmPrizeWinner* w = openNew();
        // The window is shown so the test can check that a refusal leaves it open.
        w->show();
        w->WinnerBox()->setEditText(QStringLiteral("Cat"));
        w->PrizeWinner()->SetNotes(QStringLiteral("keep me"));
        // A second database opened on the same folder stands in for the other studio's copy.
        OrlixDatabase other;
        other.SetChangeWatch(0, 0);
        ASSERT_EQ(other.OpenDatabase(folder_), 0);
        // The prize is fetched through the other database, so the change goes in through that copy
        // and not through the window's.
        c.elsewhere(other, *other.GetPrize(prize_->Reference()));
        // The refusal comes as one exclamation box. The record stays unsaved and edited, and both
        // the notes and the typed name are kept.
        EXPECT_FALSE(w->SavePrizeWinner());
        ASSERT_EQ(TestMessageBoxes().shown().size(), 1U);
        EXPECT_EQ(lastBox(), QString::fromUtf8(c.told));
        EXPECT_EQ(TestMessageBoxes().shown().back().icon, MsgIcon::Exclamation);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->PrizeWinner()->Edited());
        EXPECT_EQ(w->PrizeWinner()->Reference(), 0);
        EXPECT_EQ(w->PrizeWinner()->Notes(), QStringLiteral("keep me"));
        EXPECT_EQ(w->WinnerBox()->currentText(), QStringLiteral("Cat"));
    }
}

TEST_F(PrizeWinnerWindowTest, TheTypeAheadSelectsOneWholeName) {
    const qint32 cat = contact(QStringLiteral("Cat Stevens"));
    contact(QStringLiteral("Twin"));
    contact(QStringLiteral("twin"));
    frmPrizeWinner* w = openNew();
    // The window must be active for the field to take focus and key events.
    ASSERT_TRUE(ShowActive(*w));
    w->WinnerBox()->setFocus();
    // Typed in a different case and with blanks around it. While the timer runs, the details show
    // <Waiting> and no winner is set.
    type(w, QStringLiteral("  cat STEVENS "));
    EXPECT_EQ(w->WinnerDetails()->text(), QStringLiteral("<Waiting>"));
    EXPECT_EQ(w->PrizeWinner()->WinnerReference(), 0);
    EXPECT_TRUE(w->TypeAheadTimer()->isActive());
    // WaitFor lets the event loop run until the timer fires and resolves the name.
    ASSERT_TRUE(WaitFor([w] { return w->PrizeWinner()->WinnerReference() != 0; }));
    EXPECT_EQ(w->PrizeWinner()->WinnerReference(), cat);
    // Once resolved, the field shows the contact's stored spelling instead of what was typed.
    EXPECT_EQ(w->WinnerBox()->currentText(), QStringLiteral("Cat Stevens"));
    EXPECT_TRUE(w->WinnerDetails()->text().startsWith(QStringLiteral("Cat Stevens")));
    EXPECT_TRUE(w->OpenWinnerButton()->isEnabled());

    // Leaving the field resolves at once.
    type(w, QStringLiteral("CAT stevens"));
    EXPECT_EQ(w->PrizeWinner()->WinnerReference(), 0);
    // Moving the focus away resolves straight away and stops the pending timer.
    w->SentBox()->setFocus();
    EXPECT_EQ(w->PrizeWinner()->WinnerReference(), cat);
    EXPECT_FALSE(w->TypeAheadTimer()->isActive());

    // Two of a name, or part of one, select nothing.
    for (const QString& text : {QStringLiteral("TWIN"), QStringLiteral("Cat")}) {
        w->WinnerBox()->setFocus();
        type(w, text);
        // Resolved directly rather than waited for. TWIN matches two contacts that differ only in
        // letter case, and Cat is only the start of a name.
        w->ResolveTypedWinner();
        EXPECT_EQ(w->PrizeWinner()->WinnerReference(), 0) << text.toStdString();
        EXPECT_EQ(w->WinnerDetails()->text(), QStringLiteral("<Waiting>"));
    }
}

// Typed with real keys and ended by Tab, Return or a click on OK, a name two contacts share
// (exactly, or only when letter case is ignored) stays unresolved: OK asks the chooser, which
// searches for that name, and stores the one chosen there. A name only one contact has resolves
// as typing ends, and an entry picked from the list is stored as it is.
TEST_F(PrizeWinnerWindowTest, TheEndOfTypingNeverPicksOneOfTwoContactsOfAName) {
    // Eight cases each store a winner, more than the fixture's five units, so the supply is raised
    // to 20 first.
    prize_->SetNumberSupplied(20);
    bool ok = false;
    db().StorePrize(*prize_, ok);
    ASSERT_TRUE(ok);
    const qint32 listener = contact(QStringLiteral("Ann Listener"));
    contact(QStringLiteral("Bob Caller"));
    const qint32 secondBob = contact(QStringLiteral("Bob Caller"));
    const qint32 upperTwin = contact(QStringLiteral("Twin Name"));
    contact(QStringLiteral("twin name"));
    enum class End { Tab, Return, ClickOk };
    struct Case {
        const char* what;
        const char* typed; // "" = the entry of `stored` picked from the list instead
        End end;
        qint32 chosen; // what the chooser picks; 0 = the chooser must not open
        qint32 stored;
    };
    const Case cases[] = {
        {"Bob, Tab", "Bob Caller", End::Tab, secondBob, secondBob},
        {"Bob, Return", "Bob Caller", End::Return, secondBob, secondBob},
        {"Bob, OK", "Bob Caller", End::ClickOk, secondBob, secondBob},
        {"case pair, Tab", "twin name", End::Tab, upperTwin, upperTwin},
        {"case pair, Return", "twin name", End::Return, upperTwin, upperTwin},
        {"case pair, OK", "twin name", End::ClickOk, upperTwin, upperTwin},
        {"one listener, Tab", "ann listener", End::Tab, 0, listener},
        {"the second Bob picked", "", End::ClickOk, 0, secondBob},
    };
    const auto clickOk = [](frmPrizeWinner* w) {
        QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString searched;
        // Taken before the window opens, so it can be compared with the count seen while the
        // chooser is up.
        const int wonBefore = db().CountPrizesWon(c.stored);
        int wonWhenAsked = -1;
        // A chooser handler is queued only where the chooser should open. It records the search
        // text and the chosen contact's win count at that moment, then selects and confirms the
        // chosen contact.
        if (c.chosen > 0) {
            TestDialogs().queue([&](QDialog& d) {
                auto& chooser = dynamic_cast<frmChooseContact&>(d);
                searched = chooser.ctlContacts()->SearchText();
                wonWhenAsked = db().CountPrizesWon(c.chosen);
                chooser.ctlContacts()->SetSelectedReference(c.chosen);
                chooser.cmdOK()->click();
            });
        }
        // The count before this case, so the difference shows whether this case opened a chooser.
        const int choosers = TestDialogs().shownCount(QStringLiteral("frmChooseContact"));
        // Tracked by QPointer because a successful OK takes the window away; the case ends by
        // waiting for it to be gone.
        QPointer<frmPrizeWinner> w = openNew();
        // The record is held separately so it can still be read after the window has gone.
        const auto record = w->PrizeWinner();
        ASSERT_TRUE(ShowActive(*w));
        QComboBox* field = w->WinnerBox();
        field->setFocus();
        // Focus arrives through the event loop, so the test waits for it before typing.
        ASSERT_TRUE(WaitFor([field] { return field->hasFocus(); }));
        if (*c.typed != '\0') {
            // Keys go to whichever widget has focus, which is the field's line edit.
            QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
        } else {
            // Opened with a click on its arrow, the list takes a click on an entry once the
            // opening click can no longer be taken for it.
            QTest::mouseClick(field, Qt::LeftButton, {},
                              QPoint(field->width() - 4, field->height() / 2));
            QAbstractItemView* list = field->view();
            QElapsedTimer opened;
            opened.start();
            ASSERT_TRUE(WaitFor([&] {
                return list->isVisible() && opened.elapsed() > QApplication::doubleClickInterval();
            }));
            // The list row that holds the expected contact's reference.
            const QRect entry = list->visualRect(
                field->model()->index(field->findData(c.stored), field->modelColumn()));
            QTest::mouseMove(list->viewport(), entry.center());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
            ASSERT_TRUE(WaitFor([list] { return !list->isVisible(); }));
            // Picking an entry from the list sets the winner at once, duplicates of the name
            // included.
            EXPECT_EQ(record->WinnerReference(), c.stored);
        }
        switch (c.end) {
        case End::Tab:
            // Tab leaves the field. A shared name stays unresolved and shows <Waiting>, while a
            // name only one contact has resolves to that contact.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_FALSE(field->hasFocus());
            if (c.chosen > 0) {
                EXPECT_EQ(record->WinnerReference(), 0);
                EXPECT_EQ(w->WinnerDetails()->text(), QStringLiteral("<Waiting>"));
            } else {
                EXPECT_EQ(record->WinnerReference(), c.stored);
                EXPECT_TRUE(w->WinnerDetails()->text().startsWith(QStringLiteral("Ann Listener")));
            }
            clickOk(w);
            break;
        case End::Return:
            // Return goes from the field to the window and saves just as OK does, which the
            // reference check below confirms.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case End::ClickOk:
            clickOk(w);
            break;
        }
        // The chooser opened exactly once when it was expected, and not at all otherwise.
        EXPECT_EQ(TestDialogs().shownCount(QStringLiteral("frmChooseContact")) - choosers,
                  c.chosen > 0 ? 1 : 0);
        if (c.chosen > 0) {
            EXPECT_EQ(searched, QString::fromUtf8(c.typed));
            // The win count seen while the chooser was up matches the one from before, so nothing
            // was stored before the choice was made.
            EXPECT_EQ(wonWhenAsked, wonBefore);
        }
        // The saved row holds the expected contact, and the window then goes away.
        ASSERT_GT(record->Reference(), 0);
        EXPECT_EQ(db().GetPrizeWinner(record->Reference())->WinnerReference(), c.stored);
        EXPECT_TRUE(WaitFor([&w] { return w.isNull(); }));
    }
}

// Clicking or tabbing into the winner field selects the name: typing replaces it.
TEST_F(PrizeWinnerWindowTest, EnteringTheWinnerSelectsTheNameToBeTypedOver) {
    frmPrizeWinner* w = open(stored(contact(QStringLiteral("Cat"))));
    ASSERT_TRUE(ShowActive(*w));
    for (const Entry how : {Entry::Click, Entry::Tab}) {
        w->WinnerBox()->setEditText(QStringLiteral("Cat"));
        // Focus is moved off the field first, so that EnterBox really enters it by click or by
        // Tab.
        w->OkButton()->setFocus();
        ASSERT_TRUE(EnterBox(w->WinnerBox(), how)) << NameOf(how);
        // The text "10" replaces "Cat" entirely, which shows that the whole name was selected on
        // entry.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
        EXPECT_EQ(w->WinnerBox()->currentText(), QStringLiteral("10")) << NameOf(how);
    }
}

TEST_F(PrizeWinnerWindowTest, TheWinnerDetails) {
    const qint32 cat = contact(QStringLiteral("Cat"), QString(), QStringLiteral("1 Road"));
    // A contact whose name is only blanks.
    const qint32 blank = contact(QStringLiteral("   "));
    // Picking the current winner again leaves the details alone.
    frmPrizeWinner* w = open(stored(cat));
    w->WinnerDetails()->setText(QStringLiteral("left alone"));
    const int index = w->WinnerBox()->findData(cat);
    w->WinnerBox()->setCurrentIndex(index);
    // activated is emitted by hand because setCurrentIndex does not emit it, and activated is the
    // signal for a user's pick.
    Q_EMIT w->WinnerBox()->activated(index);
    EXPECT_EQ(w->WinnerDetails()->text(), QStringLiteral("left alone"));
    // A contact without a summary shows the field's text.
    frmPrizeWinner* noSummary = open(stored(blank));
    EXPECT_EQ(noSummary->WinnerDetails()->text(), QStringLiteral("   "));
    // A winner the directory lost.
    frmPrizeWinner* lost = open(stored(9999));
    EXPECT_EQ(lost->WinnerDetails()->text(), QStringLiteral("<Not found>"));
    // A reference no contact has leaves the field empty and the open-winner button disabled.
    EXPECT_EQ(lost->WinnerBox()->currentText(), QString());
    EXPECT_FALSE(lost->OpenWinnerButton()->isEnabled());
}

// The details take the height of their lines (or of the Label button beside them): no empty
// band under a one-line "<Waiting>", and every line of a long summary shows.
TEST_F(PrizeWinnerWindowTest, TheDetailsTakeTheHeightOfTheirLines) {
    // Seven filled fields give the summary seven lines, for the case that checks a long summary.
    auto full = directory().CreateContact();
    full->SetName(QStringLiteral("Cat"));
    full->SetCompany(QStringLiteral("Cat & Co"));
    full->SetPhoneNumber1(QStringLiteral("01632 960001"));
    full->SetPhoneNumber2(QStringLiteral("01632 960002"));
    full->SetMobileNumber(QStringLiteral("07700 900123"));
    full->SetEmail1(QStringLiteral("cat@example.org"));
    full->SetEmail2(QStringLiteral("co@example.org"));
    bool ok = false;
    directory().SaveContact(0, full, true, true, ok);
    ASSERT_TRUE(ok);
    // Each case builds a window; the optional step then changes it once it is visible.
    const struct {
        const char* what;
        std::function<frmPrizeWinner*()> window;
        // Run once the window shows.
        std::function<void(frmPrizeWinner*)> then;
    } cases[] = {
        {"waiting",
         [this] {
             // A partial name leaves the details as the one-line <Waiting>.
             frmPrizeWinner* w = openNew();
             w->WinnerBox()->setEditText(QStringLiteral("Ca"));
             EXPECT_EQ(w->WinnerDetails()->text(), QStringLiteral("<Waiting>"));
             return w;
         },
         nullptr},
        {"seven lines", [this, &full] { return open(stored(full->Reference())); }, nullptr},
        {"resolved when shown", [this] { return openNew(); },
         [](frmPrizeWinner* w) {
             w->WinnerBox()->setEditText(QStringLiteral("cat"));
             w->ResolveTypedWinner();
             EXPECT_TRUE(w->WinnerDetails()->text().startsWith(QStringLiteral("Cat")));
         }},
    };
    for (const auto& c : cases) {
        frmPrizeWinner* w = c.window();
        w->show();
        if (c.then) {
            c.then(w);
        }
        // Activating the layout computes the geometry now, without waiting for the event loop.
        w->layout()->activate();
        const QLabel* details = w->WinnerDetails();
        // What the text alone needs at that width.
        QLabel text(details->text());
        text.setFont(details->font());
        text.setWordWrap(true);
        // The height that word-wrapped text in the same font needs at the label's current width.
        const int lines = text.heightForWidth(details->width());
        EXPECT_GE(details->height(), lines) << c.what;
        // The details may be taller than their text only as far as the Label button beside them.
        EXPECT_LE(details->height(), std::max(lines, w->PrintLabelButton()->height())) << c.what;
    }
}

TEST_F(PrizeWinnerWindowTest, ButtonsDeleteAndTheCloseQuestion) {
    const qint32 cat = contact(QStringLiteral("Cat"));
    frmPrizeWinner* w = open(stored(cat));
    // Editing the notes enables Apply and disables Delete; clearing the edited flag enables Delete
    // again, so Delete needs a stored, unedited record.
    w->PrizeWinner()->SetNotes(QStringLiteral("x"));
    EXPECT_TRUE(w->ApplyButton()->isEnabled());
    EXPECT_FALSE(w->DeleteButton()->isEnabled());
    w->PrizeWinner()->SetEdited(false);
    EXPECT_TRUE(w->DeleteButton()->isEnabled());

    // Delete: nothing for a new record, No keeps it, Yes closes without the save question.
    frmPrizeWinner* fresh = openNew();
    // A new, unstored record is deleted without any question.
    fresh->DeleteWinner();
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    const qint32 reference = w->PrizeWinner()->Reference();
    // Watches the window, which a confirmed delete takes away.
    QPointer<frmPrizeWinner> alive(w);
    w->show();
    TestMessageBoxes().queue(MsgResult::No);
    w->DeleteWinner();
    EXPECT_EQ(lastBox(), QStringLiteral("Are you sure you want to remove this Winner from this "
                                        "Prize?"));
    EXPECT_EQ(TestMessageBoxes().shown().back().defaultButton, 1);
    // Answering No leaves the row in the database.
    EXPECT_NE(db().GetPrizeWinner(reference), nullptr);
    TestMessageBoxes().clear();
    TestMessageBoxes().queue(MsgResult::Yes);
    w->DeleteWinner();
    // Yes deletes the row and closes the window, and the only box shown is the delete question,
    // with no save question after it.
    EXPECT_EQ(TestMessageBoxes().shown().size(), 1U);
    EXPECT_EQ(db().GetPrizeWinner(reference), nullptr);
    EXPECT_TRUE(WaitFor([&alive] { return alive.isNull(); }));

    struct Case {
        MsgResult answer;
        const char* name;
        bool closes;
        bool stored;
    };
    // Cancel keeps the window open and unsaved, No closes it without storing, and Yes stores and
    // closes. A blank name makes the save fail, so the window stays.
    for (const Case& c :
         {Case{MsgResult::Cancel, "Cat", false, false}, Case{MsgResult::No, "Cat", true, false},
          Case{MsgResult::Yes, "Cat", true, true},
          // A save that fails keeps the window.
          Case{MsgResult::Yes, " ", false, false}}) {
        TestMessageBoxes().clear();
        const qint32 before = db().CountPrizesWon(cat);
        QPointer<frmPrizeWinner> q = openNew();
        q->show();
        q->WinnerBox()->setEditText(QString::fromUtf8(c.name));
        // The timer is stopped so that only the close question's answer decides what gets stored.
        q->TypeAheadTimer()->stop();
        TestMessageBoxes().queue(c.answer);
        // Closing the window asks the save question because the typed name left the record edited.
        // front() is used because a failed save adds a box after it.
        q->reject();
        ASSERT_FALSE(TestMessageBoxes().shown().empty());
        EXPECT_EQ(TestMessageBoxes().shown().front().text,
                  QStringLiteral("This Prize has been edited. Do you want to save the changes?"));
        if (c.closes) {
            // Closing may delete the window or only hide it, so either counts as closed.
            EXPECT_TRUE(WaitFor([&q] { return q.isNull() || !q->isVisible(); }));
        } else {
            EXPECT_TRUE(q->isVisible());
        }
        // Cat's win count rises by one only in the case that stores.
        EXPECT_EQ(db().CountPrizesWon(cat), before + (c.stored ? 1 : 0));
        if (q) {
            // Any window still open is deleted here, so the next case starts without it.
            delete q.data();
        }
    }
}

TEST_F(PrizeWinnerWindowTest, TheAddressLabel) {
    const qint32 plain =
        contact(QStringLiteral("Cat"), QString(), QStringLiteral("1 Road\r\nTown"));
    const qint32 firm =
        contact(QStringLiteral("Dan"), QStringLiteral("Dan Ltd"), QStringLiteral("2 Road"));
    const qint32 homeless = contact(QStringLiteral("Eve"));
    // The label lists the name, then the company when there is one, then the address, joined by CR
    // LF; with no company there is no empty line.
    EXPECT_EQ(frmPrizeWinner::AddressLabelText(*directory().GetContact(plain, true, true)),
              QStringLiteral("Cat\r\n1 Road\r\nTown"));
    EXPECT_EQ(frmPrizeWinner::AddressLabelText(*directory().GetContact(firm, true, true)),
              QStringLiteral("Dan\r\nDan Ltd\r\n2 Road"));

    open(stored(homeless))->PrintAddressLabel();
    EXPECT_EQ(lastBox(), QStringLiteral("The selected Winner does not have any address details in "
                                        "the Contacts Directory!"));
    // A winner reference with no contact behind it gives a different message from a contact that
    // has no address.
    open(stored(9999))->PrintAddressLabel();
    EXPECT_EQ(lastBox(),
              QStringLiteral("The selected Winner cannot be found in the Contacts Directory"));

    QStringList captions;
    bool modal = false;
    // The handler checks that the label sheet opens modally and collects the caption of every grid
    // slot.
    TestDialogs().queue([&](QDialog& d) {
        auto& sheet = dynamic_cast<frmAddressLabels&>(d);
        modal = sheet.isModal();
        for (int n = 1; n <= sheet.GridSlots(); ++n) {
            captions << sheet.Caption(n);
        }
    });
    // The button fills each slot of the sheet with the same label text.
    open(stored(firm))->PrintLabelButton()->click();
    EXPECT_TRUE(modal);
    ASSERT_FALSE(captions.isEmpty());
    for (const QString& caption : captions) {
        EXPECT_EQ(caption, QStringLiteral("Dan\r\nDan Ltd\r\n2 Road"));
    }
}

// The prize window's Add opens this window on a new winner of the prize.
TEST_F(PrizeWinnerWindowTest, ThePrizeWindowOpensIt) {
    // OpenPrize hands back a plain widget, which is cast to the prize window to call AddWinner.
    QPointer<QWidget> prizeWindow = OpenPrize(db().GetPrize(prize_->Reference()));
    auto* prize = qobject_cast<frmPrize*>(prizeWindow.data());
    ASSERT_NE(prize, nullptr);
    prize->AddWinner();
    frmPrizeWinner* found = nullptr;
    // The last prize winner window in Forms is taken as the one AddWinner opened.
    for (QWidget* w : Forms::All()) {
        if (auto* f = qobject_cast<frmPrizeWinner*>(w)) {
            found = f;
        }
    }
    ASSERT_NE(found, nullptr);
    // The new winner belongs to the open prize and is still unsaved.
    EXPECT_EQ(found->PrizeWinner()->PrizeReference(), prize_->Reference());
    EXPECT_EQ(found->PrizeWinner()->Reference(), 0);
    // A screenshot is saved only when this variable names a folder.
    const QString shots = qEnvironmentVariable("ORLIX_SCREENSHOTS");
    found->WinnerBox()->setEditText(QStringLiteral("Cat"));
    // grab() renders the window into an image even though it was never shown.
    const QImage image = found->grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (!shots.isEmpty()) {
        EXPECT_TRUE(image.save(shots + QStringLiteral("/prize-winner.png")));
    }
}

// Over a directory of a dozen pages, the winner field reads only what it shows: its first
// page and the winner's, and each resolve only the names it compares.
TEST_F(PrizeWinnerWindowTest, OverAWholeDirectoryTheWinnerFieldReadsWhatItShows) {
    {
        DirectoryStorage storage;
        ASSERT_EQ(storage.Open(KVDirectory::DefaultFilePath(), false, nullptr),
                  StorageOpenResult::Opened);
        ContactStore store(storage);
        DirectoryTransaction tx(storage);
        static const char* const surnames[] = {"Smith",  "Jones",   "Taylor", "Brown",
                                               "Wilson", "Johnson", "Davies", "Wright"};
        // Each of the 3000 names pairs its number with a surname picked by the number modulo 8.
        // For 1500, 1500 % 8 is 4, which picks Wilson, the name looked up below.
        for (int i = 0; i < 3000; ++i) {
            ContactRecord r;
            r.name = QStringLiteral("Listener %1 %2").arg(i).arg(QLatin1String(surnames[i % 8]));
            ASSERT_TRUE(store.Insert(r));
        }
        ASSERT_TRUE(tx.Commit());
    }
    contact(QStringLiteral("Twin Sister"));
    contact(QStringLiteral("twin sister"));
    // The reference of the single contact with that exact name, found through a query string.
    const qint32 wilson = directory()
                              .FindContacts(QStringLiteral("[Name]=\"Listener 1500 Wilson\""))
                              .value(0)
                              ->Reference();
    const auto all = directory().ListContacts(-1);
    const auto& last = all.at(all.size() - 3); // before the twins, in the last page
    ASSERT_TRUE(last->Name().startsWith(QStringLiteral("Listener")));

    frmPrizeWinner* w = open(stored(last->Reference()));
    const auto* model = qobject_cast<const ContactListModel*>(w->WinnerBox()->model());
    ASSERT_NE(model, nullptr);
    // The field counts every contact while reading at most two pages of them.
    EXPECT_EQ(w->WinnerBox()->count(), all.size());
    EXPECT_LE(model->PageReads(), 2) << "the first page and the winner's";
    EXPECT_EQ(w->WinnerBox()->currentData().toInt(), last->Reference());
    EXPECT_EQ(w->WinnerBox()->currentText(), last->Name());
    // The helper's index for a reference agrees with the field's own findData.
    EXPECT_EQ(FormHelper::ListIndexOfItemData(w->WinnerBox(), wilson),
              w->WinnerBox()->findData(wilson));

    // Only the exact whole name resolves, with case and outer blanks ignored; a shared name, a
    // prefix and a longer name all leave the winner unset.
    const struct {
        const char* typed;
        qint32 winner;
    } cases[] = {
        {"  listener 1500 WILSON ", wilson}, // any case, blanks around
        {"TWIN SISTER", 0},                  // two of a name
        {"Listener 150", 0},                 // part of a name
        {"Listener 1500 Wilsons", 0},
    };
    for (const auto& c : cases) {
        // Taken before each resolve, so any page read by resolving would show as a difference.
        const int pages = model->PageReads();
        type(w, QString::fromUtf8(c.typed));
        w->ResolveTypedWinner();
        EXPECT_EQ(w->PrizeWinner()->WinnerReference(), c.winner) << c.typed;
        // The chosen name is shown from what the resolve found, not from its page.
        EXPECT_EQ(model->PageReads(), pages) << c.typed;
        if (c.winner != 0) {
            EXPECT_EQ(w->WinnerBox()->currentText(), QStringLiteral("Listener 1500 Wilson"));
        }
    }
    // Its neighbours are no part of that: they come with the page, as listed.
    const int at = w->WinnerBox()->currentIndex();
    ASSERT_GT(at, 0);
    const int pages = model->PageReads();
    EXPECT_EQ(w->WinnerBox()->itemText(at - 1), all.at(at - 1)->Name());
    EXPECT_EQ(w->WinnerBox()->itemText(at + 1), all.at(at + 1)->Name());
    EXPECT_EQ(w->WinnerBox()->itemText(at), QStringLiteral("Listener 1500 Wilson"));
    EXPECT_EQ(w->WinnerBox()->itemData(at).toInt(), wilson);
    // Reading the neighbours costs exactly one page read, for the page around Wilson's row.
    EXPECT_EQ(model->PageReads(), pages + 1);
}

// Two studio computers on one messages database. A's window is open on Cat's win when B stores
// new notes for it, deletes it or deletes its prize; then A types notes and presses OK.
TEST_F(PrizeWinnerWindowTest, ASaveOverAnotherComputersChangeOrDeletionAsksFirst) {
    // The expected questions are built through SaveQuestions, so the test follows their wording.
    const QString item = QStringLiteral("This Prize Winner");
    const QString changed = SaveQuestions::ChangedElsewhere(item);
    const QString deleted = SaveQuestions::DeletedElsewhere(item, QStringLiteral("Prize Winner"));
    const QString failed = QStringLiteral("This Prize Winner could not be saved.");
    enum class Elsewhere { Changed, ChangedTwice, Deleted, PrizeDeleted };
    struct Case {
        const char* name;
        Elsewhere elsewhere;
        // Answers are queued in order, one for each box the case expects.
        std::vector<MsgResult> answers;
        QStringList told;
        bool closed;
        // The notes of the prize's one stored winner afterwards; nullptr: it has none.
        const char* storedNotes;
        // Only compared when the window stays open.
        const char* shownNotes; // in A's window when it stays open
        bool shownEdited;
    };
    const char* const mine = "Collect at reception";
    const char* const theirs = "Sent by courier";
    const Case cases[] = {
        {"changed, Yes stores A's version",
         Elsewhere::Changed,
         {MsgResult::Yes},
         {changed},
         true,
         mine,
         nullptr,
         false},
        {"changed, No shows B's version",
         Elsewhere::Changed,
         {MsgResult::No},
         {changed},
         false,
         theirs,
         theirs,
         false},
        {"changed, Cancel keeps B's row and A's edits",
         Elsewhere::Changed,
         {MsgResult::Cancel},
         {changed},
         false,
         theirs,
         mine,
         true},
        {"changed again while asked, Yes asks again",
         Elsewhere::ChangedTwice,
         {MsgResult::Yes, MsgResult::Yes},
         {changed, changed},
         true,
         mine,
         nullptr,
         false},
        {"deleted, Yes stores A's version anew",
         Elsewhere::Deleted,
         {MsgResult::Yes},
         {deleted},
         true,
         mine,
         nullptr,
         false},
        {"deleted, No stores nothing and keeps A's edits",
         Elsewhere::Deleted,
         {MsgResult::No},
         {deleted},
         false,
         nullptr,
         mine,
         true},
        {"its prize deleted, Yes cannot store it anew",
         Elsewhere::PrizeDeleted,
         {MsgResult::Yes},
         {deleted, failed},
         false,
         nullptr,
         mine,
         true},
    };
    const qint32 cat = contact(QStringLiteral("Cat"));
    // B opens the same folder as the program's own database, so both see each other's rows.
    OrlixDatabase b;
    b.SetChangeWatch(0, 0);
    ASSERT_EQ(b.OpenDatabase(folder_), 0);
    // Stores new notes on a winner row through B, as the other computer would.
    const auto storeNotes = [&b](qint32 reference, const QString& notes) {
        auto row = b.GetPrizeWinner(reference);
        ASSERT_NE(row, nullptr);
        row->SetNotes(notes);
        bool ok = false;
        b.StorePrizeWinner(*row, ok);
        EXPECT_TRUE(ok);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own prize with one unit, so only this case's winner is counted below.
        prize_ = db().NewPrize();
        prize_->SetTitle(QStringLiteral("Concert tickets"));
        prize_->SetNumberSupplied(1);
        bool ok = false;
        db().StorePrize(*prize_, ok);
        ASSERT_TRUE(ok);
        const qint32 reference = stored(cat)->Reference();
        // A's window opens on a fresh read of the row, before B changes it.
        QPointer<frmPrizeWinner> w = open(db().GetPrizeWinner(reference));
        w->show();

        bool found = false;
        // B acts after A's window has loaded the row and before A types.
        switch (c.elsewhere) {
        case Elsewhere::Changed:
        case Elsewhere::ChangedTwice:
            storeNotes(reference, QString::fromUtf8(theirs));
            break;
        case Elsewhere::Deleted:
            b.DeletePrizeWinner(reference, found);
            ASSERT_TRUE(found);
            break;
        case Elsewhere::PrizeDeleted:
            b.DeletePrize(prize_->Reference(), found);
            ASSERT_TRUE(found);
            break;
        }

        w->NotesBox()->setFocus();
        // Typing the notes marks A's record as edited, so OK tries to save over B's change.
        QTest::keyClicks(w->NotesBox(), QString::fromUtf8(mine));
        TestMessageBoxes().clear();
        // While the first question is up, B changes the notes once more, so A's Yes meets a newer
        // row and is asked again.
        if (c.elsewhere == Elsewhere::ChangedTwice) {
            TestMessageBoxes().holdNext(
                [&] { storeNotes(reference, QStringLiteral("Sent by post")); },
                [] { return true; });
        }
        for (MsgResult answer : c.answers) {
            TestMessageBoxes().queue(answer);
        }
        w->OkButton()->click();
        QStringList told;
        // Each question is checked for its buttons and its default.
        for (const MessageBoxRequest& box : TestMessageBoxes().shown()) {
            told << box.text;
            if (box.text == changed) {
                EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
                EXPECT_EQ(box.defaultButton, 2) << "Cancel is the default";
            } else if (box.text == deleted) {
                EXPECT_EQ(box.buttons, MsgButtons::YesNo);
                EXPECT_EQ(box.defaultButton, 1) << "No is the default";
            }
        }
        // The texts must match in number and in order.
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(w.isNull() || !w->isVisible(), c.closed);

        const auto prize = db().GetPrize(prize_->Reference());
        if (c.storedNotes == nullptr) {
            // With nothing stored, either the prize is gone or it has no winners.
            EXPECT_TRUE(prize == nullptr || prize->NumberWinners() == 0);
        } else {
            ASSERT_NE(prize, nullptr);
            ASSERT_EQ(prize->NumberWinners(), 1);
            EXPECT_EQ(prize->Winner(1)->Notes(), QString::fromUtf8(c.storedNotes));
            EXPECT_EQ(prize->Winner(1)->WinnerReference(), cat);
            // Only a row deleted by B and stored anew by A gets a new reference; in the other
            // cases the original row is kept.
            EXPECT_EQ(prize->Winner(1)->Reference() != reference,
                      c.elsewhere == Elsewhere::Deleted);
        }
        if (!c.closed) {
            ASSERT_FALSE(w.isNull());
            // An open window shows either B's notes or A's own edits, with the matching edited
            // flag.
            EXPECT_EQ(w->NotesBox()->toPlainText(), QString::fromUtf8(c.shownNotes));
            EXPECT_EQ(w->PrizeWinner()->Edited(), c.shownEdited);
        }
        if (!w.isNull()) {
            // Deleted here so each case starts without the previous case's window.
            delete w.data();
        }
    }
}

} // namespace
