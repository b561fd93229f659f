/*
 * Drives the prize window through its buttons, boxes and week grid, and checks both what it stores
 * in the messages database and which questions it asks. Each test starts from SetUp: options are
 * parsed, the Orlix client is initialised, a first user is logged in and a database is opened in a
 * folder under the test home. Message boxes and dialogs are answered by scripted handlers in the
 * order they were queued, so each answer must be queued before the call that raises its box. Every
 * window comes from open(), which adds it to Forms, so TearDown deletes each one before
 * TerminateOrlix. Several tests open a second OrlixDatabase on the same folder to play another
 * computer storing or deleting behind the window.
 */
#include "contacts/contactswindows.h"
#include "contacts/frmprize.h"
#include "contacts/prizeweekgrid.h"
#include "core/orlixcommon.h"
#include "core/program.h"
#include "core/storequestions.h"
#include "core/windows/windowopeners.h"
#include "core/windows/windowregistry.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/messagesdb/hourpatterndialogs.h"
#include "platform/messagesdb/messagesstorage.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixprize.h"
#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/system/appinfo.h"
#include "platform/ui/forms.h"
#include "platform/ui/savequestions.h"
#include "support/enterbox.h"
#include "support/pictures.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessageboxes.h"
#include "support/testhome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the contact window: the user saves the contact as soon as it is shown.
class SavingContactWindow : public QWidget, public ContactWindow {
public:
    // Returns whatever SetContact last received, or an empty pointer before that.
    std::shared_ptr<DirectoryContact> Contact() const override { return contact_; }
    // Saving inside SetContact gives the contact a reference before the opener returns. The
    // supplier test relies on this when it expects the prize's supplier reference to be above zero
    // once AddNewSupplier returns.
    void SetContact(const std::shared_ptr<DirectoryContact>& c) override {
        contact_ = c;
        bool ok = false;
        // Uses the same call and arguments as the fixture's storedContact.
        Program::Instance().Directory()->SaveContact(0, c, true, true, ok);
    }

private:
    // The contact handed over by the window that opened this one.
    std::shared_ptr<DirectoryContact> contact_;
};

// Answers the next "Save Hours" box with a name (none: Cancel).
void nameTheHours(const QString& name) {
    // The handler runs later, when the window next opens a dialog, so it must be queued before
    // SaveHours. The reference dynamic_cast throws std::bad_cast if that dialog is of another
    // kind, which fails the test instead of answering the wrong box.
    TestDialogs().queue([name](QDialog& d) {
        auto& ask = dynamic_cast<HourPatternNameDialog&>(d);
        // Passing QString() gives a null string and takes the Cancel path. A blank such as three
        // spaces is not null, so it is typed in and accepted, and the window must refuse it
        // itself.
        if (name.isNull()) {
            ask.reject();
            return;
        }
        ask.NameBox()->setText(name);
        ask.accept();
    });
}

// Answers the next "Choose Hours": records the names offered, selects one (none: Cancel) and
// presses OK, or Delete first when asked.
void chooseHours(const QString& name, QStringList* offered = nullptr, bool deleteIt = false) {
    // Captures by copy because the handler runs after chooseHours has returned. Any offered list
    // passed in must outlive the later LoadHours call.
    TestDialogs().queue([=](QDialog& d) {
        auto& chooser = dynamic_cast<HourPatternChooser&>(d);
        QListWidget* list = chooser.Names();
        if (offered != nullptr) {
            offered->clear();
            for (int i = 0; i < list->count(); ++i) {
                offered->append(list->item(i)->text());
            }
        }
        // Every use checks that OK starts disabled while nothing is selected.
        EXPECT_FALSE(chooser.OkButton()->isEnabled());
        if (name.isNull()) {
            chooser.reject();
            return;
        }
        // Matching is exact and case-sensitive, and the name must appear exactly once in the list.
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found.front()->setSelected(true);
        EXPECT_TRUE(chooser.OkButton()->isEnabled());
        // Delete is clicked with the name selected. Its confirmation comes from the message-box
        // queue. The chooser is then rejected, so no hours are loaded afterwards.
        if (deleteIt) {
            chooser.DeleteButton()->click();
            chooser.reject();
            return;
        }
        chooser.OkButton()->click();
    });
}

// Fixture giving every test a fresh program, user and database, plus helpers to store prizes and
// contacts and to open windows.
class PrizeWindowTest : public ::testing::Test {
protected:
    static Program& program() { return Program::Instance(); }

    void SetUp() override {
        program().SetOptions(StartupOptions::Parse(QStringLiteral("/NOPREVCHECK /Profile=Studio")));
        // Everything after this needs the initialised program, so a failure stops the test here.
        ASSERT_TRUE(InitialiseOrlix(QStringLiteral("SOFTWARE\\Kestova\\Orlix v1\\Client"), false));
        UnloadSplash();
        // The shower just calls show() and ignores its bool, so registered windows appear directly
        // during tests.
        program().Windows().SetShower([](QWidget* w, bool) { w->show(); });
        // Registers the contacts windows, which OpenPrize later needs in order to find frmPrize.
        InstallContactsWindows(program().Windows());
        QString refusal;
        // CreateFirstUser fills refusal with its reason when it returns no user, and the assertion
        // prints that reason.
        auto user = directory().CreateFirstUser(QStringLiteral("Ann"), QStringLiteral("ann"),
                                                QString(), &refusal);
        ASSERT_TRUE(user) << refusal.toStdString();
        bool ok = false;
        directory().LoginContact(user, 1, AppInfo::ProductName(), ok);
        // Second databases in later tests open this same folder through folder_ to share the file.
        folder_ = TestHome() + QStringLiteral("/db");
        QDir().mkpath(folder_);
        auto db = std::make_unique<OrlixDatabase>();
        db->SetChangeWatch(0, 0);
        // OpenDatabase returns 0 on success, as the assertion expects.
        ASSERT_EQ(db->OpenDatabase(folder_), 0);
        // Ownership moves to the program, and db() reaches it afterwards through Database().
        program().SetDatabase(std::move(db));
        // Drops any boxes recorded during startup, so shown() and lastBox() only see what the test
        // raised.
        TestMessageBoxes().clear();
    }
    void TearDown() override {
        // Deleting the windows before TerminateOrlix means no window still holds the program's
        // database or directory while they are shut down.
        for (QWidget* w : Forms::All()) {
            delete w;
        }
        TerminateOrlix();
    }
    static OrlixDatabase& db() { return *program().Database(); }
    static KVDirectory& directory() { return *program().Directory(); }

