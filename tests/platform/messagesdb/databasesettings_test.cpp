/*
 * Tests the settings of a messages database: the folder draft's rules for adding, renaming, moving
 * and removing folders, the SMS number rule, the settings dialog, and the files on its templates
 * tab. Each dialog test hands its user actions to run(), and ShowDatabaseSettings plays them while
 * the dialog is open. Answers to message boxes and file choices are queued before the clicks that
 * raise them. Several tests open a second OrlixDatabase on the same folder to act as another
 * computer. That object either reads back what was stored or changes the file while the dialog is
 * up.
 */
#include "messagesdbfixture.h"

#include "platform/messagesdb/controls/databasesettingsdialog.h"
#include "platform/messagesdb/folderdraft.h"
#include "platform/messagesdb/orlixcategorytree.h"
#include "platform/messagesdb/stationrules.h"
#include "platform/messagesdb/templatedraft.h"
#include "platform/system/desktopopener.h"
#include "platform/system/registrystore.h"
#include "platform/ui/savequestions.h"
#include "support/readonlyfolder.h"
#include "support/scriptedcommondialogs.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessageboxes.h"
#include "support/waitfor.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

namespace {
using Folder = OrlixCategoryTree::Folder;

// The tree of a new database, with the station's own Archive (5) and a folder below it.
QVector<Folder> newTree() {
    // Each entry is reference, parent, name, then a number that runs 0 to 5 in the order the
    // children of Messages are expected. Archive (5) is the only program-level folder with a
    // child, so removing it can count messages held below it.
    return {{1, 0, QStringLiteral("Messages"), 0},    {3, 1, QStringLiteral("Inbox"), 1},
            {6, 1, QStringLiteral("Drafts"), 2},      {2, 1, QStringLiteral("Outbox"), 3},
            {4, 1, QStringLiteral("Sent Items"), 4},  {5, 1, QStringLiteral("Archive"), 5},
            {7, 5, QStringLiteral("Competitions"), 0}};
}

// The names come in the order the draft keeps the children. Find is dereferenced at once, so every
// child the draft lists must be findable.
QStringList childNames(const FolderDraft& draft, qint32 parent) {
    QStringList names;
    for (qint32 child : draft.Children(parent)) {
        names << draft.Find(child)->Name;
    }
    return names;
}

// Each case gets a fresh draft built from newTree. A change or refusal in one case therefore never
// carries into the next, and the expected children are always measured against the starting tree.
TEST(FolderDraftTest, ChangesAndRefusals) {
    // Messages stored per folder, as the database would count them.
    const QHash<qint32, qint64> held{{7, 2}, {3, 1}};
    // Sums the held count of each folder it is given. For Archive's subtree {5, 7} that is 0 + 2 =
    // 2, which is the number the refusal names. Folders absent from the hash add 0.
    const auto counter = [&](const QVector<qint32>& folders) {
        qint64 n = 0;
        for (qint32 f : folders) {
            n += held.value(f);
        }
        return n;
    };
    struct Case {
        const char* what;
        std::function<QString(FolderDraft&)> change;
        QString refusal; // "" when the change is made
        // Refused cases still check the children of this parent, to show a refusal leaves the tree
        // as it was.
        qint32 parent;   // whose children to look at afterwards
        QStringList children;
    };
    const QStringList top{"Inbox", "Drafts", "Outbox", "Sent Items", "Archive"};
    // Names are trimmed before use ("  Requests " becomes "Requests"). Clashes are compared
    // without regard to case, but a folder may be renamed to its own name in another case. A name
    // of 65 characters is refused (the limit is 64). Moving the last child down is made with no
    // refusal and no change. Remove with a null counter goes through for Archive.
    const Case cases[] = {
        {"add under the top",
         [](FolderDraft& d) { return d.Add(1, QStringLiteral("  Requests ")); }, "", 1,
         top + QStringList{"Requests"}},
        {"add under a program folder",
         [](FolderDraft& d) { return d.Add(3, QStringLiteral("Phone-in")); },
         "",
         3,
         {"Phone-in"}},
        {"rename a program folder",
         [](FolderDraft& d) { return d.Rename(3, QStringLiteral("Received")); },
         "",
         1,
         {"Received", "Drafts", "Outbox", "Sent Items", "Archive"}},
        {"rename to its own name in another case",
         [](FolderDraft& d) { return d.Rename(5, QStringLiteral("ARCHIVE")); },
         "",
         1,
         {"Inbox", "Drafts", "Outbox", "Sent Items", "ARCHIVE"}},
        {"move up past a program folder",
         [](FolderDraft& d) { return d.Move(5, -1); },
         "",
         1,
         {"Inbox", "Drafts", "Outbox", "Archive", "Sent Items"}},
        {"move down at the end", [](FolderDraft& d) { return d.Move(5, 1); }, "", 1, top},
        {"remove an empty folder",
         [](FolderDraft& d) { return d.Remove(5, nullptr); },
         "",
         1,
         {"Inbox", "Drafts", "Outbox", "Sent Items"}},
        {"duplicate in another case",
         [](FolderDraft& d) { return d.Add(1, QStringLiteral("inbox")); },
         "There is already a folder called 'Inbox' in 'Messages'.", 1, top},
        {"rename onto a sibling",
         [](FolderDraft& d) { return d.Rename(5, QStringLiteral("Drafts")); },
         "There is already a folder called 'Drafts' in 'Messages'.", 1, top},
        {"blank name", [](FolderDraft& d) { return d.Add(1, QStringLiteral("   ")); },
         "A folder needs a name.", 1, top},
        {"too long", [](FolderDraft& d) { return d.Add(1, QString(65, QLatin1Char('x'))); },
         "A folder name can be at most 64 characters long.", 1, top},
        {"remove a program folder", [&](FolderDraft& d) { return d.Remove(2, counter); },
         "The folder 'Outbox' belongs to the program and cannot be removed.", 1, top},
        {"move a program folder", [](FolderDraft& d) { return d.Move(3, 1); },
         "The folder 'Inbox' belongs to the program and cannot be moved.", 1, top},
        {"remove one whose sub-folder holds messages",
         [&](FolderDraft& d) { return d.Remove(5, counter); },
         "The folder 'Archive' cannot be removed: it and its sub-folders hold 2 messages.", 1, top},
        {"remove one holding one message",
         [&](FolderDraft& d) { return d.Remove(7, [](const QVector<qint32>&) { return 1; }); },
         "The folder 'Competitions' cannot be removed: it and its sub-folders hold 1 message.",
         5,
         {"Competitions"}},
        {"add under no folder", [](FolderDraft& d) { return d.Add(99, QStringLiteral("x")); },
         "Choose the folder to add the new folder to.", 1, top},
    };
    // The refusal text is compared exactly, so an empty QString means the change was made.
    for (const Case& c : cases) {
        FolderDraft draft(newTree());
        EXPECT_EQ(c.change(draft), c.refusal) << c.what;
        EXPECT_EQ(childNames(draft, c.parent), c.children) << c.what;
    }
}

// Folders added in a draft get references below zero, each different, until they are stored.
TEST(FolderDraftTest, NewFoldersNestAndGoWithTheirParent) {
    FolderDraft draft(newTree());
    qint32 shows = 0;
    qint32 quiz = 0;
    // The third argument receives the new folder's reference, so Quiz can be added under Shows
    // before either exists in the database.
    ASSERT_EQ(draft.Add(1, QStringLiteral("Shows"), &shows), QString());
    ASSERT_EQ(draft.Add(shows, QStringLiteral("Quiz"), &quiz), QString());
    EXPECT_LT(shows, 0);
    EXPECT_LT(quiz, 0);
    EXPECT_NE(shows, quiz);
    // The subtree lists the folder itself first, then what was added below it.
    EXPECT_EQ(draft.Subtree(shows), (QVector<qint32>{shows, quiz}));
    // New folders hold no stored message: nothing is counted for them.
    bool counted = false;
    // The counter would report 5 messages, but since every folder in the subtree is new it is
    // never called and the removal goes through.
    EXPECT_EQ(draft.Remove(shows,
                           [&](const QVector<qint32>&) {
                               counted = true;
                               return 5;
                           }),
              QString());
    EXPECT_FALSE(counted);
    // Removing Shows took Quiz with it.
    EXPECT_EQ(draft.Find(quiz), nullptr);
}

// An empty number is allowed. Otherwise only digits and blanks are accepted, with at most one '+'
// and only at the start, so "+ 44" passes and "44+", "++44", hyphens and brackets fail. The last
// case checks that digits of another script are refused.
TEST(StationRulesTest, SmsNumberRules) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},     {"+44 7700 900123", true}, {" 07700900123 ", true}, {"+ 44", true},
        {"44+", false}, {"++44", false},           {"0770-900", false},     {"(0)7700", false},
        {"٣٤٥", false}, // other digits
    };
    for (const auto& [number, allowed] : cases) {
        // An empty problem text means the number is accepted.
        EXPECT_EQ(StationRules::SmsNumberProblem(QString::fromUtf8(number)).isEmpty(), allowed)
            << number;
    }
}

