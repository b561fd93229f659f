/*
 * Drives the contact window, frmContact, through its saves, close and New questions, address
 * labels, toolbar, edit commands, message and prize tabs, layout, modal run and history lines, and
 * through saves that meet another computer's change or the directory's lock. The fixture starts
 * the program as a studio, creates and logs in the first administrator, opens an empty messages
 * database under the test home and installs a label printer that only records. Message boxes never
 * show: TestMessageBoxes records each request and answers with the results queued before it, so
 * every test clears them just before the step whose boxes it checks. TearDown restores the
 * previous label printer and deletes every form still open before terminating the program.
 */
#include "contacts/addresslabelprinter.h"
#include "contacts/contactsaverules.h"
#include "contacts/contactswindows.h"
#include "contacts/frmcontact.h"
#include "core/debuglog.h"
#include "core/orlixcommon.h"
#include "core/program.h"
#include "core/storequestions.h"
#include "core/windows/contactopener.h"
#include "core/windows/windowopeners.h"
#include "core/windows/windowregistry.h"
#include "platform/directory/controls/ucontact.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/kvdirectory.h"
#include "platform/messagesdb/messagemime.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/messagesdb/orlixprize.h"
#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/system/appinfo.h"
#include "platform/ui/forms.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listview.h"
#include "platform/ui/savequestions.h"
#include "platform/ui/toolbarimages.h"
#include "platform/ui/twips.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessageboxes.h"
#include "support/testhome.h"
#include "support/toolbarfit.h"
#include "support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ContactSaveRules;

// Stand-ins for the windows a history line opens: they record what they were given.
struct Opened {
    // One entry per window loaded, in order, such as "prize 7" or "message 5".
    std::vector<QString> items;
};
// A function-local static, so every recording window appends to the same list; SetUp clears it for
// each test.
Opened& opened() {
    static Opened o;
    return o;
}
class RecordingPrizeWindow : public QWidget, public PrizeWindow {
public:
    std::shared_ptr<OrlixPrize> Prize() const override { return prize; }
    bool LoadPrize(const std::shared_ptr<OrlixPrize>& p) override {
        prize = p;
        // A null prize is recorded with reference 0.
        opened().items.push_back(QStringLiteral("prize %1").arg(p ? p->Reference() : 0));
        return true;
    }
    std::shared_ptr<OrlixPrize> prize;
};
class RecordingWinnerWindow : public QWidget, public PrizeWinnerWindow {
public:
    std::shared_ptr<OrlixPrizeWinner> PrizeWinner() const override { return winner; }
    bool LoadPrizeWinner(const std::shared_ptr<OrlixPrizeWinner>& w) override {
        winner = w;
        opened().items.push_back(QStringLiteral("winner %1").arg(w ? w->Reference() : 0));
        return true;
    }
    std::shared_ptr<OrlixPrizeWinner> winner;
};
class RecordingMessageWindow : public QWidget, public MessageWindow {
public:
    std::shared_ptr<OrlixMessage> Message() const override { return message; }
    void SetMessage(const std::shared_ptr<OrlixMessage>& m) override {
        message = m;
        opened().items.push_back(QStringLiteral("message %1").arg(m ? m->Reference() : 0));
    }
    // Editability does not matter to these tests, so the call is ignored.
    void SetEditable(bool) override {}
    std::shared_ptr<OrlixMessage> message;
};

class ContactWindowTest : public ::testing::Test {
protected:
    static Program& program() { return Program::Instance(); }

    void SetUp() override {
        program().SetOptions(StartupOptions::Parse(QStringLiteral("/NOPREVCHECK /Profile=Studio")));
        ASSERT_TRUE(InitialiseOrlix(QStringLiteral("SOFTWARE\\Kestova\\Orlix v1\\Client"), false));
        UnloadSplash();
        // Each window the registry opens is shown straight away; the bool the registry passes is
        // ignored.
        program().Windows().SetShower([](QWidget* w, bool) { w->show(); });
        InstallContactsWindows(program().Windows());
        QString refusal;
        // The first user gets an empty password; on refusal the directory's reason lands in
        // refusal and the assertion prints it.
        admin = directory().CreateFirstUser(QStringLiteral("Ann Admin"), QStringLiteral("ann"),
                                            QString(), &refusal);
        ASSERT_TRUE(admin) << refusal.toStdString();
        loginAs(admin);
        const QString folder = TestHome() + QStringLiteral("/db");
        QDir().mkpath(folder);
        auto db = std::make_unique<OrlixDatabase>();
        // Both change-watch timings are set to zero for this database.
        db->SetChangeWatch(0, 0);
        // OpenDatabase returns 0 when the folder opened as a database.
        ASSERT_EQ(db->OpenDatabase(folder), 0);
        program().SetDatabase(std::move(db));
        TestMessageBoxes().clear();
        opened().items.clear();
        labels.clear();
        // The previous printer is kept so TearDown can put it back; each label asked for becomes
        // one entry of labels.
        previousPrinter = SetAddressLabelPrinter([this](const QString& text, bool all, QWidget*) {
            labels.push_back({text, all});
        });
    }
    void TearDown() override {
        SetAddressLabelPrinter(previousPrinter);
        // Every registered form still open, whatever a test left behind, is deleted before the
        // program ends.
        for (QWidget* w : Forms::All()) {
            delete w;
        }
        TerminateOrlix();
    }
    static OrlixDatabase& db() { return *program().Database(); }
    static KVDirectory& directory() { return *program().Directory(); }