    // Stores a prize titled Tickets with the given number supplied, plus the given number of
    // winner rows that carry no contact. For example, storedPrize(3, 2) returns a prize supplying
    // 3 with two winners stored.
    std::shared_ptr<OrlixPrize> storedPrize(qint32 supplied, int winners) {
        auto prize = db().NewPrize();
        prize->SetTitle(QStringLiteral("Tickets"));
        prize->SetNumberSupplied(supplied);
        bool ok = false;
        db().StorePrize(*prize, ok);
        EXPECT_TRUE(ok);
        for (int i = 0; i < winners; ++i) {
            auto w = db().NewPrizeWinner(*prize);
            db().StorePrizeWinner(*w, ok);
            EXPECT_TRUE(ok);
        }
        // Reads the prize back so the returned object carries its reference and the stored
        // winners, not just the values set in memory.
        return db().GetPrize(prize->Reference());
    }
    // Leaving email2 or mobile empty stores a contact without that detail. Returns the new
    // contact's reference.
    qint32 storedContact(const QString& name, const QString& email2 = QString(),
                         const QString& mobile = QString()) {
        auto c = directory().CreateContact();
        c->SetName(name);
        c->SetEmail2(email2);
        c->SetMobileNumber(mobile);
        bool ok = false;
        directory().SaveContact(0, c, true, true, ok);
        EXPECT_TRUE(ok);
        return c->Reference();
    }
    // A nullptr prize opens a new unstored prize, whose Reference() is 0, as the tests built on
    // open(nullptr) show.
    frmPrize* open(const std::shared_ptr<OrlixPrize>& prize) {
        auto* w = new frmPrize();
        Forms::Add(w);
        w->LoadPrize(prize);
        return w;
    }
    // Text of the most recent box shown, or a null string when none has been shown since the last
    // clear.
    static QString lastBox() {
        return TestMessageBoxes().shown().empty() ? QString()
                                                  : TestMessageBoxes().shown().back().text;
    }
    QString folder_;
};

// A title of only spaces gives the Untitled caption, leaves the prize title empty and makes
// SavePrize refuse with a box. After Clear, the caption stays Untitled and the reference label is
// empty.
TEST_F(PrizeWindowTest, TheCaptionFollowsTheTitle) {
    frmPrize* w = open(storedPrize(1, 0));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Prize - Tickets"));
    w->TitleBox()->setText(QStringLiteral("   "));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled Prize"));
    EXPECT_EQ(w->Prize()->Title(), QString());
    EXPECT_FALSE(w->SavePrize());
    EXPECT_EQ(lastBox(), QStringLiteral("You must enter a Title for this Prize!"));
    w->ClearButton()->click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled Prize"));
    EXPECT_EQ(w->ReferenceLabel()->text(), QString());
}

// Clicking or tabbing into the title or the number supplied selects it: typing replaces it.
TEST_F(PrizeWindowTest, EnteringTheTitleOrTheNumberSelectsItToBeTypedOver) {
    frmPrize* w = open(storedPrize(5, 0));
    w->TitleBox()->setText(QStringLiteral("Mug"));
    // The window must be active for focus and key clicks to reach its boxes.
    ASSERT_TRUE(ShowActive(*w));
    for (QLineEdit* box : {w->TitleBox(), w->NumberSuppliedBox()}) {
        for (const Entry how : {Entry::Click, Entry::Tab}) {
            SCOPED_TRACE(std::string(box == w->TitleBox() ? "title, " : "number, ") + NameOf(how));
            box->setText(box == w->TitleBox() ? QStringLiteral("Mug") : QStringLiteral("5"));
            // Moving focus to OK first means each EnterBox call really enters the box again.
            w->OkButton()->setFocus();
            ASSERT_TRUE(EnterBox(box, how));
            // Keys go to whichever widget has focus, so a text of exactly "10" proves the box got
            // focus with its old text selected.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
            EXPECT_EQ(box->text(), QStringLiteral("10"));
        }
    }
}

// With 2 winners stored, typing 1 stores 2 in the prize at once. The box itself still shows 1
// until editingFinished rewrites it.
TEST_F(PrizeWindowTest, SuppliedBelowTheWinnersStoresTheirCount) {
    frmPrize* w = open(storedPrize(3, 2));
    w->NumberSuppliedBox()->setText(QStringLiteral("1"));
    EXPECT_EQ(w->Prize()->NumberSupplied(), 2);
    Q_EMIT w->NumberSuppliedBox()->editingFinished();
    EXPECT_EQ(w->NumberSuppliedBox()->text(), QStringLiteral("2"));
    // More than nine digits cannot be typed.
    QLineEdit* box = w->NumberSuppliedBox();
    box->clear();
    // Eleven digits typed, and only the first nine are kept.
    QTest::keyClicks(box, QStringLiteral("12345678901"));
    EXPECT_EQ(box->text(), QStringLiteral("123456789"));
}

TEST_F(PrizeWindowTest, SavingWithNoneSuppliedAsksFirst) {
    // A new prize with no number supplied triggers the warning when it is saved.
    frmPrize* w = open(nullptr);
    w->TitleBox()->setText(QStringLiteral("Mug"));
    // No abandons the save, so the prize keeps reference 0. The later Yes stores it with 0
    // supplied.
    TestMessageBoxes().queue(MsgResult::No);
    EXPECT_FALSE(w->SavePrize());
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Warning - you have not entered")));
    EXPECT_EQ(w->Prize()->Reference(), 0);
    TestMessageBoxes().queue(MsgResult::Yes);
    EXPECT_TRUE(w->SavePrize());
    EXPECT_GT(w->Prize()->Reference(), 0);
    EXPECT_EQ(db().GetPrize(w->Prize()->Reference())->NumberSupplied(), 0);
}