// Every test here starts with the fixture's database already open.
class DatabaseSettingsTest : public MessagesDbTest {
protected:
    void SetUp() override {
        MessagesDbTest::SetUp();
        open();
    }
    // A widget missing by that object name records a failure naming it, and null is returned.
    template <typename W> static W* find(QWidget& dialog, const char* name) {
        auto* w = dialog.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QWidget& dialog, const char* name) {
        find<QPushButton>(dialog, name)->click();
    }
    // The search covers the whole tree, nested items included, and must find exactly one item. The
    // ASSERT only leaves this helper, not the test.
    static void select(QWidget& dialog, const QString& folder) {
        auto* tree = find<QTreeWidget>(dialog, "tvwFolders");
        const auto found = tree->findItems(folder, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << folder.toStdString();
        tree->setCurrentItem(found.first());
    }
    static void type(QWidget& dialog, const char* box, const QString& text) {
        find<QLineEdit>(dialog, box)->setText(text);
    }
    // Runs the dialog through the seam with the action as the user's part.
    int run(std::function<void(QDialog&)> action) {
        int result = -1;
        // The action runs when the seam shows the next dialog. The result is read inside the
        // action, while the dialog still exists.
        TestDialogs().queue([&](QDialog& d) {
            action(d);
            result = d.result();
        });
        // This returns once the queued action has run. If no dialog was shown, result stays -1.
        db_->ShowDatabaseSettings(nullptr);
        return result;
    }
};

// The name is trimmed at both ends. The address keeps its inner blank line but loses trailing
// spaces and the final newline: "1 High Street\n\nTown  \n" is stored as "1 High Street\n\nTown".
TEST_F(DatabaseSettingsTest, StationDetailsAreStoredTrimmedAndReadBack) {
    const int result = run([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Orlix Database Settings"));
        ASSERT_EQ(find<QTabWidget>(d, "tbsSettings")->currentIndex(), 0);
        type(d, "txtStationName", QStringLiteral("  Radio Kestova "));
        find<QPlainTextEdit>(d, "txtStationAddress")
            ->setPlainText(QStringLiteral("1 High Street\n\nTown  \n"));
        type(d, "txtStationPhone", QStringLiteral("01234 567890"));
        type(d, "txtStationSmsPhone", QStringLiteral(" +44 7700 900123"));
        type(d, "txtStationCompany", QStringLiteral("C123"));
        type(d, "txtStationVat", QStringLiteral("GB 123 4567 89"));
        click(d, "cmdOK");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // An accepted save raises no message box.
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    EXPECT_EQ(db_->StationName(), QStringLiteral("Radio Kestova"));
    // Joining with ", " skips the blank line of the address.
    EXPECT_EQ(db_->StationAddressString(QStringLiteral(", ")),
              QStringLiteral("1 High Street, Town"));

    // Read afresh from the file, as another computer would.
    OrlixDatabase again;
    // The watch is switched off, so this object shows only what it read from the file when it
    // opened.
    again.SetChangeWatch(0, 0);
    ASSERT_EQ(again.OpenDatabase(folder_, QString()), 0);
    EXPECT_EQ(again.StationName(), QStringLiteral("Radio Kestova"));
    EXPECT_EQ(again.StationAddress(), QStringLiteral("1 High Street\n\nTown"));
    EXPECT_EQ(again.StationPhoneNumber(), QStringLiteral("01234 567890"));
    EXPECT_EQ(again.StationSMSPhoneNumber(), QStringLiteral("+44 7700 900123"));
    EXPECT_EQ(again.StationCompanyNumber(), QStringLiteral("C123"));
    EXPECT_EQ(again.StationVATNumber(), QStringLiteral("GB 123 4567 89"));

    // The dialog shows what is stored.
    run([](QDialog& d) {
        // The dialog opens showing the stored, trimmed values rather than what was typed.
        EXPECT_EQ(find<QLineEdit>(d, "txtStationName")->text(), QStringLiteral("Radio Kestova"));
        EXPECT_EQ(find<QLineEdit>(d, "txtStationVat")->text(), QStringLiteral("GB 123 4567 89"));
        click(d, "cmdCancel");
    });
}

// The station starts with SMS number "123". The queued OK answers the warning that the refused
// number raises.
TEST_F(DatabaseSettingsTest, ARefusedSmsNumberAndCancelStoreNothing) {
    bool ok = false;
    db_->SetStationDetails({QStringLiteral("Studio"), {}, {}, QStringLiteral("123"), {}, {}}, ok);
    ASSERT_TRUE(ok);
    TestMessageBoxes().queue(MsgResult::OK);
    const int refused = run([](QDialog& d) {
        // OK is pressed from the second tab. The refusal brings the dialog back to the first tab,
        // where the SMS field is.
        find<QTabWidget>(d, "tbsSettings")->setCurrentIndex(1);
        type(d, "txtStationName", QStringLiteral("Other"));
        type(d, "txtStationSmsPhone", QStringLiteral("12-34"));
        click(d, "cmdOK");
        EXPECT_EQ(find<QTabWidget>(d, "tbsSettings")->currentIndex(), 0);
        // After the refusal the dialog is either still showing or has not been accepted.
        EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);
        // The entries stay for the user to mend.
        EXPECT_EQ(find<QLineEdit>(d, "txtStationName")->text(), QStringLiteral("Other"));
        click(d, "cmdCancel");
    });
    EXPECT_EQ(refused, QDialog::Rejected);
    ASSERT_EQ(TestMessageBoxes().shown().size(), 1U);
    EXPECT_EQ(TestMessageBoxes().shown()[0].text,
              QStringLiteral("The SMS Phone Number may hold only digits, blanks and one "
                             "leading '+'."));
    EXPECT_EQ(TestMessageBoxes().shown()[0].icon, MsgIcon::Exclamation);

    QSignalSpy changed(db_.get(), &OrlixDatabase::MessageChanged);
    // Esc after typing a name and adding a folder must drop both.
    run([](QDialog& d) {
        type(d, "txtStationName", QStringLiteral("Other"));
        type(d, "txtFolderName", QStringLiteral("New"));
        click(d, "cmdAddFolder");
        d.reject(); // Esc
    });
    EXPECT_EQ(db_->StationName(), QStringLiteral("Studio"));
    EXPECT_EQ(db_->StationSMSPhoneNumber(), QStringLiteral("123"));
    // These are the six folders the database was created with, so the added "New" folder was not
    // stored.
    EXPECT_EQ(db_->CategoryTree()->Folders().size(), 6);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DatabaseSettingsTest, FoldersChangedInTheDialogAreStoredAndAnnouncedToOthers) {
    // Another computer watching the same file.
    OrlixDatabase other;
    other.SetChangeWatch(0, 0);
    ASSERT_EQ(other.OpenDatabase(folder_, QString()), 0);
    QSignalSpy otherChanged(&other, &OrlixDatabase::FoldersChanged);
    QSignalSpy changed(db_.get(), &OrlixDatabase::FoldersChanged);

    // Steps in order: Inbox is renamed to Received, Requests is added under Messages, and
    // Birthdays is added under Requests because a new folder is left selected. Archive is then
    // removed and Requests moved up one place. Before the move the children run Received, Drafts,
    // Outbox, Sent Items, Requests; the move puts Requests before Sent Items.
    const int result = run([](QDialog& d) {
        select(d, QStringLiteral("Inbox"));
        EXPECT_EQ(find<QLineEdit>(d, "txtFolderName")->text(), QStringLiteral("Inbox"));
        type(d, "txtFolderName", QStringLiteral("Received"));
        click(d, "cmdRenameFolder");
        select(d, QStringLiteral("Messages"));
        type(d, "txtFolderName", QStringLiteral("Requests"));
        click(d, "cmdAddFolder");
        type(d, "txtFolderName", QStringLiteral("Birthdays"));
        click(d, "cmdAddFolder"); // under the new Requests, which is selected
        select(d, QStringLiteral("Archive"));
        click(d, "cmdRemoveFolder");
        select(d, QStringLiteral("Requests"));
        click(d, "cmdMoveUp");
        click(d, "cmdOK");
    });
    ASSERT_EQ(result, QDialog::Accepted) << log_.join('\n').toStdString();
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    // The whole set is stored in one commit, so this object announces FoldersChanged once.
    ASSERT_EQ(changed.count(), 1);

    const auto names = [](const OrlixCategoryTree& tree) {
        QStringList out;
        for (const auto& node : tree.Nodes(QStringLiteral("m"), false)) {
            out << node.Text;
        }
        return out;
    };
    // Birthdays follows its parent Requests in this flat listing, and Archive no longer appears.
    const QStringList expected{"Received", "Drafts",    "Outbox",
                               "Requests", "Birthdays", "Sent Items"};
    EXPECT_EQ(names(*db_->CategoryTree()), expected);

    // The other object sees the change only when it looks, because its timed watch is off.
    other.CheckForChanges();
    EXPECT_EQ(otherChanged.count(), 1);
    EXPECT_EQ(names(*other.CategoryTree()), expected);

    // A message can be filed in the new folder.
    qint32 requests = 0;
    for (const auto& f : db_->CategoryTree()->Folders()) {
        if (f.Name == QStringLiteral("Requests")) {
            requests = f.Reference;
        }
    }
    // The stored folders of a new database run 1 to 6, so a reference above 6 shows the draft's
    // negative reference was replaced by a real one when stored.
    ASSERT_GT(requests, 6);
    const qint32 message =
        storeReceived(QStringLiteral("a request"), QDateTime::currentDateTimeUtc());
    bool ok = false;
    db_->MoveMessage(message, requests, ok);
    EXPECT_TRUE(ok);
}

TEST_F(DatabaseSettingsTest, AFolderHoldingMessagesIsNotRemoved) {
    const qint32 message =
        storeReceived(QStringLiteral("keep me"), QDateTime::currentDateTimeUtc());
    bool ok = false;
    // Folder 5 is Archive, so it now holds one message.
    db_->MoveMessage(message, 5, ok);
    ASSERT_TRUE(ok);
    // This answers the refusal that Remove raises when the folder holds messages.
    TestMessageBoxes().queue(MsgResult::OK);
    run([](QDialog& d) {
        select(d, QStringLiteral("Archive"));
        click(d, "cmdRemoveFolder");
        click(d, "cmdOK");
    });
    ASSERT_EQ(TestMessageBoxes().shown().size(), 1U);
    EXPECT_EQ(TestMessageBoxes().shown()[0].text,
              QStringLiteral("The folder 'Archive' cannot be removed: it and its sub-folders "
                             "hold 1 message."));
    // The refusal came at the remove click, so the OK that follows leaves Archive in place.
    EXPECT_TRUE(db_->CategoryTree()->Exists(5));
}

// A message filed elsewhere into a folder after the user removed it in the dialog, and a
// store that fails, keep the dialog open with its entries and store nothing.
TEST_F(DatabaseSettingsTest, AStoreThatFailsKeepsTheDialogAndItsEntries) {
    // This second object files a message into Archive after the dialog has already removed Archive
    // from its draft.
    OrlixDatabase other;
    other.SetChangeWatch(0, 0);
    ASSERT_EQ(other.OpenDatabase(folder_, QString()), 0);
    TestMessageBoxes().queue(MsgResult::OK);
    const int result = run([&](QDialog& d) {
        type(d, "txtStationName", QStringLiteral("Changed"));
        select(d, QStringLiteral("Archive"));
        click(d, "cmdRemoveFolder");
        auto m = email(QStringLiteral("filed meanwhile"));
        m->SetFolder(5);
        bool ok = false;
        other.StoreMessage(*m, ok);
        ASSERT_TRUE(ok);
        // The store finds Archive holding a message and fails. The dialog is not accepted, and the
        // typed name is still there for the user.
        click(d, "cmdOK");
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(find<QLineEdit>(d, "txtStationName")->text(), QStringLiteral("Changed"));
        click(d, "cmdCancel");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(TestMessageBoxes().shown().size(), 1U);
    EXPECT_EQ(TestMessageBoxes().shown()[0].text,
              QStringLiteral("The folder 'Archive' now holds messages, so it was not removed; "
                             "nothing was stored."));
    // The station name typed with the removal was not stored either, since the whole set is stored
    // or none of it.
    EXPECT_EQ(db_->StationName(), QString());
    EXPECT_TRUE(db_->CategoryTree()->Exists(5));
}

// Two studio computers on one messages database. B stores its station name or renames a folder
// while A's dialog is open (or before A opens it, unnoticed by A's object); then A types its
// station name and presses OK.
TEST_F(DatabaseSettingsTest, OkOverAnotherComputersSettingsAsksFirst) {
    // Every message box in these cases is expected to show this question.
    const QString asked = SaveQuestions::SettingsChangedElsewhere();
    enum class Elsewhere { BeforeOpening, Station, StationTwice, Folder };
    // One row per scenario: what B changes and when, the answers queued for A's questions, how
    // many questions must appear, whether the dialog ends accepted, and what the file and A's name
    // box hold afterwards.
    struct Case {
        const char* name;
        Elsewhere elsewhere;
        std::vector<MsgResult> answers;
        int questions;
        bool accepted;
        const char* storedName;  // the station name stored afterwards
        const char* storedInbox; // the name of folder 3 stored afterwards
        const char* shownName;   // in A's dialog when it stays open
    };
    // Before opening, A's box shows "Radio B", so typing a space and "Radio A" stores "Radio B
    // Radio A" with no question. After No, A's box shows B's name. After Cancel, A's typed entries
    // stay. In the folder cases the station name is stored empty by B, since renameInbox stores
    // B's current empty name. Yes then stores A's whole set, putting Inbox back.
    const Case cases[] = {
        {"changed before opening, shown and stored without a question",
         Elsewhere::BeforeOpening,
         {},
         0,
         true,
         "Radio B Radio A",
         "Inbox",
         nullptr},
        {"station changed, Yes stores A's",
         Elsewhere::Station,
         {MsgResult::Yes},
         1,
         true,
         "Radio A",
         "Inbox",
         nullptr},
        {"station changed, No shows B's",
         Elsewhere::Station,
         {MsgResult::No},
         1,
         false,
         "Radio B",
         "Inbox",
         "Radio B"},
        {"station changed, Cancel keeps B's and A's entries",
         Elsewhere::Station,
         {MsgResult::Cancel},
         1,
         false,
         "Radio B",
         "Inbox",
         "Radio A"},
        {"changed again while asked, Yes asks again",
         Elsewhere::StationTwice,
         {MsgResult::Yes, MsgResult::Yes},
         2,
         true,
         "Radio A",
         "Inbox",
         nullptr},
        {"a folder renamed, Cancel keeps B's",
         Elsewhere::Folder,
         {MsgResult::Cancel},
         1,
         false,
         "",
         "Received",
         "Radio A"},
        {"a folder renamed, Yes stores A's whole set",
         Elsewhere::Folder,
         {MsgResult::Yes},
         1,
         true,
         "Radio A",
         "Inbox",
         nullptr},
    };
    OrlixDatabase b;
    b.SetChangeWatch(0, 0);
    ASSERT_EQ(b.OpenDatabase(folder_, QString()), 0);
    // Stores only a station name through B. The other details are stored empty.
    const auto stationName = [&b](const QString& name) {
        bool ok = false;
        b.SetStationDetails({name, {}, {}, {}, {}, {}}, ok);
        ASSERT_TRUE(ok);
    };
    const auto renameInbox = [&b](const QString& name) {
        // B first takes in A's earlier stores, so the set it writes back starts from the current
        // folders.
        b.CheckForChanges();
        QVector<OrlixCategoryTree::Folder> folders = b.CategoryTree()->Folders();
        for (auto& f : folders) {
            if (f.Reference == 3) {
                f.Name = name;
            }
        }
        // Only the name is carried over. The other station details are stored empty.
        StationDetails station;
        station.Name = b.StationName();
        QString problem;
        ASSERT_TRUE(b.StoreDatabaseSettings(station, folders, &problem)) << problem.toStdString();
    };
    // A fresh object reads what the file holds, unaffected by what A or B have cached.
    const auto stored = [this] {
        OrlixDatabase reader;
        reader.SetChangeWatch(0, 0);
        EXPECT_EQ(reader.OpenDatabase(folder_, QString()), 0);
        return std::make_pair(reader.StationName(), reader.CategoryTree()->FolderName(3));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty station name and a folder 3 called Inbox. A then looks,
        // so its object knows that state before the dialog opens.
        stationName(QString());
        renameInbox(QStringLiteral("Inbox"));
        db_->CheckForChanges();
        if (c.elsewhere == Elsewhere::BeforeOpening) {
            // The change lands before A's dialog opens and without A looking, so the dialog loads
            // it from the file.
            stationName(QStringLiteral("Radio B"));
        }
        TestMessageBoxes().clear();
        bool accepted = false;
        QString shown;
        run([&](QDialog& d) {
            auto* name = find<QLineEdit>(d, "txtStationName");
            switch (c.elsewhere) {
            case Elsewhere::BeforeOpening:
                break;
            case Elsewhere::Station:
            case Elsewhere::StationTwice:
                stationName(QStringLiteral("Radio B"));
                break;
            case Elsewhere::Folder:
                renameInbox(QStringLiteral("Received"));
                break;
            }
            // Typing starts at the end of what the box shows. A space is added only when the box
            // is not empty.
            name->setFocus();
            name->end(false);
            if (!name->text().isEmpty()) {
                QTest::keyClick(name, Qt::Key_Space);
            }
            QTest::keyClicks(name, QStringLiteral("Radio A"));
            if (c.elsewhere == Elsewhere::StationTwice) {
                // While A's first question is showing, B stores another name, so A's Yes meets a
                // newer change and is asked again.
                TestMessageBoxes().holdNext([&] { stationName(QStringLiteral("Radio B2")); },
                                            [] { return true; });
            }
            for (MsgResult answer : c.answers) {
                TestMessageBoxes().queue(answer);
            }
            click(d, "cmdOK");
            // The result and the box's text are read before the dialog is closed.
            accepted = d.result() == QDialog::Accepted;
            shown = name->text();
            if (!accepted) {
                // A dialog left open after No or Cancel is closed here so that run() returns.
                click(d, "cmdCancel");
            }
        });
        int questions = 0;
        for (const MessageBoxRequest& box : TestMessageBoxes().shown()) {
            EXPECT_EQ(box.text, asked);
            EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
            // Button index 2 of Yes, No, Cancel is Cancel, so pressing Enter never overwrites the
            // other computer's settings.
            EXPECT_EQ(box.defaultButton, 2) << "Cancel is the default";
            ++questions;
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(accepted, c.accepted);
        const auto [storedName, storedInbox] = stored();
        EXPECT_EQ(storedName, QString::fromUtf8(c.storedName));
        EXPECT_EQ(storedInbox, QString::fromUtf8(c.storedInbox));
        // Accepted cases close the dialog, so the box's text is checked only when it stayed open.
        if (!c.accepted) {
            EXPECT_EQ(shown, QString::fromUtf8(c.shownName));
        }
    }
}

TEST_F(DatabaseSettingsTest, NothingIsShownWithoutAnOpenDatabase) {
    bool closed = false;
    // With the database closed, asking for the settings must show no dialog and must log instead.
    db_->CloseDatabase(closed);
    db_->ShowDatabaseSettings(nullptr); // no dialog queued: none may be shown
    EXPECT_TRUE(logged(QStringLiteral("the database settings were asked for")));
}

} // namespace

namespace {
// With ORLIX_SCREENSHOTS set, each tab is also saved as a picture in that folder.
TEST_F(DatabaseSettingsTest, EachTabDraws) {
    bool ok = false;
    // The station details are filled in so the first tab draws with content.
    db_->SetStationDetails({QStringLiteral("Radio Kestova"),
                            QStringLiteral("1 High Street\nTown"),
                            QStringLiteral("01234 567890"),
                            QStringLiteral("+44 7700 900123"),
                            {},
                            {}},
                           ok);
    ASSERT_TRUE(ok);
    // The dialog is built and shown directly here, not through the run() seam.
    DatabaseSettingsDialog dialog(*db_);
    dialog.resize(560, 420);
    ASSERT_TRUE(ShowActive(dialog));
    // When the variable is empty, the tabs are only drawn and checked, not saved.
    const QString shots = qEnvironmentVariable("ORLIX_SCREENSHOTS");
    auto* tabs = find<QTabWidget>(dialog, "tbsSettings");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        const QImage image = dialog.grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!shots.isEmpty()) {
            // Each file is named after its tab's text in lower case.
            EXPECT_TRUE(image.save(shots + QStringLiteral("/database-settings-") +
                                   tabs->tabText(i).toLower() + QStringLiteral(".png")));
        }
    }
}
} // namespace

namespace {
// A name is refused when it is empty, holds a slash or backslash, holds "..", starts with a dot,
// or holds a control or direction-changing character. Plain names with spaces and other extensions
// pass.
TEST(TemplateDraftTest, FileNamesNeverLeaveTheTemplatesFolder) {
    const std::pair<const char*, bool> cases[] = {
        {"Winners.htm", true},   {"Winners 2.html", true},
        {"logo.png", true},      {"", false},
        {"a/b.htm", false},      {"a\\b.htm", false},
        {"..htm", false},        {"x..y.htm", false},
        {".hidden.htm", false},  {"tab\tname.htm", false},
        {"bell\x07.htm", false}, {"rtl\u202Egnp.htm", false},
    };
    for (const auto& [name, allowed] : cases) {
        EXPECT_EQ(TemplateDraft::FileNameProblem(QString::fromUtf8(name)).isEmpty(), allowed)
            << name;
    }
}

class TemplatesTest : public DatabaseSettingsTest {
protected:
    // A file outside the templates folder for the user to choose.
    QString outside(const QString& name, const QByteArray& text) {
        // Files are written under the test's home, in a folder apart from the templates folder, so
        // a copy can be told from the original.
        const QString dir = TestHome() + QStringLiteral("/chosen");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QString inFolder(const QString& name) const {
        return db_->TemplatesPath() + QLatin1Char('/') + name;
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as a fixed marker text, so a comparison with expected
        // contents fails rather than matching empty data.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Lists files in the templates folder whose names start with a dot. The tests expect none
    // after a store.
    QStringList hiddenFiles() const {
        return QDir(db_->TemplatesPath())
            .entryList(QDir::Files | QDir::Hidden)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    }
    static void category(QDialog& d, const char* name) {
        auto* box = find<QComboBox>(d, "cboCategory");
        // The category is chosen by the item's data, not by its shown text.
        box->setCurrentIndex(box->findData(QLatin1String(name)));
    }
    static void pick(QDialog& d, const char* list, const QString& text) {
        auto* w = find<QListWidget>(d, list);
        // Exactly one item with that text must be in the list.
        const auto found = w->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        w->setCurrentItem(found.first());
    }
};

TEST_F(TemplatesTest, AddRenameAndRemoveAreStoredOnOkWithTheirFiles) {
    // The first add takes this file from the queued open-file choice. The Yes answers the question
    // raised by removing "Message".
    const QString chosen = outside(QStringLiteral("Big-Winners.htm"), "<OCP_STATION_NAME>");
    TestCommonDialogs().queueOpenFileName(chosen);
    TestMessageBoxes().queue(MsgResult::Yes); // removing "Message"
    const int result = run([](QDialog& d) {
        category(d, "PrintPrizeWinners");
        type(d, "txtTemplateName", QStringLiteral("Big winners"));
        click(d, "cmdAddTemplate");
        pick(d, "lstTemplates", QStringLiteral("Winners List"));
        type(d, "txtTemplateName", QStringLiteral("Small winners"));
        click(d, "cmdRenameTemplate");
        category(d, "PrintMessage");
        pick(d, "lstTemplates", QStringLiteral("Message"));
        click(d, "cmdRemoveTemplate");
        click(d, "cmdOK");
    });
    ASSERT_EQ(result, QDialog::Accepted) << log_.join('\n').toStdString();
    // Winners List was renamed in place, so Small winners keeps its place ahead of the added Big
    // winners.
    EXPECT_EQ(db_->GetTemplateList(QStringLiteral("PrintPrizeWinners")),
              (QStringList{"Small winners", "Big winners"}));
    EXPECT_EQ(
        db_->GetTemplatePath(QStringLiteral("PrintPrizeWinners"), QStringLiteral("Big winners")),
        inFolder(QStringLiteral("Big-Winners.htm")));
    EXPECT_EQ(read(inFolder(QStringLiteral("Big-Winners.htm"))), "<OCP_STATION_NAME>");
    EXPECT_TRUE(db_->GetTemplateList(QStringLiteral("PrintMessage")).isEmpty());
    // Removing the Message template on OK also deletes its file.
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("Print-Message.htm"))));
    EXPECT_TRUE(QFileInfo::exists(chosen)) << "the chosen file is copied, not moved";
    EXPECT_TRUE(hiddenFiles().isEmpty()) << hiddenFiles().join(',').toStdString();
    const auto& asked = TestCommonDialogs().openRequests();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].title, QStringLiteral("Add a Template"));
}