    void loginAs(const KVDirectory::ContactPtr& user) {
        bool ok = false;
        directory().LoginContact(user, 1, AppInfo::ProductName(), ok);
        ASSERT_TRUE(ok);
    }
    // A user with these directory rights, saved by the administrator.
    KVDirectory::ContactPtr user(const QString& login, quint32 rights) {
        auto u = directory().CreateContact();
        u->SetName(QStringLiteral("User ") + login);
        u->SetLoginName(login);
        u->SetDirectoryRights(DirectoryRights(rights));
        QString refusal;
        EXPECT_TRUE(directory().SaveContact(0, *u, &refusal)) << refusal.toStdString();
        return directory().GetContact(u->Reference(), true, true);
    }
    // An owner of 0 makes a shared contact; a user's reference makes it that user's personal
    // contact.
    KVDirectory::ContactPtr stored(const QString& name, qint32 owner = 0) {
        auto c = directory().CreateContact();
        c->SetName(name);
        c->SetOwnerReference(owner);
        QString refusal;
        EXPECT_TRUE(directory().SaveContact(0, *c, &refusal)) << refusal.toStdString();
        return directory().GetContact(c->Reference(), true, true);
    }
    frmContact* open(const KVDirectory::ContactPtr& contact) {
        auto* w = new frmContact();
        Forms::Add(w);
        w->SetContact(contact);
        w->show();
        return w;
    }
    // Null when the contact control has no line edit of that object name.
    static QLineEdit* field(frmContact* w, const char* name) {
        return w->ContactControl()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QStringList boxes() {
        QStringList out;
        for (const auto& b : TestMessageBoxes().shown()) {
            out << b.text;
        }
        return out;
    }
    // "<gone>" when the directory has no row for the reference, so a removal is visible in a
    // comparison.
    static QString storedName(qint32 reference) {
        const auto c = directory().GetContact(reference, true, true);
        return c ? c->Name() : QStringLiteral("<gone>");
    }
    // The keys kept in each top-level line's user role, such as "m12" for a message, in list
    // order.
    static QStringList lines(QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            out << list->topLevelItem(i)->data(0, Qt::UserRole).toString();
        }
        return out;
    }
    // An SMS from the given number to 81234, stored in the inbox with a fixed received time; its
    // reference is returned so a test can expect its "m" line.
    qint32 storedSms(const QString& from) {
        auto m = std::make_shared<OrlixMessage>();
        m->SetKind(OrlixMessage::KindSms);
        m->SetCDOMessage(MimeMessage::FromBytes(BuildTextMessage(
            from, QStringLiteral("81234"), QString(), QStringLiteral("Hello"), QDateTime())));
        m->SetFolder(OrlixDatabase::kInboxFolder);
        m->SetReceivedDate(QDateTime(QDate(2026, 12, 4), QTime(18, 5)));
        bool ok = false;
        db().StoreMessage(*m, ok);
        EXPECT_TRUE(ok);
        return m->Reference();
    }

    KVDirectory::ContactPtr admin;
    struct Label {
        QString text;
        bool all;
    };
    std::vector<Label> labels;
    AddressLabelPrinter previousPrinter;
};

// Each case saves a rename as a user with the given rights and checks the result, the boxes in
// order, the stored name and the control's changed flag. n counts cases from 1, so the sixth case
// renames to "Renamed 6": the window warns that the users right is missing, the directory then
// refuses, and its box names "Renamed 6".
TEST_F(ContactWindowTest, SaveDetailsFollowsTheRightsAgainstTheContact) {
    const quint32 contacts = DirectoryRights::SaveContacts;
    const quint32 personal = DirectoryRights::SavePersonalContacts;
    const quint32 users = DirectoryRights::SaveUsers;
    struct Case {
        const char* name;
        quint32 rights; // of the user who saves
        int whose;      // 0 shared, 1 own personal, 2 another user's personal, 3 a user record,
                        // 4 one's own record, 5 nobody logged in
        bool saved;
        QStringList boxes;
    };
    const std::vector<Case> cases = {
        {"shared, contacts right", contacts, 0, true, {}},
        {"shared, personal right only", personal, 0, false, {NoContactsRightText()}},
        {"own personal, personal right only", personal, 1, true, {}},
        {"own personal, contacts right only", contacts, 1, false, {NoPersonalRightText()}},
        {"another's personal, personal right", personal, 2, false, {NoContactsRightText()}},
        // The directory refuses what the window only warned of, and the box says why.
        {"a user, no users right",
         contacts,
         3,
         false,
         {NoUsersRightText(), QStringLiteral("The Contact 'Renamed 6' could not be saved.\n\n") +
                                  NoUsersRightText() + QLatin1Char('.')}},
        {"a user, users right", contacts | users, 3, true, {}},
        {"own record", contacts | users, 4, true, {OwnRecordText()}},
        {"own record, no users right",
         contacts,
         4,
         false,
         {NoUsersRightText(), QStringLiteral("The Contact 'Renamed 9' could not be saved.\n\n") +
                                  NoUsersRightText() + QLatin1Char('.')}},
        {"nobody logged in", contacts, 5, false, {NotLoggedInText()}},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // The previous case left the saver logged in, or nobody, and user() needs the
        // administrator.
        loginAs(admin);
        const auto saver = user(QStringLiteral("saver%1").arg(n), c.rights);
        const auto other = user(QStringLiteral("other%1").arg(n), contacts);
        KVDirectory::ContactPtr contact;
        // Cases 3 and 4 open user records themselves: another user's, and the saver's own.
        switch (c.whose) {
        case 0:
        case 5:
            contact = stored(QStringLiteral("Shared %1").arg(n));
            break;
        case 1:
            contact = stored(QStringLiteral("Mine %1").arg(n), saver->Reference());
            break;
        case 2:
            contact = stored(QStringLiteral("Theirs %1").arg(n), other->Reference());
            break;
        case 3:
            contact = directory().GetContact(other->Reference(), true, true);
            break;
        case 4:
            contact = directory().GetContact(saver->Reference(), true, true);
            break;
        }
        if (c.whose == 5) {
            directory().Logout();
        } else {
            loginAs(saver);
        }
        // Taken before the window opens, to show that a refused save left the row as it was.
        const QString before = storedName(contact->Reference());
        frmContact* w = open(contact);
        // Opening may itself show boxes; only those of the save are compared.
        TestMessageBoxes().clear();
        field(w, "txtName")->setText(QStringLiteral("Renamed %1").arg(n));
        EXPECT_EQ(w->SaveDetails(), c.saved) << c.name;
        EXPECT_EQ(boxes(), c.boxes) << c.name;
        EXPECT_EQ(storedName(contact->Reference()),
                  c.saved ? QStringLiteral("Renamed %1").arg(n) : before)
            << c.name;
        // A stored save clears the control's changed flag, and a refused one leaves the edits
        // marked unsaved.
        EXPECT_EQ(w->ContactControl()->ContactChanged(), !c.saved) << c.name;
        delete w;
    }
}