TEST_F(PrizeWindowTest, DeleteAsksAgainWithTheNumberOfWinners) {
    frmPrize* fresh = open(nullptr);
    // A prize that was never stored is deleted without any question.
    fresh->DeletePrize();
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    struct Case {
        int winners;
        const char* says;
    };
    for (const Case& c : {Case{1, "1 winner!"}, Case{3, "3 winners!"}}) {
        TestMessageBoxes().clear();
        frmPrize* w = open(storedPrize(5, c.winners));
        const qint32 reference = w->Prize()->Reference();
        // Yes answers the first question and No answers the second, which names the winner count,
        // so the prize survives.
        TestMessageBoxes().queue(MsgResult::Yes);
        TestMessageBoxes().queue(MsgResult::No);
        w->DeletePrize();
        ASSERT_EQ(TestMessageBoxes().shown().size(), 2U);
        EXPECT_TRUE(TestMessageBoxes().shown()[1].text.contains(QString::fromUtf8(c.says)));
        // The second question's default is index 1, the same default the hours-delete question
        // uses.
        EXPECT_EQ(TestMessageBoxes().shown()[1].defaultButton, 1);
        EXPECT_NE(db().GetPrize(reference), nullptr);
        QPointer<frmPrize> alive(w);
        TestMessageBoxes().queue(MsgResult::Yes);
        TestMessageBoxes().queue(MsgResult::Yes);
        // Two Yes answers delete the prize row.
        w->DeletePrize();
        EXPECT_EQ(db().GetPrize(reference), nullptr);
    }
}

// "# Wins" keeps its 800 twips and "Contact" takes the rest of the list, at the size the
// window opens with and wider: a winner's address is not cut for the count beside it.
TEST_F(PrizeWindowTest, TheContactColumnTakesTheRestOfTheWinnersList) {
    auto prize = storedPrize(2, 0);
    auto winner = db().NewPrizeWinner(*prize);
    winner->SetWinnerReference(
        storedContact(QStringLiteral("Carol"), QStringLiteral("carol@example.org")));
    bool ok = false;
    db().StorePrizeWinner(*winner, ok);
    ASSERT_TRUE(ok);
    frmPrize* w = open(db().GetPrize(prize->Reference()));
    w->show();
    QTreeWidget* list = w->Winners();
    // Index 3 must be the tab holding the winners list. Its columns are only laid out once the
    // list is visible.
    w->Tabs()->setCurrentIndex(3);
    ASSERT_TRUE(WaitFor([list] { return list->isVisible(); }));
    const int opened = w->width();
    for (const int width : {opened, opened + 300}) {
        SCOPED_TRACE(width);
        w->resize(width, w->height());
        // Polls because the columns are resized in response to the resize events. Column 3 must
        // equal the viewport width minus the other four columns.
        ASSERT_TRUE(WaitFor([&] {
            return list->columnWidth(3) == list->viewport()->width() - list->columnWidth(0) -
                                               list->columnWidth(1) - list->columnWidth(2) -
                                               list->columnWidth(4);
        }));
        // 800 twips is 800/1440 of an inch, which at 96 pixels per inch gives 53.3, so 53 pixels.
        EXPECT_EQ(list->columnWidth(4), 53); // 800 twips
        // Room the item view leaves around a cell's text: the focus-frame margin plus one pixel,
        // on both sides.
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        EXPECT_GE(list->columnWidth(3),
                  list->fontMetrics().horizontalAdvance(QStringLiteral("carol@example.org")) +
                      margins);
    }
}

// Apply stays disabled until the prize is edited. Delete is enabled only while there are no
// unsaved edits.
TEST_F(PrizeWindowTest, ButtonsFollowTheEditedState) {
    frmPrize* w = open(storedPrize(2, 0));
    EXPECT_FALSE(w->ApplyButton()->isEnabled());
    EXPECT_TRUE(w->DeleteButton()->isEnabled());
    w->Prize()->SetNotes(QStringLiteral("x"));
    EXPECT_TRUE(w->ApplyButton()->isEnabled());
    EXPECT_FALSE(w->DeleteButton()->isEnabled());
    // A prize without a reference has every winner button disabled.
    frmPrize* unstored = open(nullptr);
    for (QPushButton* b :
         {unstored->AddWinnerButton(), unstored->ShowWinnerButton(), unstored->RemoveWinnerButton(),
          unstored->EMailWinnerButton(), unstored->PrintWinnersButton()}) {
        EXPECT_FALSE(b->isEnabled());
    }
}

TEST_F(PrizeWindowTest, TheWinnersListShowsEachWinnersContact) {
    auto prize = storedPrize(5, 0);
    const qint32 mailOnly = storedContact(QStringLiteral("Cat"), QStringLiteral("cat@x.example"));
    const qint32 mobileOnly =
        storedContact(QStringLiteral("Bob"), QString(), QStringLiteral("0777"));
    bool ok = false;
    // Four winner rows: the mail-only contact twice, the mobile-only contact once, and one row
    // with no contact.
    for (qint32 who : {mailOnly, mobileOnly, 0, mailOnly}) {
        auto w = db().NewPrizeWinner(*prize);
        w->SetWinnerReference(who);
        db().StorePrizeWinner(*w, ok);
        ASSERT_TRUE(ok);
    }
    frmPrize* w = open(db().GetPrize(prize->Reference()));
    QTreeWidget* list = w->Winners();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(w->NumberWinnersLabel()->text(), QStringLiteral("4"));
    struct Row {
        const char* position;
        const char* name;
        const char* contact;
        const char* wins;
    };
    // Column 3 shows the second email and stays empty for a contact with only a mobile number.
    // Column 4 shows in brackets how many rows share that contact, so 2 for the contact stored
    // twice and nothing for the row without one.
    const Row rows[] = {{"1", "Cat", "cat@x.example", "(2)"},
                        {"2", "Bob", "", "(1)"},
                        {"3", "<Missing Contact>", "", ""},
                        {"4", "Cat", "cat@x.example", "(2)"}};
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_EQ(item->text(0), QString::fromUtf8(rows[i].position));
        EXPECT_EQ(item->text(1), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(item->text(3), QString::fromUtf8(rows[i].contact));
        EXPECT_EQ(item->text(4), QString::fromUtf8(rows[i].wins));
        // Every row keeps key data in UserRole on column 0, and that data starts with 'w'.
        EXPECT_TRUE(item->data(0, Qt::UserRole).toString().startsWith(QLatin1Char('w')));
    }
    EXPECT_EQ(list->headerItem()->text(4), QStringLiteral("# Wins"));

    // Removing the second renumbers the rest from 1.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(w->RemoveWinnerButton()->isEnabled());
    TestMessageBoxes().queue(MsgResult::Yes);
    w->RemoveWinner();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The former third row moves up and is renumbered 2.
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("<Missing Contact>"));
}