TEST_F(TemplatesTest, CancelLeavesTheTemplatesAndTheirFolderAlone) {
    // The three queued choices are used in turn by the add, replace-page and add-picture clicks.
    // Cancel must then undo all three, together with removing email.svg.
    const QByteArray list = read(inFolder(QStringLiteral("Messages-List.htm")));
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral("New.htm"), "new"));
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral("List.htm"), "list"));
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral("logo.png"), "png"));
    run([](QDialog& d) {
        click(d, "cmdAddTemplate");
        click(d, "cmdReplaceListPage");
        click(d, "cmdAddGraphic");
        pick(d, "lstGraphics", QStringLiteral("email.svg"));
        click(d, "cmdRemoveGraphic");
        click(d, "cmdCancel");
    });
    EXPECT_EQ(db_->GetTemplateList(QStringLiteral("PrintMessage")), QStringList{"Message"});
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("New.htm"))));
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("logo.png"))));
    EXPECT_TRUE(QFileInfo::exists(inFolder(QStringLiteral("email.svg"))));
    EXPECT_EQ(read(inFolder(QStringLiteral("Messages-List.htm"))), list);
}

TEST_F(TemplatesTest, TheListPageIsReplacedAndResetAndPicturesAddedAndRemoved) {
    const QByteArray original = read(inFolder(QStringLiteral("Messages-List.htm")));
    // The replacement's contents go into Messages-List.htm, and no file called Mine.htm is made.
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral("Mine.htm"), "my list"));
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral("logo.png"), "png"));
    ASSERT_EQ(run([](QDialog& d) {
                  click(d, "cmdReplaceListPage");
                  click(d, "cmdAddGraphic");
                  pick(d, "lstGraphics", QStringLiteral("sms.svg"));
                  click(d, "cmdRemoveGraphic");
                  click(d, "cmdOK");
              }),
              QDialog::Accepted);
    EXPECT_EQ(read(inFolder(QStringLiteral("Messages-List.htm"))), "my list");
    EXPECT_EQ(read(inFolder(QStringLiteral("logo.png"))), "png");
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("sms.svg"))));
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("Mine.htm"))));

    ASSERT_EQ(run([](QDialog& d) {
                  // After sms.svg was removed and logo.png added, the list holds two pictures.
                  EXPECT_EQ(find<QListWidget>(d, "lstGraphics")->count(), 2); // email, logo
                  click(d, "cmdResetListPage");
                  click(d, "cmdOK");
              }),
              QDialog::Accepted);
    // Reset brings back the list page's first contents but leaves the pictures as they are.
    EXPECT_EQ(read(inFolder(QStringLiteral("Messages-List.htm"))), original);
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("sms.svg")))) << "reset only the page";
}

