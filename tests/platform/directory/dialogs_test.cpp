/*
 * Tests the directory's login, settings and user dialogs without a person at the keyboard. The
 * fixture's scripted dialog queue hands each modal dialog the directory opens to the next queued
 * lambda. That lambda fills line edits by object name, ticks boxes and clicks buttons, while
 * scripted message boxes record every text and answer with queued results. A test queues its
 * scripts first, then calls Login or ShowSettings, and afterwards checks the dialogs shown, the
 * box texts and the stored users. Scripts run while their dialog is open, so they can assert state
 * in between or change the directory through a second KVDirectory and watch the open dialog react.
 */
#include "directoryfixture.h"

#include "platform/directory/directorylogindialog.h"
#include "platform/directory/directorysettingsdialog.h"
#include "platform/directory/directoryuserdialog.h"
#include "platform/ui/savequestions.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessageboxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

namespace {
// Sets a QLineEdit found by object name; a failed ASSERT returns only from this helper, and the
// field name is streamed into its message.
void type(QDialog& d, const char* field, const QString& text) {
    auto* edit = d.findChild<QLineEdit*>(QLatin1String(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(text);
}

// The button's slots run before click returns, so any validation box or nested dialog it opens has
// been handled by then.
void click(QDialog& d, const char* button) {
    auto* b = d.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

void tick(QDialog& d, const char* box, bool on) {
    auto* c = d.findChild<QCheckBox*>(QLatin1String(box));
    ASSERT_NE(c, nullptr) << box;
    c->setChecked(on);
}

class DialogsTest : public DirectoryFixture {
protected:
    // Each dialog the directory shows goes to the next script in turn.
    static void script(std::vector<ScriptedDialogs::Action> steps) {
        for (ScriptedDialogs::Action& step : steps) {
            TestDialogs().queue(std::move(step));
        }
    }
    // The names of the dialogs shown so far.
    static QStringList shown() {
        QStringList names;
        for (const auto& s : TestDialogs().shown()) {
            names << s.objectName;
        }
        return names;
    }
    // Texts of every message box recorded so far, in order, which lets a test check both the
    // wording and the count of refusals.
    QStringList boxTexts() {
        QStringList texts;
        for (const auto& r : TestMessageBoxes().shown()) {
            texts << r.text;
        }
        return texts;
    }
};

TEST_F(DialogsTest, FirstStartCreatesTheFirstUserWhoGetsEveryRight) {
    int logins = 0;
    // Counts ContactLogin emissions so the test can prove that exactly one login was signalled.
    QObject::connect(directory.get(), &KVDirectory::ContactLogin, [&] { ++logins; });
    script({[&](QDialog& d) {
        auto& login = dynamic_cast<DirectoryLoginDialog&>(d);
        EXPECT_TRUE(login.IsFirstUser());
        EXPECT_NE(d.findChild<QObject*>(QStringLiteral("lblPasswordNote")), nullptr);
        type(d, "txtName", QStringLiteral("Station Manager"));
        type(d, "txtLoginName", QStringLiteral("boss"));
        type(d, "txtPassword", QStringLiteral("one"));
        // Mismatched on purpose, so the first OK must be refused.
        type(d, "txtConfirm", QStringLiteral("two"));
        click(d, "cmdOK");
        // result() stays Rejected until the dialog is accepted, so this shows the mismatch kept it
        // open.
        EXPECT_EQ(d.result(), QDialog::Rejected); // still open
        EXPECT_EQ(directory->UserCount(), 0);
        // An empty password is allowed.
        click(d, "cmdOK");
    }});
    bool cancelled = true;
    // cancelled starts true so the check below proves that Login wrote false into it.
    directory->Login(32, QStringLiteral("Kestova Orlix v1"), nullptr, false, 0, cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(logins, 1);
    ASSERT_TRUE(directory->CurrentUser());
    EXPECT_EQ(directory->CurrentUser()->LoginName(), QStringLiteral("boss"));
    // The first user receives every directory right bit, not only those needed to manage users.
    EXPECT_EQ(directory->CurrentUser()->DirectoryRights().Bits(), quint32(DirectoryRights::All));
    // The second OK succeeds without retyping and leaves no password, so the refused mismatch
    // emptied both password fields.
    EXPECT_FALSE(directory->CurrentUser()->HasPassword());
    EXPECT_EQ(boxTexts(),
              (QStringList{"The two passwords are not the same - please enter them again"}));
}

TEST_F(DialogsTest, LoginDialogRefusesAWrongPasswordAndStaysOpen) {
    // A known user with password "right" must exist, and logging out makes the next Login show the
    // ordinary login dialog.
    addUser(QStringLiteral("pres"), 0, 0, QStringLiteral("right"));
    directory->Logout();
    script({[&](QDialog& d) {
        EXPECT_FALSE(dynamic_cast<DirectoryLoginDialog&>(d).IsFirstUser());
        // The login name arrives prefilled with this value rather than empty.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtLoginName"))->text(),
                  QStringLiteral("studio-os-user"));
        type(d, "txtLoginName", QStringLiteral("pres"));
        type(d, "txtPassword", QStringLiteral("wrong"));
        click(d, "cmdOK");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(directory->LoggedIn());
        // After a refusal only the password is cleared; the login name typed before is kept.
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text().isEmpty());
        type(d, "txtPassword", QStringLiteral("right"));
        click(d, "cmdOK");
    }});
    bool cancelled = true;
    directory->Login(32, QStringLiteral("Kestova Orlix v1"), nullptr, false, 0, cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(directory->CurrentUser()->LoginName(), QStringLiteral("pres"));
    // Only the wrong attempt produced a box; the successful one showed none.
    EXPECT_EQ(boxTexts(), (QStringList{"The login name or the password is not correct"}));

    directory->Logout();
    // Cancel on the login dialog sets cancelled and leaves nobody logged in.
    script({[&](QDialog& d) { click(d, "cmdCancel"); }});
    directory->Login(32, QStringLiteral("Kestova Orlix v1"), nullptr, false, 0, cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(directory->LoggedIn());
}

TEST_F(DialogsTest, SettingsNeedTheRightToChangeThem) {
    // This user has SaveUsers but not ChangeDirectorySettings, which is what ShowSettings checks.
    auto clerk = addUser(QStringLiteral("clerk"), DirectoryRights::SaveUsers, 0);
    loginAs(clerk);
    // No script is queued, because the refusal must come before any dialog opens.
    script({});
    directory->ShowSettings();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(boxTexts(), (QStringList{"You have not been given the correct security permissions "
                                       "to change the Directory Settings"}));
}

TEST_F(DialogsTest, SettingsAddEditResetAndRemoveUsers) {
    ensureAdmin();
    loginAs(admin);
    qint32 added = 0;
    script({
        [&](QDialog& d) { // the settings dialog drives the rest
            auto& settings = dynamic_cast<DirectorySettingsDialog&>(d);
            auto* list = d.findChild<QListWidget*>(QStringLiteral("lstUsers"));
            // Only the logged-in admin exists before the add.
            ASSERT_EQ(list->count(), 1);
            click(d, "cmdAdd");
            ASSERT_EQ(list->count(), 2);
            // The new user's reference is looked up by login, because the add dialog does not
            // report it.
            added = directory->GetContactByLoginName(QStringLiteral("pres"))->Reference();
            ASSERT_TRUE(settings.SelectUser(added));
            QString refusal;
            EXPECT_TRUE(
                directory->Authenticate(QStringLiteral("pres"), QStringLiteral("pw"), &refusal));
            click(d, "cmdEdit");
            const auto saved = directory->GetContact(added, true, true);
            EXPECT_EQ(saved->Name(), QStringLiteral("Presenter Two"));
            // Ticks from the add dialog survived the edit and CreateScripts was added; SaveUsers
            // was never ticked.
            EXPECT_TRUE(saved->UserRights().CanCreateScripts());
            EXPECT_TRUE(saved->UserRights().CanSaveMessages());
            EXPECT_TRUE(saved->DirectoryRights().CanSaveContacts());
            EXPECT_FALSE(saved->DirectoryRights().CanSaveUsers());
            // The old password stops working once the reset has been stored.
            click(d, "cmdPassword");
            EXPECT_TRUE(
                directory->Authenticate(QStringLiteral("pres"), QStringLiteral("new"), &refusal));
            EXPECT_FALSE(
                directory->Authenticate(QStringLiteral("pres"), QStringLiteral("pw"), &refusal));
            ASSERT_TRUE(settings.SelectUser(admin->Reference()));
            // Removing the logged-in user shows a refusal and asks nothing, so no answer is
            // queued.
            click(d, "cmdRemove"); // the logged-in user cannot be removed
            ASSERT_TRUE(settings.SelectUser(added));
            // No leaves the user in place, so the list keeps two rows.
            TestMessageBoxes().queue(MsgResult::No);
            click(d, "cmdRemove");
            EXPECT_EQ(list->count(), 2);
            TestMessageBoxes().queue(MsgResult::Yes);
            click(d, "cmdRemove");
            EXPECT_EQ(list->count(), 1);
            click(d, "cmdClose");
        },
        [&](QDialog& d) { // add
            type(d, "txtName", QStringLiteral("Presenter"));
            type(d, "txtLoginName", QStringLiteral("pres"));
            type(d, "txtPassword", QStringLiteral("pw"));
            type(d, "txtConfirm", QStringLiteral("pw"));
            tick(d, "chkSaveContacts", true);
            tick(d, "chkSaveMessages", true);
            click(d, "cmdOK");
        },
        [&](QDialog& d) { // edit
            // Edit mode has no password field; passwords change only through cmdPassword.
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtPassword")), nullptr);
            EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("chkSaveContacts"))->isChecked());
            type(d, "txtName", QStringLiteral("Presenter Two"));
            tick(d, "chkCreateScripts", true);
            click(d, "cmdOK");
        },
        [&](QDialog& d) { // reset password
            type(d, "txtPassword", QStringLiteral("new"));
            type(d, "txtConfirm", QStringLiteral("new"));
            click(d, "cmdOK");
        },
    });
    directory->ShowSettings();
    // Settings plus three user dialogs; the refusal and both remove questions are message boxes,
    // not dialogs.
    EXPECT_EQ(shown(), (QStringList{"frmDirectorySettings", "frmDirectoryUser", "frmDirectoryUser",
                                    "frmDirectoryUser"}));
    // The question appears twice because Remove was asked once with No and once with Yes.
    EXPECT_EQ(boxTexts(), (QStringList{"The password of 'Presenter Two' has been changed",
                                       "You cannot remove the user who is logged in",
                                       "Remove the user 'Presenter Two' from the directory?",
                                       "Remove the user 'Presenter Two' from the directory?"}));
    EXPECT_EQ(directory->GetContact(added, true, true), nullptr);
}

TEST_F(DialogsTest, SettingsTellTheRefusalOfAUserWithoutTheRightToSaveUsers) {
    // This user may open the settings but lacks SaveUsers, so only the final save is refused.
    auto manager = addUser(QStringLiteral("manager"), DirectoryRights::ChangeDirectorySettings, 0);
    loginAs(manager);
    script({
        [&](QDialog& d) { click(d, "cmdAdd"); },
        [&](QDialog& d) {
            type(d, "txtName", QStringLiteral("Someone"));
            type(d, "txtLoginName", QStringLiteral("someone"));
            // No password is typed, which is allowed, so the refusal below comes only from the
            // missing right.
            click(d, "cmdOK");
        },
    });
    directory->ShowSettings();
    EXPECT_EQ(boxTexts(),
              (QStringList{"You do not have the nescessary Security Permissions to save "
                           "Users into the Directory"}));
    // The refused add stored nothing.
    EXPECT_EQ(directory->GetContactByLoginName(QStringLiteral("someone")), nullptr);
}

TEST_F(DialogsTest, UserDialogChecksItsFields) {
    // Built directly, with no directory behind it, to test only its own field checks.
    DirectoryUserDialog d(DirectoryUserDialog::Mode::NewUser, nullptr);
    // Each OK is refused with one box naming the first missing field: name, then login name, then
    // confirmation.
    click(d, "cmdOK");
    type(d, "txtName", QStringLiteral("A"));
    click(d, "cmdOK");
    type(d, "txtLoginName", QStringLiteral("a"));
    type(d, "txtPassword", QStringLiteral("x"));
    // Confirm is still empty, so "x" against "" is a mismatch.
    click(d, "cmdOK");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    type(d, "txtPassword", QStringLiteral("x"));
    type(d, "txtConfirm", QStringLiteral("x"));
    click(d, "cmdOK");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(boxTexts(),
              (QStringList{"Please enter the user's name", "Please enter a login name",
                           "The two passwords are not the same - please enter them again"}));
}
} // namespace

namespace {
// Two studio computers at their first start: the second one's dialog turns into a login.
TEST_F(DialogsTest, FirstUserMadeElsewhereMeanwhileTurnsTheDialogIntoALogin) {
    script({[&](QDialog& d) {
        ASSERT_TRUE(dynamic_cast<DirectoryLoginDialog&>(d).IsFirstUser());
        // A second directory on the default file stands for the other computer, which creates the
        // first user while this dialog is open.
        KVDirectory other;
        bool failed = true;
        other.OpenDefault(false, failed);
        QString refusal;
        ASSERT_TRUE(
            other.CreateFirstUser(QStringLiteral("Other"), QStringLiteral("other"), {}, &refusal));
        type(d, "txtName", QStringLiteral("Me"));
        type(d, "txtLoginName", QStringLiteral("me"));
        // On OK the dialog sees that users now exist, switches to login mode and stays open
        // instead of creating "me".
        click(d, "cmdOK");
        EXPECT_FALSE(dynamic_cast<DirectoryLoginDialog&>(d).IsFirstUser());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // "other" was created with an empty password, so an empty password field logs in.
        type(d, "txtLoginName", QStringLiteral("other"));
        click(d, "cmdOK");
    }});
    bool cancelled = true;
    directory->Login(32, QStringLiteral("Kestova Orlix v1"), nullptr, false, 0, cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(directory->CurrentUser()->LoginName(), QStringLiteral("other"));
    // Only the user made elsewhere exists; "me" was never stored.
    EXPECT_EQ(directory->UserCount(), 1);
    EXPECT_EQ(boxTexts(), (QStringList{"The directory already has users: please log in"}));
}
} // namespace

namespace {
// Two studio computers on one directory file. A's user editor is open on "User pres" when B
// renames the user, or removes it; then A types a new name and presses OK. A save that does not
// store shows the editor again: with A's edits, or with B's version when A chose to see it.
TEST_F(DialogsTest, AUserSavedOverAnotherComputersChangeOrRemovalAsksFirst) {
    const QString item = QStringLiteral("The User 'Presenter A'");
    // Expected questions are built by SaveQuestions itself, so the test follows their wording.
    const QString changed = SaveQuestions::ChangedElsewhere(item);
    const QString deleted = SaveQuestions::DeletedElsewhere(item, QStringLiteral("Contact"));
    struct Case {
        const char* name;
        bool removes;
        bool changesAgain; // B renames once more while A's first question is open
        std::vector<MsgResult> answers;
        QStringList asked;
        const char* storedName; // of the user with login "pres" afterwards; nullptr: none
        const char* shownAgain; // in the editor shown again; nullptr: not shown again
    };
    // Each case traces one outcome; for example "changed, Cancel" leaves B's "Presenter B" stored
    // and shows the editor again holding A's "Presenter A".
    const Case cases[] = {
        {"changed, Yes stores A's version",
         false,
         false,
         {MsgResult::Yes},
         {changed},
         "Presenter A",
         nullptr},
        {"changed, No shows B's version",
         false,
         false,
         {MsgResult::No},
         {changed},
         "Presenter B",
         "Presenter B"},
        {"changed, Cancel keeps B's row and A's edits",
         false,
         false,
         {MsgResult::Cancel},
         {changed},
         "Presenter B",
         "Presenter A"},
        {"changed again while asked, Yes asks again",
         false,
         true,
         {MsgResult::Yes, MsgResult::Yes},
         {changed, changed},
         "Presenter A",
         nullptr},
        {"removed, Yes stores A's version anew",
         true,
         false,
         {MsgResult::Yes},
         {deleted},
         "Presenter A",
         nullptr},
        {"removed, No stores nothing and keeps A's edits",
         true,
         false,
         {MsgResult::No},
         {deleted},
         nullptr,
         "Presenter A"},
    };
    directory->SetChangeWatch(0, 0);
    ensureAdmin();
    loginAs(admin);
    // B plays the other computer: a separate directory object on the same file, logged in as
    // admin.
    KVDirectory b;
    b.SetChangeWatch(0, 0);
    bool failed = true;
    b.Open(directory->FilePath(), false, failed);
    ASSERT_FALSE(failed);
    bool ok = false;
    b.LoginContact(b.GetContactByLoginName(QStringLiteral("admin")), 1,
                   QStringLiteral("Kestova Orlix v1"), ok);
    ASSERT_TRUE(ok);
    // Loads B's current copy before renaming, so each rename saves over B's latest state; a failed
    // ASSERT leaves only the lambda.
    const auto renameElsewhere = [&b](qint32 reference, const QString& name) {
        auto theirs = b.GetContact(reference, true, true);
        ASSERT_NE(theirs, nullptr);
        theirs->SetName(name);
        QString refusal;
        ASSERT_TRUE(b.SaveContact(reference, *theirs, &refusal)) << refusal.toStdString();
    };
    // The editor of each case: the first one edits, any shown again is looked at and closed
    // unsaved.
    const Case* current = nullptr;
    qint32 reference = 0;
    int editors = 0;
    QString shownAgain;
    // Answers every DirectoryUserDialog, not just the next one, so an editor shown again after a
    // failed save is handled too.
    TestDialogs().answerEvery<DirectoryUserDialog>([&](DirectoryUserDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
        ASSERT_NE(name, nullptr);
        // Only the first editor edits; later ones are editors shown again, whose name is recorded
        // before closing them unsaved.
        if (editors++ > 0) {
            shownAgain = name->text();
            d.reject();
            return;
        }
        // B's change lands after A's editor has loaded the user and before A presses OK, so A's
        // save meets a newer row or no row.
        if (current->removes) {
            QString refusal;
            ASSERT_TRUE(b.RemoveContact(reference, &refusal)) << refusal.toStdString();
        } else {
            renameElsewhere(reference, QStringLiteral("Presenter B"));
        }
        name->clear();
        // Types the name key by key into the cleared field, as a user would.
        QTest::keyClicks(name, QStringLiteral("Presenter A"));
        if (current->changesAgain) {
            // Renames again while A's first question is open, so answering Yes meets "Presenter
            // B2" and the question is asked a second time.
            TestMessageBoxes().holdNext(
                [&] { renameElsewhere(reference, QStringLiteral("Presenter B2")); },
                [] { return true; });
        }
        // Answers are consumed in order, one per question asked.
        for (MsgResult answer : current->answers) {
            TestMessageBoxes().queue(answer);
        }
        click(d, "cmdOK");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current = &c;
        // Each case gets a fresh "pres" row, because the previous case's row is removed at its
        // end.
        reference = addUser(QStringLiteral("pres"), 0, 0)->Reference();
        editors = 0;
        shownAgain.clear();
        TestMessageBoxes().clear();
        // Clicking Edit runs the whole editor handler, including any questions and re-shown
        // editors, before Close is clicked.
        script({[&](QDialog& d) {
            ASSERT_TRUE(dynamic_cast<DirectorySettingsDialog&>(d).SelectUser(reference));
            click(d, "cmdEdit");
            click(d, "cmdClose");
        }});
        directory->ShowSettings();

        QStringList asked;
        for (const MessageBoxRequest& box : TestMessageBoxes().shown()) {
            asked << box.text;
            // A removal offers only Yes and No; a change also offers Cancel.
            EXPECT_EQ(box.buttons, c.removes ? MsgButtons::YesNo : MsgButtons::YesNoCancel);
            EXPECT_EQ(box.defaultButton, c.removes ? 1 : 2) << "No, and Cancel, are the defaults";
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(shownAgain,
                  c.shownAgain == nullptr ? QString() : QString::fromUtf8(c.shownAgain));
        const auto row = directory->GetContactByLoginName(QStringLiteral("pres"));
        // Only No after a removal stores nothing.
        if (c.storedName == nullptr) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Name(), QString::fromUtf8(c.storedName));
            // After a removal, Yes stores A's version as a new row with a new reference; after a
            // change the reference is kept.
            EXPECT_EQ(row->Reference() != reference, c.removes);
            QString refusal;
            // B removes the row so the next case can add "pres" again.
            ASSERT_TRUE(b.RemoveContact(row->Reference(), &refusal)) << refusal.toStdString();
        }
    }
}
} // namespace