// The second studio's window still shows room, but the list is read again first.
TEST_F(PrizeWindowTest, AddingRereadsTheWinnersBeforeTheRules) {
    auto prize = storedPrize(1, 0);
    frmPrize* w = open(prize);
    // A second database on the same file stores a winner the window has not seen. The prize
    // supplies only 1, so that winner fills it.
    OrlixDatabase other;
    other.SetChangeWatch(0, 0);
    ASSERT_EQ(other.OpenDatabase(folder_), 0);
    auto elsewhere = other.NewPrizeWinner(*prize);
    bool ok = false;
    other.StorePrizeWinner(*elsewhere, ok);
    ASSERT_TRUE(ok);
    // AddWinner reads the winners again, finds 1 of 1 and refuses. The list then shows the winner
    // stored elsewhere.
    w->AddWinner();
    EXPECT_EQ(lastBox(), QStringLiteral("You cannot add any more Winners to this Prize because "
                                        "it has been fully allocated!"));
    EXPECT_EQ(w->Winners()->topLevelItemCount(), 1);
}

TEST_F(PrizeWindowTest, AClickSwitchesAnHourAndEditsThePrize) {
    auto prize = storedPrize(1, 0);
    // The expectations in TheGridShowsTheCapitalLettersOfEachDay tie A, B and X on day 1 to hours
    // 0, 1 and 23.
    prize->SetHourRestrictions(1, QStringLiteral("ABX"));
    bool ok = false;
    db().StorePrize(*prize, ok);
    frmPrize* w = open(db().GetPrize(prize->Reference()));
    PrizeWeekGrid* grid = w->Week();
    // CellAvailable takes a day and a 1-based hour column, so {1, 3} is hour 2.
    EXPECT_TRUE(grid->CellAvailable({1, 1}));
    EXPECT_FALSE(grid->CellAvailable({1, 3}));
    EXPECT_TRUE(grid->CellAvailable({1, 24}));
    w->show();
    // Grid items are addressed as row day-1 and column hour, so item(0, 2) is day 1 at hour 2.
    const QRect cell = grid->visualItemRect(grid->item(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(grid->CellAvailable({1, 3}));
    // HourAllowed uses a 0-based hour, and the click marks the prize as edited.
    EXPECT_TRUE(w->Prize()->HourAllowed(1, 2));
    EXPECT_TRUE(w->Prize()->Edited());
}

TEST_F(PrizeWindowTest, ThePrizeWindowIsRegisteredForTheOpeners) {
    auto prize = storedPrize(1, 0);
    // Goes through the registered openers rather than open(). The QPointer notices if the window
    // is destroyed.
    QPointer<QWidget> shown = OpenPrize(prize);
    ASSERT_FALSE(shown.isNull());
    auto* window = qobject_cast<frmPrize*>(shown.data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Prize()->Reference(), prize->Reference());
}

// A window brought back to the front shows what was stored elsewhere, unless it holds edits.
TEST_F(PrizeWindowTest, ActivationShowsWinnersStoredElsewhereAndKeepsEdits) {
    auto prize = storedPrize(3, 0);
    frmPrize* w = open(prize);
    OrlixDatabase other;
    other.SetChangeWatch(0, 0);
    ASSERT_EQ(other.OpenDatabase(folder_), 0);
    const auto storeElsewhere = [&] {
        auto winner = other.NewPrizeWinner(*prize);
        bool ok = false;
        other.StorePrizeWinner(*winner, ok);
        ASSERT_TRUE(ok);
    };
    // Sends WindowActivate straight to the window, so no window manager is needed to bring it to
    // the front.
    const auto activate = [w] {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &e);
    };
    storeElsewhere();
    activate();
    // With no edits, activation reloads the prize and shows the winner stored elsewhere.
    EXPECT_EQ(w->Winners()->topLevelItemCount(), 1);
    w->TitleBox()->setText(QStringLiteral("Edited here"));
    storeElsewhere();
    activate();
    EXPECT_EQ(w->TitleBox()->text(), QStringLiteral("Edited here"));
    // With an edit pending, activation keeps the title and does not reload, so the second winner
    // stored elsewhere is not shown.
    EXPECT_EQ(w->Winners()->topLevelItemCount(), 1);
}

TEST_F(PrizeWindowTest, TheCloseQuestionsThreeAnswers) {
    struct Case {
        MsgResult answer;
        const char* title;
        bool closes;
        bool stored;
    };
    // Cancel keeps the window and stores nothing. No closes without storing. Yes stores and
    // closes. Yes with a blank title fails the save, so the window stays open.
    for (const Case& c :
         {Case{MsgResult::Cancel, "New", false, false}, Case{MsgResult::No, "New", true, false},
          Case{MsgResult::Yes, "New", true, true},
          // A save that fails keeps the window.
          Case{MsgResult::Yes, "  ", false, false}}) {
        TestMessageBoxes().clear();
        auto prize = storedPrize(2, 0);
        QPointer<frmPrize> w = open(prize);
        w->show();
        w->TitleBox()->setText(QString::fromUtf8(c.title));
        TestMessageBoxes().queue(c.answer);
        // reject() goes through the edited-prize question before closing.
        w->reject();
        ASSERT_FALSE(TestMessageBoxes().shown().empty());
        EXPECT_EQ(TestMessageBoxes().shown().front().text,
                  QStringLiteral("This Prize has been edited. Do you want to save the changes?"));
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(db().GetPrize(prize->Reference())->Title() == QStringLiteral("New"), c.stored);
        // The QPointer is null if the window already deleted itself on closing.
        if (w) {
            delete w.data();
        }
    }
}

// Friday 18:00 back to Monday 9:00: the block takes the anchor's new state, whatever it showed.
TEST_F(PrizeWindowTest, ADragSwitchesTheWholeBlock) {
    frmPrize* w = open(storedPrize(1, 0));
    w->show();
    PrizeWeekGrid* grid = w->Week();
    // Scrolls to the top-left so both the anchor and the far cell are on screen.
    grid->scrollToItem(grid->item(0, 0));
    // Row 4 and column 18 are day 5 at hour 18. The far cell, row 0 and column 9, is day 1 at hour
    // 9.
    const QPoint anchor = grid->visualItemRect(grid->item(4, 18)).center();
    const QPoint far = grid->visualItemRect(grid->item(0, 9)).center();
    // One cell inside the block starts red.
    w->Prize()->SetHour(3, 12, false);
    w->ShowHourRestrictions();
    // Press and release with no moves in between. The anchor starts allowed, so the whole block
    // becomes not allowed, including the cell already red.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, anchor);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, far);
    for (int day = 1; day <= 7; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            // Every hour outside the block must stay allowed, as a prize from storedPrize has
            // them.
            const bool inBlock = day <= 5 && hour >= 9 && hour <= 18;
            EXPECT_EQ(w->Prize()->HourAllowed(day, hour), !inBlock) << day << " " << hour;
        }
    }
}