TEST_F(ContactWindowTest, ANewContactIsStoredAndBecomesRecent) {
    frmContact* w = open(directory().CreateContact());
    field(w, "txtName")->setText(QStringLiteral("New Listener"));
    field(w, "txtMobileNumber")->setText(QStringLiteral("07700 900123"));
    ASSERT_TRUE(w->SaveDetails());
    const qint32 reference = w->Contact()->Reference();
    EXPECT_GT(reference, 0);
    EXPECT_EQ(directory().GetContact(reference, true, true)->MobileNumber(),
              QStringLiteral("07700 900123"));
    // MRUContacts is the current user's list of recent contacts, and the new reference must lead
    // it.
    const QString recent = directory()
                               .CurrentUser()
                               ->Settings()
                               .GetSetting(QStringLiteral("MRUContacts"), QString())
                               .toString();
    EXPECT_TRUE(recent.startsWith(QString::number(reference))) << recent.toStdString();
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ContactWindowTest, ARefusedCheckStoresNothing) {
    frmContact* w = open(directory().CreateContact());
    field(w, "txtCompany")->setText(QStringLiteral("Acme"));
    EXPECT_FALSE(w->SaveDetails());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("You must enter a Name for this Contact!")});
    EXPECT_EQ(w->Contact()->Reference(), 0);
    // Only the administrator exists, so the refused new contact added no row.
    EXPECT_EQ(directory().ListContacts(-1).size(), 1); // the administrator alone
}

TEST_F(ContactWindowTest, AStoreTheDirectoryRefusesIsToldWithItsReasonAndKeepsTheEdits) {
    ResetDebugLogState();
    const auto other = user(QStringLiteral("taken"), 0);
    frmContact* w = open(stored(QStringLiteral("Listener")));
    // The window's rules allow it; the directory refuses a login name another user has.
    w->ContactControl()->SetCurrentTab(1);
    field(w, "txtLoginName")->setText(QStringLiteral("taken"));
    TestMessageBoxes().clear();
    w->OkButton()->click();
    // The box quotes the directory's own reason after the contact's name.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The Contact 'Listener' could not be saved.\n\n"
                                                  "The login name 'taken' is already used by "
                                                  "another user.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ContactControl()->ContactChanged());
    EXPECT_EQ(field(w, "txtLoginName")->text(), QStringLiteral("taken"));
    EXPECT_EQ(directory().GetContact(w->Contact()->Reference(), true, true)->LoginName(),
              QString());
}

TEST_F(ContactWindowTest, TheCloseQuestionAndItsAnswers) {
    // Cases of OkFails take the same path as CloseBox, closing the window directly.
    enum How { CancelButton, Escape, CloseBox, OkFails };
    struct Case {
        const char* name;
        const char* typed; // the name typed into the window
        How how;
        MsgResult answer;
        bool closed;
        bool saved;
    };
    // Each case types a name, asks to close one of three ways and answers the question. With a
    // blank name, Yes runs the save, fails the name check and keeps the window; No closes it
    // unsaved.
    const Case cases[] = {
        {"named, Yes saves and closes", "Ann", CancelButton, MsgResult::Yes, true, true},
        {"named, No closes unsaved", "Ann", Escape, MsgResult::No, true, false},
        {"named, Cancel stays", "Ann", CloseBox, MsgResult::Cancel, false, false},
        {"blank name, Yes fails the check and stays", "", CancelButton, MsgResult::Yes, false,
         false},
        {"blank name, No closes", "", Escape, MsgResult::No, true, false},
    };
    for (const Case& c : cases) {
        const auto contact = stored(QStringLiteral("Stored"));
        frmContact* w = open(contact);
        QPointer<frmContact> guard(w);
        field(w, "txtName")->setText(QString::fromLatin1(c.typed));
        w->ContactControl()->StoreEdits(); // the question names the contact's own name
        TestMessageBoxes().clear();
        // The answer is queued for the close question, the first box shown.
        TestMessageBoxes().queue(c.answer);
        switch (c.how) {
        case CancelButton:
            w->CancelButton()->click();
            break;
        case Escape:
            QTest::keyClick(field(w, "txtCompany"), Qt::Key_Escape);
            break;
        case CloseBox:
        case OkFails:
            w->close();
            break;
        }
        ASSERT_FALSE(TestMessageBoxes().shown().empty()) << c.name;
        const auto& question = TestMessageBoxes().shown().front();
        EXPECT_EQ(question.text, CloseQuestion(QString::fromLatin1(c.typed))) << c.name;
        EXPECT_EQ(question.icon, MsgIcon::Exclamation);
        EXPECT_EQ(question.buttons, MsgButtons::YesNoCancel);
        // Button index 0, Yes, is the close question's default.
        EXPECT_EQ(question.defaultButton, 0);
        // The close itself is synchronous; a closed window is then deleted.
        EXPECT_EQ(!guard.isNull() && guard->isVisible(), !c.closed) << c.name;
        if (c.closed) {
            EXPECT_TRUE(WaitFor([&] { return guard.isNull(); })) << c.name;
        }
        EXPECT_EQ(storedName(contact->Reference()),
                  c.saved ? QString::fromLatin1(c.typed) : QStringLiteral("Stored"))
            << c.name;
        // Deleting through a null guard does nothing when the window has already gone.
        delete guard.data();
    }
    // Unchanged: no question.
    frmContact* w = open(stored(QStringLiteral("Quiet")));
    QPointer<frmContact> guard(w);
    TestMessageBoxes().clear();
    w->CancelButton()->click();
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ContactWindowTest, TheCloseQuestionNamesTheNameAsTyped) {
    const struct {
        const char* what;
        const char* storedName; // nullptr: a new contact
        const char* typed;      // replaces the name box's text, key by key
        const char* question;
    } cases[] = {
        {"new and named", nullptr, "Unsaved Listener",
         "Do you want to save the changes you made to the Contact 'Unsaved Listener'?"},
        {"stored and renamed", "Stored Listener", "Renamed Listener",
         "Do you want to save the changes you made to the Contact 'Renamed Listener'?"},
        {"name cleared", "Stored Listener", "",
         "Do you want to save the changes you made to this Contact?"},
    };
    for (const auto& c : cases) {
        frmContact* w = open(c.storedName ? stored(QString::fromLatin1(c.storedName))
                                          : directory().CreateContact());
        QPointer<frmContact> guard(w);
        // The window must be active for the key clicks below to reach the name box.
        ASSERT_TRUE(ShowActive(*w)) << c.what;
        QLineEdit* name = field(w, "txtName");
        name->setFocus();
        name->selectAll();
        // Delete empties the selected text, then each character is typed as a key press, so the
        // window sees the name change as a user's typing would.
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, QString::fromLatin1(c.typed));
        TestMessageBoxes().clear();
        TestMessageBoxes().queue(MsgResult::Cancel);
        QTest::keyClick(name, Qt::Key_Escape);
        EXPECT_EQ(boxes(), QStringList{QString::fromLatin1(c.question)}) << c.what;
        // Cancel keeps the window and what was typed in it.
        ASSERT_FALSE(guard.isNull()) << c.what;
        EXPECT_EQ(field(w, "txtName")->text(), QString::fromLatin1(c.typed)) << c.what;
        // A No is queued before deleting the window, so any close question that follows is
        // answered without saving.
        TestMessageBoxes().queue(MsgResult::No);
        delete guard.data();
    }
}