TEST_F(TemplatesTest, RefusedFilesAndNamesAreToldAndChangeNothing) {
    // Choices are used in click order: the first two adds, then the picture add, then the last
    // add, whose empty choice is a cancel and tells nothing.
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral(".hidden.htm"), "x"));
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral("Print-Message.htm"), "x"));
    TestCommonDialogs().queueOpenFileName(outside(QStringLiteral("notes.txt"), "x"));
    TestCommonDialogs().queueOpenFileName(QString()); // cancelled
    // Four boxes are expected: three refused files and one blank rename. Typing spaces without
    // clicking raises nothing.
    for (int i = 0; i < 4; ++i) {
        TestMessageBoxes().queue(MsgResult::OK);
    }
    run([](QDialog& d) {
        click(d, "cmdAddTemplate");
        click(d, "cmdAddTemplate");
        click(d, "cmdAddGraphic");
        click(d, "cmdAddTemplate");
        // A blank name with no click tells nothing. The refusal below comes from the rename of
        // Message to a blank.
        type(d, "txtTemplateName", QStringLiteral("  "));
        pick(d, "lstTemplates", QStringLiteral("Message"));
        type(d, "txtTemplateName", QStringLiteral(" "));
        click(d, "cmdRenameTemplate");
        click(d, "cmdOK");
    });
    QStringList told;
    for (const auto& box : TestMessageBoxes().shown()) {
        told << box.text;
    }
    EXPECT_EQ(told, (QStringList{
                        "The file name '.hidden.htm' cannot be used in the templates folder.",
                        "A file called 'Print-Message.htm' is already in the templates folder.",
                        "The file 'notes.txt' is not a picture.",
                        "A template needs a name.",
                    }));
    EXPECT_EQ(db_->GetTemplateList(QStringLiteral("PrintMessage")), QStringList{"Message"});
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral(".hidden.htm"))));
}

TEST_F(TemplatesTest, OpenShowsAStoredTemplateInTheDesktopsEditor) {
    QList<QUrl> opened;
    // The opener is replaced so that the URL is recorded and nothing is launched.
    SetDesktopOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    run([](QDialog& d) {
        pick(d, "lstTemplates", QStringLiteral("Message"));
        click(d, "cmdOpenTemplate");
        click(d, "cmdCancel");
    });
    // The normal opener is put back so that later tests do not record into this list.
    SetDesktopOpener(nullptr);
    EXPECT_EQ(opened,
              QList<QUrl>{QUrl::fromLocalFile(inFolder(QStringLiteral("Print-Message.htm")))});
}
} // namespace