// The picture of each tab shows the prize's values whole, the hours in their colours and the
// winner's name and contact unelided. With ORLIX_SCREENSHOTS set, each tab is also saved as a
// picture in that folder.
TEST_F(PrizeWindowTest, EachTabShowsThePrize) {
    auto prize = storedPrize(3, 0);
    prize->SetTitle(QStringLiteral("Concert Tickets"));
    prize->SetScript(QStringLiteral("Two tickets for Friday"));
    prize->SetNotes(QStringLiteral("Collect from reception"));
    prize->SetNotesToSupplier(QStringLiteral("Send the tickets by post"));
    prize->SetStartDate(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    // Monday from 9 to 17, Saturday all day; every other hour is closed.
    for (int day = 1; day <= 7; ++day) {
        prize->SetHourRestrictions(day, day == 1   ? QStringLiteral("JKLMNOPQR")
                                        : day == 6 ? QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX")
                                                   : QStringLiteral("-"));
    }
    bool ok = false;
    db().StorePrize(*prize, ok);
    ASSERT_TRUE(ok);
    const QString name = QStringLiteral("Catherine Listener-Smith");
    const QString contact = QStringLiteral("catherine.listener@example.org");
    const qint32 winner = storedContact(name, contact);
    auto w = db().NewPrizeWinner(*prize);
    w->SetWinnerReference(winner);
    db().StorePrizeWinner(*w, ok);
    ASSERT_TRUE(ok);
    frmPrize* window = open(db().GetPrize(prize->Reference()));
    window->show();
    const QString shots = qEnvironmentVariable("ORLIX_SCREENSHOTS");
    QTabWidget* tabs = window->Tabs();
    // Clears focus and processes events so the grab shows the painted window without a caret.
    const auto grabbed = [&] {
        if (QWidget* focus = window->focusWidget()) {
            focus->clearFocus(); // no caret or selection over the text
        }
        QApplication::processEvents();
        return window->grab().toImage();
    };
    // A box's text over its base, a label's over the window.
    const auto showsBox = [&](const QImage& image, QWidget* box, const QString& text) {
        // The 3-pixel inset keeps the box's frame out of the area searched for text.
        const QRect area = Pictures::RectIn(window, box).adjusted(3, 3, -3, -3);
        return box->isVisible() &&
               Pictures::ShowsWholeText(image, area, box->palette().color(QPalette::Base),
                                        box->font(), text);
    };
    const auto showsLabel = [&](const QImage& image, QLabel* label, const QString& text) {
        const QRect area = Pictures::RectIn(window, label);
        // A label has no base colour of its own, so its background is read from the image at the
        // label's top-left corner.
        return label->isVisible() && label->text() == text &&
               Pictures::ShowsWholeText(image, area, image.pixelColor(area.topLeft()),
                                        label->font(), text);
    };
    // Finds a plain-text box by its contents and returns its viewport, where the text is drawn, or
    // nullptr when no box holds that text.
    const auto plainBox = [&](const QString& text) -> QWidget* {
        for (auto* box : window->findChildren<QPlainTextEdit*>()) {
            if (box->toPlainText() == text) {
                return box->viewport();
            }
        }
        return nullptr;
    };

    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        const QImage image = grabbed();
        ASSERT_FALSE(image.isNull());
        // Drops the mnemonic ampersand so the tab names compare as shown.
        const QString tab = tabs->tabText(i).remove(QLatin1Char('&'));
        if (tab == QStringLiteral("General")) {
            EXPECT_TRUE(showsBox(image, window->TitleBox(), QStringLiteral("Concert Tickets")));
            EXPECT_TRUE(showsBox(image, window->NumberSuppliedBox(), QStringLiteral("3")));
            EXPECT_TRUE(showsLabel(image, window->NumberWinnersLabel(), QStringLiteral("1")));
            EXPECT_TRUE(
                showsLabel(image, window->ReferenceLabel(), QString::number(prize->Reference())));
            QWidget* script = plainBox(QStringLiteral("Two tickets for Friday"));
            ASSERT_NE(script, nullptr);
            EXPECT_TRUE(showsBox(image, script, QStringLiteral("Two tickets for Friday")));
        } else if (tab == QStringLiteral("Availability")) {
            auto* from = window->findChildren<QDateEdit*>().value(0);
            ASSERT_NE(from, nullptr);
            EXPECT_EQ(from->date(), QDate(2026, 3, 2));
            // The date edit's text is drawn by its inner line edit, so that is the area checked.
            EXPECT_TRUE(showsBox(image, from->findChild<QLineEdit*>(), from->text()));
            PrizeWeekGrid* grid = window->Week();
            for (int day = 1; day <= 7; ++day) {
                for (int hour = 0; hour < 24; ++hour) {
                    const bool open = (day == 1 && hour >= 9 && hour <= 17) || day == 6;
                    const QRect cell =
                        grid->visualItemRect(grid->item(day - 1, hour))
                            .translated(grid->viewport()->mapTo(window, QPoint(0, 0)));
                    // The whole grid and each cell must lie inside the visible viewport, or the
                    // pixel read below would come from something else.
                    ASSERT_TRUE(Pictures::LiesWhole(window, grid)) << day << " " << hour;
                    ASSERT_TRUE(QRect(QPoint(0, 0), grid->viewport()->size())
                                    .contains(grid->visualItemRect(grid->item(day - 1, hour))))
                        << day << " " << hour;
                    const QColor shown = image.pixelColor(cell.center());
                    // Allowed hours must be pure green and closed hours pure red, within a
                    // tolerance of 12.
                    const QColor wanted = open ? QColor(0, 255, 0) : QColor(255, 0, 0);
                    EXPECT_FALSE(Pictures::Differs(shown, wanted, 12))
                        << day << " " << hour << " " << shown.name().toStdString();
                }
            }
        } else if (tab == QStringLiteral("Notes")) {
            for (const QString& text : {QStringLiteral("Collect from reception"),
                                        QStringLiteral("Send the tickets by post")}) {
                QWidget* box = plainBox(text);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(showsBox(image, box, text)) << text.toStdString();
            }
        } else if (tab == QStringLiteral("Winners")) {
            QTreeWidget* list = window->Winners();
            ASSERT_EQ(list->topLevelItemCount(), 1);
            QTreeWidgetItem* row = list->topLevelItem(0);
            // Checks the name in column 1 and the contact in column 3, inset by one pixel inside
            // the cell.
            for (const auto& [column, text] : {std::pair{1, name}, std::pair{3, contact}}) {
                EXPECT_EQ(row->text(column), text);
                const QRect cell = list->visualRect(list->indexFromItem(row, column))
                                       .translated(list->viewport()->mapTo(window, QPoint(0, 0)))
                                       .adjusted(1, 1, -1, -1);
                EXPECT_TRUE(Pictures::ShowsWholeText(
                    image, cell, list->palette().color(QPalette::Base), list->font(), text))
                    << text.toStdString();
            }
        } else {
            // Any tab not named above fails the test, so a new tab must be given its own checks
            // here.
            ADD_FAILURE() << "a tab this test does not know: " << tab.toStdString();
        }
        if (!shots.isEmpty()) {
            // File names come from the tab text, lower-cased with spaces turned to dashes, under a
            // "prize-" prefix.
            const QString file = tab.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
            EXPECT_TRUE(
                image.save(shots + QStringLiteral("/prize-") + file + QStringLiteral(".png")));
        }
    }
}