TEST_F(ContactWindowTest, AFailingSaveOnYesKeepsTheWindow) {
    // The user may save personal contacts only, so saving the shared contact is refused.
    const auto limited = user(QStringLiteral("limited"), DirectoryRights::SavePersonalContacts);
    const auto contact = stored(QStringLiteral("Shared"));
    loginAs(limited);
    frmContact* w = open(contact);
    QPointer<frmContact> guard(w);
    field(w, "txtName")->setText(QStringLiteral("Changed"));
    TestMessageBoxes().clear();
    TestMessageBoxes().queue(MsgResult::Yes);
    w->close();
    // The question comes first, then the refusal after Yes, and the window stays open with the
    // stored name unchanged.
    EXPECT_EQ(boxes(),
              (QStringList{CloseQuestion(QStringLiteral("Changed")), NoContactsRightText()}));
    EXPECT_FALSE(guard.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedName(contact->Reference()), QStringLiteral("Shared"));
}

TEST_F(ContactWindowTest, OkClosesOnlyAfterASave) {
    frmContact* w = open(directory().CreateContact());
    QPointer<frmContact> guard(w);
    // Without a name the check fails and OK leaves the window open.
    w->OkButton()->click(); // no name
    EXPECT_FALSE(guard.isNull());
    field(w, "txtName")->setText(QStringLiteral("Saved by OK"));
    TestMessageBoxes().clear();
    w->OkButton()->click();
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }));
    // A stored save clears the edits, so the close that follows asks nothing.
    EXPECT_TRUE(boxes().isEmpty()); // no close question after the save
    QStringList names;
    for (const auto& c : directory().ListContacts(-1)) {
        names << c->Name();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Saved by OK"))) << names.join(u',').toStdString();
}

TEST_F(ContactWindowTest, NewAsksFirstWhenThereAreUnsavedEdits) {
    struct Case {
        const char* name;
        MsgResult answer;
        bool saveFails;
        bool replaced;
        bool saved;
    };
    // A blank name makes the Yes save fail its check, which shows a second box and keeps the
    // contact; a replaced window shows a new contact with reference 0 and an empty name.
    const Case cases[] = {
        {"Yes saves, then a new contact", MsgResult::Yes, false, true, true},
        {"Yes with a failing save keeps the contact", MsgResult::Yes, true, false, false},
        {"No replaces it", MsgResult::No, false, true, false},
        {"Cancel keeps it", MsgResult::Cancel, false, false, false},
    };
    for (const Case& c : cases) {
        const auto contact = stored(QStringLiteral("Before"));
        frmContact* w = open(contact);
        field(w, "txtName")->setText(c.saveFails ? QString() : QStringLiteral("Typed"));
        // Tab 5 is shown so the New command also meets the prize list of the contact being
        // replaced.
        w->ContactControl()->SetCurrentTab(5); // prizes of the shown contact
        TestMessageBoxes().clear();
        TestMessageBoxes().queue(c.answer);
        w->ToolbarButton(QStringLiteral("new"))->trigger();
        EXPECT_EQ(boxes().size(), c.saveFails ? 2 : 1) << c.name;
        EXPECT_EQ(w->Contact()->Reference() == 0, c.replaced) << c.name;
        EXPECT_EQ(w->ContactControl()->ContactChanged(), !c.replaced) << c.name;
        EXPECT_EQ(storedName(contact->Reference()),
                  c.saved ? QStringLiteral("Typed") : QStringLiteral("Before"))
            << c.name;
        if (c.replaced) {
            EXPECT_EQ(field(w, "txtName")->text(), QString()) << c.name;
        }
        delete w;
    }
    // Without edits there is no question.
    frmContact* w = open(stored(QStringLiteral("Quiet")));
    TestMessageBoxes().clear();
    w->ToolbarButton(QStringLiteral("new"))->trigger();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(w->Contact()->Reference(), 0);
}