TEST_F(PrizeWindowTest, TheSupplierCaption) {
    auto withCompany = directory().CreateContact();
    withCompany->SetName(QStringLiteral("Tom"));
    withCompany->SetCompany(QStringLiteral("Tickets Ltd"));
    bool ok = false;
    directory().SaveContact(0, withCompany, true, true, ok);
    ASSERT_TRUE(ok);
    const qint32 plain = storedContact(QStringLiteral("Sue"));
    struct Case {
        qint32 supplier;
        const char* caption;
    };
    // Cases: a contact with a company shows the company in brackets, a plain contact shows the
    // name, an unknown reference shows Missing Supplier, and 0 shows nothing.
    for (const Case& c : {Case{withCompany->Reference(), "Tom (Tickets Ltd)"}, Case{plain, "Sue"},
                          Case{9999, "<Missing Supplier>"}, Case{0, ""}}) {
        auto prize = storedPrize(1, 0);
        prize->SetSupplierReference(c.supplier);
        db().StorePrize(*prize, ok);
        ASSERT_TRUE(ok);
        frmPrize* w = open(db().GetPrize(prize->Reference()));
        EXPECT_EQ(w->SupplierLabel()->text(), QString::fromUtf8(c.caption));
        // The open button is enabled for any reference other than 0, even one that cannot be
        // found.
        EXPECT_EQ(w->OpenSupplierButton()->isEnabled(), c.supplier != 0);
        if (c.supplier == 9999) {
            TestMessageBoxes().clear();
            // Clicking for the unknown reference explains that the supplier is missing.
            w->OpenSupplierButton()->click();
            EXPECT_EQ(lastBox(),
                      QStringLiteral("The Supplier for this Prize cannot be found in the "
                                     "Contacts Directory"));
        }
    }
}

TEST_F(PrizeWindowTest, ANewSupplierSavedInTheContactWindowSuppliesThePrize) {
    InstallWindowOpeners();
    // Registered after InstallWindowOpeners, and the test relies on this registration being the
    // one used for the Contact kind.
    program().Windows().Register(WindowKind::Contact,
                                 [](QWidget*) { return new SavingContactWindow; });
    frmPrize* w = open(storedPrize(1, 0));
    // The prize then holds the saved contact's reference, and the caption shows its name.
    w->AddNewSupplier(QStringLiteral("Radio Shop"));
    EXPECT_GT(w->Prize()->SupplierReference(), 0);
    EXPECT_EQ(w->SupplierLabel()->text(), QStringLiteral("Radio Shop"));
    EXPECT_TRUE(w->Prize()->Edited());
}

TEST_F(PrizeWindowTest, TheGridShowsTheCapitalLettersOfEachDay) {
    auto prize = storedPrize(1, 0);
    prize->SetHourRestrictions(1, QStringLiteral("ABX"));
    // The same letters in lower case leave day 2 closed at every hour.
    prize->SetHourRestrictions(2, QStringLiteral("abx"));
    bool ok = false;
    db().StorePrize(*prize, ok);
    frmPrize* w = open(db().GetPrize(prize->Reference()));
    for (int hour = 0; hour < 24; ++hour) {
        EXPECT_EQ(w->Week()->CellAvailable({1, hour + 1}), hour == 0 || hour == 1 || hour == 23)
            << hour;
        EXPECT_FALSE(w->Week()->CellAvailable({2, hour + 1})) << hour;
    }
}