TEST_F(ContactWindowTest, PrintAddressPutsTheLabelOnEveryLabelOfTheSheet) {
    ASSERT_TRUE(HasAddressLabelPrinter());
    auto contact = stored(QStringLiteral("Ann"));
    frmContact* w = open(contact);
    QAction* print = w->ToolbarButton(QStringLiteral("printaddress"));
    ASSERT_TRUE(print->isEnabled());
    auto* address = w->ContactControl()->findChild<QPlainTextEdit*>(QStringLiteral("txtAddress"));
    // An address of only spaces and line breaks counts as no address: one box, and no label.
    address->setPlainText(QStringLiteral("   \n  "));
    TestMessageBoxes().clear();
    print->trigger();
    EXPECT_EQ(boxes(), QStringList{NoAddressText()});
    EXPECT_TRUE(labels.empty());

    address->setPlainText(QStringLiteral("1 High St\nTown"));
    print->trigger();
    ASSERT_EQ(labels.size(), 1u);
    // The label joins the name, the company when there is one, and the address lines with CRLF;
    // all is true, for every label of the sheet.
    EXPECT_EQ(labels[0].text, QStringLiteral("Ann\r\n1 High St\r\nTown"));
    EXPECT_TRUE(labels[0].all);
    field(w, "txtCompany")->setText(QStringLiteral("Acme"));
    print->trigger();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1].text, QStringLiteral("Ann\r\nAcme\r\n1 High St\r\nTown"));
    // Printing reads the window's fields but stores nothing: the contact object is unmodified, the
    // stored address stays empty and the control still holds unsaved edits.
    EXPECT_FALSE(w->Contact()->Modified());
    EXPECT_TRUE(w->ContactControl()->ContactChanged());
    EXPECT_EQ(directory().GetContact(contact->Reference(), true, true)->Address(), QString());

    // Without the sheet nothing is printed, and the button says so by being off.
    const AddressLabelPrinter kept = SetAddressLabelPrinter(nullptr);
    frmContact* bare = open(stored(QStringLiteral("Bob")));
    EXPECT_FALSE(bare->ToolbarButton(QStringLiteral("printaddress"))->isEnabled());
    SetAddressLabelPrinter(kept);
}

TEST_F(ContactWindowTest, TheToolbarFollowsTheControlAndTheRights) {
    frmContact* w = open(stored(QStringLiteral("Ann")));
    const auto enabled = [w](const char* key) {
        return w->ToolbarButton(QString::fromLatin1(key))->isEnabled();
    };
    // A freshly opened window has no edits, so save starts disabled.
    EXPECT_FALSE(enabled("save"));
    for (const char* key : {"history", "print", "undo", "help"}) {
        EXPECT_FALSE(enabled(key)) << key;
    }
    for (const char* key : {"new", "cut", "paste", "copy", "delete"}) {
        EXPECT_TRUE(enabled(key)) << key;
    }
    field(w, "txtName")->setText(QStringLiteral("Ann B"));
    EXPECT_TRUE(enabled("save"));
    w->ToolbarButton(QStringLiteral("save"))->trigger();
    EXPECT_FALSE(w->ContactControl()->ContactChanged());
    EXPECT_FALSE(enabled("save"));
    // A non-empty history text turns the history button on, and an empty one turns it off again.
    Q_EMIT w->ContactControl()->HistoryChanged(QStringLiteral("seen"));
    EXPECT_TRUE(enabled("history"));
    Q_EMIT w->ContactControl()->HistoryChanged(QString());
    EXPECT_FALSE(enabled("history"));

    // A user with no rights may still copy, but new, cut and paste are off, as they are with
    // nobody logged in; logging back in as the administrator turns new on again.
    const auto reader = user(QStringLiteral("reader"), 0);
    loginAs(reader);
    for (const char* key : {"new", "cut", "paste"}) {
        EXPECT_FALSE(enabled(key)) << key;
    }
    EXPECT_TRUE(enabled("copy"));
    loginAs(admin);
    EXPECT_TRUE(enabled("new"));
    directory().Logout();
    for (const char* key : {"new", "cut", "paste"}) {
        EXPECT_FALSE(enabled(key)) << key;
    }
}

// Every command shows its own picture; at the window's opening size, and at its smallest, no
// button goes behind the extension button (the captions give way to the pictures first, each
// kept as its tool tip); given the room, the captions come back.
TEST_F(ContactWindowTest, EveryToolbarButtonShowsItsPictureOnTheToolbar) {
    frmContact* w = open(stored(QStringLiteral("Ann")));
    ImageList pictures;
    // The reference pictures are rendered afresh into a separate ImageList, one per key.
    FillToolbarImages(pictures);
    QList<QImage> shown;
    for (QAction* action : w->findChild<QToolBar*>(QStringLiteral("toolbarMain"))->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        const std::string key = action->objectName().toStdString();
        // Both images are converted to one format, because QImage equality also compares formats.
        const QImage picture = action->icon().pixmap(16, 16).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        // The drawing of its own command, not a blank, a stand-in or another command's.
        EXPECT_EQ(picture, pictures.ListImages(action->objectName())
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << key;
        // Two commands showing the same pixels would fail here, so each needs its own drawing.
        EXPECT_FALSE(shown.contains(picture)) << key << " looks like another command";
        shown.append(picture);
    }
    const QSize opening = w->size();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QToolBar* bar = w->findChild<QToolBar*>(QStringLiteral("toolbarMain"));
    // Three widths: the opening size and the minimum, where captions may give way to pictures, and
    // 1500 pixels, where every caption must sit beside its picture.
    for (const QSize size : {opening, w->minimumSize(), QSize(1500, opening.height())}) {
        SCOPED_TRACE(size.width());
        EXPECT_TRUE(ToolbarFit::EveryButtonShowsAt(
            *w, bar, size, w->ToolbarButton(QStringLiteral("printaddress")),
            QStringLiteral("Print Address Labels"),
            size.width() == 1500 ? ToolbarFit::Caption::Beside : ToolbarFit::Caption::Either));
    }
}

TEST_F(ContactWindowTest, EditCommandsActOnTheFocusedField) {
    frmContact* w = open(stored(QStringLiteral("Ann Smith")));
    w->activateWindow();
    QLineEdit* name = field(w, "txtName");
    name->setFocus();
    ASSERT_TRUE(WaitFor([&] { return name->hasFocus(); }));
    // Selects six characters from position 3, " Smith" of "Ann Smith", so delete leaves "Ann".
    name->setSelection(3, 6);
    w->ToolbarButton(QStringLiteral("delete"))->trigger();
    EXPECT_EQ(name->text(), QStringLiteral("Ann"));
    EXPECT_EQ(w->Contact()->Name(), QStringLiteral("Ann Smith")); // never the contact itself
    name->selectAll();
    // Cutting all of "Ann" puts it on the clipboard, which paste then brings back.
    w->ToolbarButton(QStringLiteral("cut"))->trigger();
    EXPECT_EQ(name->text(), QString());
    w->ToolbarButton(QStringLiteral("paste"))->trigger();
    EXPECT_EQ(name->text(), QStringLiteral("Ann"));
}

TEST_F(ContactWindowTest, TheMessagesTabListsByEmailAndByNumber) {
    // Only this message comes from the contact's mobile number; the second, from another number,
    // must not be listed.
    const qint32 sms = storedSms(QStringLiteral("+44 7700 900123"));
    storedSms(QStringLiteral("+44 7700 900999"));
    auto contact = directory().CreateContact();
    contact->SetName(QStringLiteral("Texter"));
    contact->SetMobileNumber(QStringLiteral("+44 7700 900123"));
    QString refusal;
    ASSERT_TRUE(directory().SaveContact(0, *contact, &refusal));
    frmContact* w = open(contact);
    EXPECT_FALSE(w->MessagesFrame()->isVisible());
    EXPECT_FALSE(w->PrizesFrame()->isVisible());
    // Tab 4 shows the messages frame and tab 5 the prizes frame; tab 0 hides both.
    w->ContactControl()->SetCurrentTab(4);
    EXPECT_TRUE(w->MessagesFrame()->isVisible());
    // A message line's key is "m" followed by the message's reference.
    EXPECT_EQ(lines(w->MessagesList()), QStringList{QStringLiteral("m%1").arg(sms)});
    w->ContactControl()->SetCurrentTab(5);
    EXPECT_FALSE(w->MessagesFrame()->isVisible());
    EXPECT_TRUE(w->PrizesFrame()->isVisible());
    w->ContactControl()->SetCurrentTab(0);
    EXPECT_FALSE(w->MessagesFrame()->isVisible());
    EXPECT_FALSE(w->PrizesFrame()->isVisible());

    // A new contact: the lists of the tab shown are read again at once, never left showing
    // the contact before; no prizes, and messages only for what is stored in the object.
    w->ContactControl()->SetCurrentTab(4);
    ASSERT_EQ(lines(w->MessagesList()).size(), 1);
    w->ToolbarButton(QStringLiteral("new"))->trigger();
    EXPECT_TRUE(w->MessagesFrame()->isVisible());
    EXPECT_TRUE(lines(w->MessagesList()).isEmpty());
    w->ContactControl()->SetCurrentTab(5);
    EXPECT_TRUE(lines(w->PrizesList()).isEmpty());
    w->ContactControl()->SetCurrentTab(4);
    EXPECT_TRUE(lines(w->MessagesList()).isEmpty());
}

TEST_F(ContactWindowTest, TheFrameAndListsLieOverTheTabPage) {
    frmContact* w = open(stored(QStringLiteral("Ann")));
    // 9000 by 8000 twips gives the frame room to be laid over the tab page.
    w->resize(TwipsToPixels(9000), TwipsToPixels(8000));
    w->ContactControl()->SetCurrentTab(4);
    uContact* control = w->ContactControl();
    const QRect page(control->mapTo(w, QPoint(0, 0)), control->size());
    EXPECT_TRUE(page.contains(w->MessagesFrame()->geometry()));
    EXPECT_EQ(w->MessagesFrame()->geometry(), w->PrizesFrame()->geometry());
    EXPECT_LT(w->OkButton()->x(), w->CancelButton()->x());
    EXPECT_LE(control->geometry().bottom(), w->OkButton()->y());
    ListView* list = w->MessagesList();
    const int subject = list->ColumnIndexOfKey(QStringLiteral("SUBJECT"));
    EXPECT_GT(list->ColumnWidthTwips(subject), 0);
    // The window keeps at least its designed size.
    w->resize(10, 10);
    // 6750 twips is the window's least width, kept however small the resize asked for.
    EXPECT_GE(w->width(), TwipsToPixels(6750));
}

TEST_F(ContactWindowTest, RunModallyTheCallerReadsTheNewReference) {
    // The contact chooser's new entry: the window runs modally and the caller reads the
    // Reference once it has closed.
    InstallWindowOpeners();
    // Without the fixture's shower the opener shows the window in its own way, modally for this
    // test.
    program().Windows().SetShower(nullptr);
    auto contact = directory().CreateContact();
    // Queued, the call runs only once the event loop turns inside the modal window: it names the
    // visible contact window and presses OK.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* w = qobject_cast<frmContact*>(top); w != nullptr && w->isVisible()) {
                    field(w, "txtName")->setText(QStringLiteral("Chosen New"));
                    w->OkButton()->click();
                }
            }
        },
        Qt::QueuedConnection);
    // Returns only after the window has closed, by which time the contact carries the reference
    // the save gave it.
    const QPointer<QWidget> left = OpenContactThroughHook(contact, 1);
    EXPECT_GT(contact->Reference(), 0);
    EXPECT_EQ(storedName(contact->Reference()), QStringLiteral("Chosen New"));
    EXPECT_TRUE(WaitFor([&] { return left.isNull(); }));
    SetOpenContactHook(nullptr);
}