// Hours are kept under a name, loaded back by it, and the chooser's Delete removes one.
TEST_F(PrizeWindowTest, HoursAreKeptAndLoadedByName) {
    frmPrize* w = open(nullptr);
    w->TitleBox()->setText(QStringLiteral("Mug"));
    for (int day = 1; day <= 7; ++day) {
        // Only day 1 has an hour. The kept pattern joins the seven days with dots, giving "A" and
        // six dots.
        w->Prize()->SetHourRestrictions(day, day == 1 ? QStringLiteral("A") : QString());
    }
    ASSERT_TRUE(w->Prize()->Edited());
    // Keeping the hours of an unsaved prize stores no prize and leaves it edited.
    nameTheHours(QStringLiteral("Mornings"));
    // SaveHours keeps only the pattern, so the prize stays unsaved and edited.
    w->SaveHours();
    EXPECT_TRUE(w->Prize()->Edited());
    EXPECT_EQ(w->Prize()->Reference(), 0);
    EXPECT_EQ(db().HourPattern(QStringLiteral("Mornings")), QStringLiteral("A......"));
    // Cancel and a blank name keep nothing.
    nameTheHours(QString());
    w->SaveHours();
    // A blank name is refused just as Cancel is.
    nameTheHours(QStringLiteral("   "));
    w->SaveHours();
    EXPECT_EQ(db().HourPatternNames(), QStringList{QStringLiteral("Mornings")});
    // The same name in other letters asks first; No keeps what was kept.
    w->Prize()->SetHourRestrictions(1, QStringLiteral("B"));
    TestMessageBoxes().clear();
    TestMessageBoxes().queue(MsgResult::No);
    nameTheHours(QStringLiteral("MORNINGS"));
    w->SaveHours();
    ASSERT_EQ(TestMessageBoxes().shown().size(), 1U);
    EXPECT_EQ(lastBox(), QStringLiteral("Hours named 'MORNINGS' are already kept. Do you want to "
                                        "replace them?"));
    EXPECT_EQ(TestMessageBoxes().shown().back().defaultButton, 1);
    EXPECT_EQ(db().HourPattern(QStringLiteral("Mornings")), QStringLiteral("A......"));
    TestMessageBoxes().queue(MsgResult::Yes);
    nameTheHours(QStringLiteral("MORNINGS"));
    w->SaveHours();
    // Lookup ignores case, and the kept name takes the letters of the newest save.
    EXPECT_EQ(db().HourPattern(QStringLiteral("mornings")), QStringLiteral("B......"));
    EXPECT_EQ(db().HourPatternNames(), QStringList{QStringLiteral("MORNINGS")});

    // Names are offered in alphabetical order; OK loads the one chosen.
    ASSERT_TRUE(db().KeepHourPattern(QStringLiteral("all day"), QStringLiteral("ABC......")));
    QStringList offered;
    chooseHours(QStringLiteral("MORNINGS"), &offered);
    // Sets X first so that loading visibly replaces day 1.
    w->Prize()->SetHourRestrictions(1, QStringLiteral("X"));
    w->LoadHours();
    // The names sort ignoring case: "all day" comes before "MORNINGS" even though 'M' sorts before
    // 'a' by character code.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("all day"), QStringLiteral("MORNINGS")}));
    EXPECT_EQ(w->Prize()->HourRestrictions(1), QStringLiteral("B"));
    // Hour B is hour 1, which is grid column 2.
    EXPECT_TRUE(w->Week()->CellAvailable({1, 2}));
    // Cancel changes nothing.
    chooseHours(QString());
    w->LoadHours();
    EXPECT_EQ(w->Prize()->HourRestrictions(1), QStringLiteral("B"));
    // Delete asks (No the default), then removes.
    TestMessageBoxes().clear();
    TestMessageBoxes().queue(MsgResult::Yes);
    // Deletes "all day" through the chooser. The queued Yes answers its confirmation, and the
    // prize's hours stay unchanged.
    chooseHours(QStringLiteral("all day"), nullptr, true);
    w->LoadHours();
    EXPECT_EQ(lastBox(), QStringLiteral("Are you sure you want to delete the hours 'all day'?"));
    EXPECT_EQ(TestMessageBoxes().shown().back().defaultButton, 1);
    EXPECT_EQ(db().HourPatternNames(), QStringList{QStringLiteral("MORNINGS")});
    EXPECT_EQ(w->Prize()->HourRestrictions(1), QStringLiteral("B"));
}

// A kept pattern that does not split into seven days (kept by an older program) is ignored.
TEST_F(PrizeWindowTest, APatternOfOtherThanSevenDaysChangesNothing) {
    {
        // A raw SQLite connection on the same file writes rows the program itself would not keep.
        // The inner block destroys it before removeDatabase, as Qt requires.
        QSqlDatabase raw =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        raw.setDatabaseName(folder_ + QStringLiteral("/") +
                            QLatin1String(MessagesStorage::kFileName));
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO hour_patterns (name, name_key, pattern) VALUES"
            " ('Six', 'six', 'A.A.A.A.A.A'), ('Eight', 'eight', 'A.A.A.A.A.A.A.A')")));
    }
    // Removes the named connection so later tests can add one with the same name.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    frmPrize* w = open(storedPrize(1, 0));
    const QString before = w->Prize()->HourRestrictions(1);
    for (const QString& name : {QStringLiteral("Six"), QStringLiteral("Eight")}) {
        chooseHours(name);
        w->LoadHours();
        EXPECT_EQ(w->Prize()->HourRestrictions(1), before);
        // Loading a pattern whose split is not seven days leaves the prize unedited.
        EXPECT_FALSE(w->Prize()->Edited());
    }
}