TEST_F(ContactWindowTest, EachTabDraws) {
    storedSms(QStringLiteral("+44 7700 900123"));
    auto contact = directory().CreateContact();
    contact->SetName(QStringLiteral("Cat Listener"));
    contact->SetCompany(QStringLiteral("Acme Ltd"));
    contact->SetAddress(QStringLiteral("1 High Street\r\nTown"));
    contact->SetMobileNumber(QStringLiteral("+44 7700 900123"));
    contact->SetEmail1(QStringLiteral("cat@x.example"));
    contact->SetNotes(QStringLiteral("Rings on Fridays."));
    QString refusal;
    ASSERT_TRUE(directory().SaveContact(0, *contact, &refusal));
    auto prize = db().NewPrize();
    prize->SetTitle(QStringLiteral("Concert tickets"));
    prize->SetNumberSupplied(2);
    bool ok = false;
    db().StorePrize(*prize, ok);
    auto winner = db().NewPrizeWinner(*prize);
    winner->SetWinnerReference(contact->Reference());
    db().StorePrizeWinner(*winner, ok);
    frmContact* w = open(directory().GetContact(contact->Reference(), true, true));
    // When ORLIX_SCREENSHOTS names a folder, each tab's image is saved there as contact-<tab
    // text>.png, lower-cased and without its accelerator ampersand.
    const QString shots = qEnvironmentVariable("ORLIX_SCREENSHOTS");
    QTabWidget* tabs = w->ContactControl()->tabContact();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        const QImage image = w->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!shots.isEmpty()) {
            const QString name = tabs->tabText(i).toLower().remove(QLatin1Char('&'));
            EXPECT_TRUE(
                image.save(shots + QStringLiteral("/contact-") + name + QStringLiteral(".png")));
        }
    }
    w->ContactControl()->SetCurrentTab(4);
    // Each tab then lists exactly the one message and the one prize win made above.
    EXPECT_EQ(w->MessagesList()->topLevelItemCount(), 1);
    w->ContactControl()->SetCurrentTab(5);
    EXPECT_EQ(w->PrizesList()->topLevelItemCount(), 1);
}

class HistoryLinesTest : public ContactWindowTest {
protected:
    void SetUp() override {
        ContactWindowTest::SetUp();
        WindowRegistry& windows = program().Windows();
        // Opening a history line creates these recording windows, so the test reads what was
        // opened from the shared list.
        windows.Register(WindowKind::Prize, [](QWidget*) { return new RecordingPrizeWindow; });
        windows.Register(WindowKind::PrizeWinner,
                         [](QWidget*) { return new RecordingWinnerWindow; });
        windows.Register(WindowKind::Email, [](QWidget*) { return new RecordingMessageWindow; });
        windows.Register(WindowKind::Sms, [](QWidget*) { return new RecordingMessageWindow; });
    }
    static void line(QTreeWidget* list, const QString& key) {
        // The key is both the line's text and its user role data, as lines() reads it.
        auto* item = new QTreeWidgetItem(list, {key});
        item->setData(0, Qt::UserRole, key);
    }
    static void press(QTreeWidget* list, Qt::MouseButton button, const QPoint& at) {
        // A press and release on the viewport, the way a click reaches the list.
        QTest::mousePress(list->viewport(), button, {}, at);
        QTest::mouseRelease(list->viewport(), button, {}, at);
    }
    static void doubleClick(QTreeWidget* list, const QPoint& at) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(HistoryLinesTest, ADoubleClickOpensTheLineUnderTheSelection) {
    // Twelve prizes, each with one winner, and five messages below, so keys such as W12, p7 and m5
    // refer to stored records.
    for (int i = 0; i < 12; ++i) {
        auto prize = db().NewPrize();
        prize->SetTitle(QStringLiteral("Prize %1").arg(i));
        prize->SetNumberSupplied(20);
        bool ok = false;
        db().StorePrize(*prize, ok);
        ASSERT_TRUE(ok);
        auto winner = db().NewPrizeWinner(*prize);
        db().StorePrizeWinner(*winner, ok);
        ASSERT_TRUE(ok);
    }
    for (int i = 0; i < 5; ++i) {
        storedSms(QStringLiteral("0770090012%1").arg(i));
    }
    frmContact* w = open(stored(QStringLiteral("Ann")));
    w->resize(TwipsToPixels(9000), TwipsToPixels(8000));
    w->ContactControl()->SetCurrentTab(5);
    ListView* prizes = w->PrizesList();
    line(prizes, QStringLiteral("W12"));
    line(prizes, QStringLiteral("p7"));
    line(prizes, QStringLiteral("x3"));
    ASSERT_TRUE(WaitFor([&] { return prizes->viewport()->isVisible(); }));
    const auto at = [prizes](int row) {
        return prizes->visualItemRect(prizes->topLevelItem(row)).center();
    };
    // A right-button press also makes the line under it current.
    press(prizes, Qt::RightButton, at(0));
    EXPECT_EQ(prizes->currentItem(), prizes->topLevelItem(0));
    doubleClick(prizes, at(0));
    press(prizes, Qt::LeftButton, at(1));
    doubleClick(prizes, at(1));
    press(prizes, Qt::LeftButton, at(2));
    // Lines whose key begins with an unknown letter, like x3, open nothing.
    doubleClick(prizes, at(2)); // an unknown letter opens nothing
    const QPoint below(at(2).x(), prizes->viewport()->height() - 2);
    // Below the last line a press clears the selection, and the double-click there opens nothing.
    press(prizes, Qt::LeftButton, below);
    EXPECT_TRUE(prizes->selectedItems().isEmpty());
    doubleClick(prizes, below);
    // Only the winner line W12 and the prize line p7 opened, in that order.
    EXPECT_EQ(opened().items,
              (std::vector<QString>{QStringLiteral("winner 12"), QStringLiteral("prize 7")}));

    w->ContactControl()->SetCurrentTab(4);
    ListView* messages = w->MessagesList();
    line(messages, QStringLiteral("m5"));
    line(messages, QStringLiteral("m999")); // gone from the database: nothing opens
    ASSERT_TRUE(WaitFor([&] { return messages->viewport()->isVisible(); }));
    const QPoint first = messages->visualItemRect(messages->topLevelItem(0)).center();
    const QPoint second = messages->visualItemRect(messages->topLevelItem(1)).center();
    press(messages, Qt::LeftButton, first);
    doubleClick(messages, first);
    press(messages, Qt::LeftButton, second);
    doubleClick(messages, second);
    EXPECT_EQ(opened().items.back(), QStringLiteral("message 5"));
    // The two prize-tab entries and message 5: the line for a message not in the database added
    // nothing.
    EXPECT_EQ(opened().items.size(), 3u);
}

} // namespace

// Two studio computers on one directory file. A's window is open on Kate Listener when B saves
// a new company for her, or removes her; then A types an e-mail address and presses OK.
TEST_F(ContactWindowTest, ASaveOverAnotherComputersChangeOrRemovalAsksFirst) {
    // How both questions name the contact, as the texts of SaveQuestions begin.
    const QString item = QStringLiteral("The Contact 'Kate Listener'");
    struct Case {
        const char* name;
        bool removed;
        MsgResult answer;
        bool closed;
        const char* storedCompany; // of Kate's row afterwards; nullptr: no row of hers
        const char* storedEmail;
        const char* shownCompany; // in A's window when it stays open
        const char* shownEmail;
    };
    // Yes closes the window in both situations; after a removal it stores a new row with a new
    // reference. No after a change shows B's version, and Cancel keeps A's edits over B's row; No
    // after a removal stores nothing.
    const Case cases[] = {
        {"changed, Yes stores A's version", false, MsgResult::Yes, true, "Acme", "kate@example.org",
         nullptr, nullptr},
        {"changed, No shows B's version", false, MsgResult::No, false, "Acme One", "", "Acme One",
         ""},
        {"changed, Cancel keeps B's row and A's edits", false, MsgResult::Cancel, false, "Acme One",
         "", "Acme", "kate@example.org"},
        {"removed, Yes stores A's version anew", true, MsgResult::Yes, true, "Acme",
         "kate@example.org", nullptr, nullptr},
        {"removed, No stores nothing and keeps A's edits", true, MsgResult::No, false, nullptr,
         nullptr, "Acme", "kate@example.org"},
    };
    // A second directory object on the same default file, logged in as the administrator, plays
    // computer B.
    KVDirectory b;
    bool failed = true;
    b.OpenDefault(false, failed);
    ASSERT_FALSE(failed);
    bool ok = false;
    b.LoginContact(b.GetContactByLoginName(QStringLiteral("ann")), 1, AppInfo::ProductName(), ok);
    ASSERT_TRUE(ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto kate = directory().CreateContact();
        kate->SetName(QStringLiteral("Kate Listener"));
        kate->SetCompany(QStringLiteral("Acme"));
        QString refusal;
        ASSERT_TRUE(directory().SaveContact(0, *kate, &refusal)) << refusal.toStdString();
        const qint32 reference = kate->Reference();
        frmContact* w = open(directory().GetContact(reference, true, true));
        QPointer<frmContact> guard(w);

        // B changes or removes the row after A's window read it, so A's save finds a different
        // change counter or no row.
        if (c.removed) {
            ASSERT_TRUE(b.RemoveContact(reference, &refusal)) << refusal.toStdString();
        } else {
            auto theirs = b.GetContact(reference, true, true);
            theirs->SetCompany(QStringLiteral("Acme One"));
            ASSERT_TRUE(b.SaveContact(reference, *theirs, &refusal)) << refusal.toStdString();
        }

        // A's edit is typed only now, on top of the company A's window read before B's change.
        QTest::keyClicks(field(w, "txtEmail1"), QStringLiteral("kate@example.org"));
        TestMessageBoxes().clear();
        TestMessageBoxes().queue(c.answer);
        w->OkButton()->click();
        EXPECT_EQ(boxes(), QStringList{c.removed ? SaveQuestions::DeletedElsewhere(
                                                       item, QStringLiteral("Contact"))
                                                 : SaveQuestions::ChangedElsewhere(item)});
        ASSERT_EQ(TestMessageBoxes().shown().size(), 1u);
        const MessageBoxRequest& box = TestMessageBoxes().shown().front();
        EXPECT_EQ(box.buttons, c.removed ? MsgButtons::YesNo : MsgButtons::YesNoCancel);
        // Index 1 is No for the removal question and 2 is Cancel for the change question.
        EXPECT_EQ(box.defaultButton, c.removed ? 1 : 2) << "No, and Cancel, are the defaults";
        // Waits up to 2000 milliseconds for the window to be deleted, which only a stored save
        // brings.
        EXPECT_EQ(WaitFor([&] { return guard.isNull(); }, 2000), c.closed);

        const auto found = directory().FindContacts(QStringLiteral("[Name]='Kate Listener'"), 0, 0);
        if (c.storedCompany == nullptr) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1);
            const auto row = directory().GetContact(found.front()->Reference(), true, true);
            EXPECT_EQ(row->Company(), QString::fromUtf8(c.storedCompany));
            EXPECT_EQ(row->Email1(), QString::fromUtf8(c.storedEmail));
            // A contact stored anew after its removal gets a new reference.
            EXPECT_EQ(row->Reference() != reference, c.removed);
            // The row is removed through B so the next case starts with no contact of this name.
            ASSERT_TRUE(b.RemoveContact(row->Reference(), &refusal)) << refusal.toStdString();
        }
        if (!c.closed) {
            ASSERT_FALSE(guard.isNull());
            // B's version when No was answered; otherwise A's edits still in the boxes.
            EXPECT_EQ(field(w, "txtCompany")->text(), QString::fromUtf8(c.shownCompany));
            EXPECT_EQ(field(w, "txtEmail1")->text(), QString::fromUtf8(c.shownEmail));
            delete w;
        }
    }
}

// A second connection holds the directory's write lock past the wait: the box gives the
// directory's reason, and the window stays open with what was typed.
TEST_F(ContactWindowTest, ASaveTheLockStopsIsToldAndKeepsTheEdits) {
    frmContact* w = open(stored(QStringLiteral("Kate Listener")));
    QTest::keyClicks(field(w, "txtEmail1"), QStringLiteral("kate@example.org"));
    {
        // A second SQLite connection on the directory's file; BEGIN IMMEDIATE takes the write
        // lock, so the window's save waits and then fails.
        QSqlDatabase holder =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(directory().FilePath());
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
        TestMessageBoxes().clear();
        w->OkButton()->click();
        // Rolling back releases the lock once the save has returned.
        QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
    }
    // Called only after the block, when the connection and its query have gone out of scope, since
    // Qt warns when a connection still in use is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The Contact 'Kate Listener' could not be "
                                                  "saved.\n\nThe directory could not be changed "
                                                  "just now.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(field(w, "txtEmail1")->text(), QStringLiteral("kate@example.org"));
    // The stored contact still has no e-mail address, while the window keeps the typed one.
    EXPECT_EQ(directory().GetContact(w->Contact()->Reference(), true, true)->Email1(), QString());
}