// Two studio computers on one messages database. A's window is open on the prize "Tickets"
// when B stores a new title for it, or deletes it; then A types into the title and presses OK.
TEST_F(PrizeWindowTest, ASaveOverAnotherComputersChangeOrDeletionAsksFirst) {
    const QString item = QStringLiteral("The Prize 'Tickets (A)'");
    // Expected question texts, built the same way the window builds them.
    const QString changed = SaveQuestions::ChangedElsewhere(item);
    const QString deleted = SaveQuestions::DeletedElsewhere(item, QStringLiteral("Prize"));
    struct Case {
        const char* name;
        bool deletes;
        // B stores its title once more while A's first question is open.
        bool changesAgain;
        std::vector<MsgResult> answers;
        QStringList asked;
        bool closed;
        const char* storedTitle; // of the prize stored afterwards; nullptr: none
        const char* shownTitle;  // in A's window when it stays open
        bool shownEdited;
    };
    const Case cases[] = {
        {"changed, Yes stores A's version",
         false,
         false,
         {MsgResult::Yes},
         {changed},
         true,
         "Tickets (A)",
         nullptr,
         false},
        {"changed, No shows B's version",
         false,
         false,
         {MsgResult::No},
         {changed},
         false,
         "Tickets (B)",
         "Tickets (B)",
         false},
        {"changed, Cancel keeps B's row and A's edits",
         false,
         false,
         {MsgResult::Cancel},
         {changed},
         false,
         "Tickets (B)",
         "Tickets (A)",
         true},
        {"changed again while asked, Yes asks again",
         false,
         true,
         {MsgResult::Yes, MsgResult::Yes},
         {changed, changed},
         true,
         "Tickets (A)",
         nullptr,
         false},
        {"deleted, Yes stores A's version anew",
         true,
         false,
         {MsgResult::Yes},
         {deleted},
         true,
         "Tickets (A)",
         nullptr,
         false},
        {"deleted, No stores nothing and keeps A's edits",
         true,
         false,
         {MsgResult::No},
         {deleted},
         false,
         nullptr,
         "Tickets (A)",
         true},
    };
    // Computer B: a second database on the same file.
    OrlixDatabase b;
    b.SetChangeWatch(0, 0);
    ASSERT_EQ(b.OpenDatabase(folder_), 0);
    // Stores a new title for the prize through B and expects the store to report Stored.
    const auto storeTitle = [&b](qint32 reference, const QString& title) {
        auto theirs = b.GetPrize(reference);
        ASSERT_NE(theirs, nullptr);
        theirs->SetTitle(title);
        EXPECT_EQ(b.StorePrize(*theirs), StoreOutcome::Stored);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh prize supplying 2 with one winner.
        const qint32 reference = storedPrize(2, 1)->Reference();
        QPointer<frmPrize> w = open(db().GetPrize(reference));
        w->show();

        bool found = false;
        if (c.deletes) {
            b.DeletePrize(reference, found);
            ASSERT_TRUE(found);
        } else {
            storeTitle(reference, QStringLiteral("Tickets (B)"));
        }

        w->TitleBox()->setFocus();
        // Moves the cursor to the end so the typing appends " (A)" to "Tickets".
        w->TitleBox()->end(false);
        QTest::keyClicks(w->TitleBox(), QStringLiteral(" (A)"));
        TestMessageBoxes().clear();
        // While A's first question is open, B stores again. A's Yes then meets a newer change and
        // asks once more.
        if (c.changesAgain) {
            TestMessageBoxes().holdNext(
                [&] { storeTitle(reference, QStringLiteral("Tickets (B2)")); },
                [] { return true; });
        }
        for (MsgResult answer : c.answers) {
            TestMessageBoxes().queue(answer);
        }
        w->OkButton()->click();
        QStringList asked;
        for (const MessageBoxRequest& box : TestMessageBoxes().shown()) {
            asked << box.text;
            EXPECT_EQ(box.buttons, c.deletes ? MsgButtons::YesNo : MsgButtons::YesNoCancel);
            // A deleted prize gets a Yes/No question and a changed one gets Yes/No/Cancel.
            EXPECT_EQ(box.defaultButton, c.deletes ? 1 : 2) << "No, and Cancel, are the defaults";
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(w.isNull() || !w->isVisible(), c.closed);

        // Counts only prizes whose titles come from A or B. The fixture's other prizes are just
        // "Tickets".
        std::vector<qint32> titled;
        for (const PrizeListLine& line : db().ListPrizes()) {
            if (line.Title.startsWith(QStringLiteral("Tickets ("))) {
                titled.push_back(line.Reference);
            }
        }
        if (c.storedTitle == nullptr) {
            EXPECT_TRUE(titled.empty());
        } else {
            ASSERT_EQ(titled.size(), 1u);
            const auto row = db().GetPrize(titled.front());
            EXPECT_EQ(row->Title(), QString::fromUtf8(c.storedTitle));
            // When B deleted the prize, A's Yes stores it as a new row with a new reference.
            EXPECT_EQ(row->Reference() != reference, c.deletes);
            EXPECT_EQ(row->NumberSupplied(), 2);
            // The deleted prize's winner went with it; the new prize has none.
            EXPECT_EQ(row->NumberWinners(), c.deletes ? 0 : 1);
            // Deletes the stored row through B so the next case starts with no titled prizes.
            b.DeletePrize(row->Reference(), found);
            ASSERT_TRUE(found);
        }
        if (!c.closed) {
            ASSERT_FALSE(w.isNull());
            EXPECT_EQ(w->TitleBox()->text(), QString::fromUtf8(c.shownTitle));
            EXPECT_EQ(w->Prize()->Edited(), c.shownEdited);
        }
        // The window may already have deleted itself when it closed.
        if (!w.isNull()) {
            delete w.data();
        }
    }
}

// The window's own stores follow the counter: Apply twice, then OK, never ask. A store that
// fails says so and keeps the edits.
TEST_F(PrizeWindowTest, ApplyAgainStoresWithoutAskingAndAFailureIsTold) {
    QPointer<frmPrize> w = open(storedPrize(2, 0));
    w->show();
    for (const QString& title : {QStringLiteral("One"), QStringLiteral("Two")}) {
        // Selecting all means the typed title replaces the old one.
        w->TitleBox()->selectAll();
        QTest::keyClicks(w->TitleBox(), title);
        w->ApplyButton()->click();
        // Apply on the window's own earlier store asks nothing, and the title reaches the
        // database.
        EXPECT_TRUE(TestMessageBoxes().shown().empty());
        EXPECT_EQ(db().GetPrize(w->Prize()->Reference())->Title(), title);
    }

    w->TitleBox()->selectAll();
    QTest::keyClicks(w->TitleBox(), QStringLiteral("Three"));
    // Another program's trigger makes the file refuse every change of a prize.
    const auto onFile = [this](const QString& sql) {
        {
            QSqlDatabase raw =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(folder_ + QStringLiteral("/") +
                                QLatin1String(MessagesStorage::kFileName));
            ASSERT_TRUE(raw.open());
            QSqlQuery q(raw);
            ASSERT_TRUE(q.exec(sql));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    };
    onFile(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON prizes BEGIN"
                          " SELECT RAISE(ABORT, 'refused'); END"));
    // With updates refused, OK fails, says so in one box and keeps the window and its edits.
    w->OkButton()->click();
    // Drops the trigger so the second OK can store.
    onFile(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_EQ(TestMessageBoxes().shown().size(), 1u);
    EXPECT_EQ(lastBox(), QStringLiteral("The Prize 'Three' could not be saved."));
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->TitleBox()->text(), QStringLiteral("Three"));
    EXPECT_TRUE(w->Prize()->Edited());

    TestMessageBoxes().clear();
    const qint32 reference = w->Prize()->Reference();
    // The retry stores "Three" without a question and closes the window.
    w->OkButton()->click();
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(db().GetPrize(reference)->Title(), QStringLiteral("Three"));
}

} // namespace
