/*
 * Checks that a KVDirectory announces contacts, websites and user-settings changes each through
 * its own signal, exactly once, whether the change is committed by this object or by a second
 * object open on the same file. The fixture opens other on the directory's file as the
 * administrator, and both objects take in outside changes only when CheckForChanges is called.
 * Spies counts the three signals from its construction, so each case builds fresh spies before
 * making its change, and kindCases pairs each change with the counts it must raise. Further tests
 * hold the file with an exclusive SQLite transaction to show that a look which fails loses no
 * change.
 */
#include "directoryfixture.h"
#include "platform/directory/contactlisting.h"

#include <QObject>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <vector>

namespace {
// Another studio computer on the same directory file, logged in as the administrator; this
// one's own object watches by hand (CheckForChanges) so that what is not announced is known.
class DirectoryChangesTest : public DirectoryFixture {
protected:
    void SetUp() override {
        DirectoryFixture::SetUp();
        directory->SetChangeWatch(0, 0);
        // The administrator must exist and be logged in here before other can log in under the
        // same login name.
        ensureAdmin();
        loginAs(admin);
        other.SetChangeWatch(0, 0);
        bool failed = true;
        other.Open(directory->FilePath(), false, failed);
        ASSERT_FALSE(failed);
        bool ok = false;
        other.LoginContact(other.GetContactByLoginName(QStringLiteral("admin")), 1,
                           QStringLiteral("Kestova Orlix v1"), ok);
        ASSERT_TRUE(ok);
        // Taking in setup's own writes now keeps them out of the first case's counts.
        directory->CheckForChanges();
    }
    void TearDown() override {
        bool ok = false;
        other.Close(ok);
        DirectoryFixture::TearDown();
    }
    KVDirectory other;
};

struct Spies {
    explicit Spies(KVDirectory& d)
        : contacts(&d, &KVDirectory::ContactsChanged), websites(&d, &KVDirectory::WebsitesChanged),
          settings(&d, &KVDirectory::UserSettingsChanged) {}
    // The counts come in the order of KindCase::raised: contacts, websites, user settings.
    std::vector<qsizetype> Counts() const {
        return {contacts.count(), websites.count(), settings.count()};
    }
    QSignalSpy contacts;
    QSignalSpy websites;
    QSignalSpy settings;
};

struct KindCase {
    const char* name;
    std::vector<qsizetype> raised; // contacts, websites, user settings
    std::function<void(KVDirectory&)> change;
};

std::vector<KindCase> kindCases() {
    return {
        {"a contact saved",
         {1, 0, 0},
         [](KVDirectory& d) {
             auto c = d.CreateContact();
             c->SetName(QStringLiteral("Acme One"));
             QString refusal;
             ASSERT_TRUE(d.SaveContact(0, *c, &refusal)) << refusal.toStdString();
         }},
        {"a user added",
         {1, 0, 0},
         [](KVDirectory& d) {
             // A contact with a login name is a user, yet it still raises only the contacts
             // signal.
             auto u = d.CreateContact();
             u->SetName(QStringLiteral("Bea Presenter"));
             u->SetLoginName(QStringLiteral("bea"));
             QString refusal;
             ASSERT_TRUE(d.SaveContact(0, *u, &refusal)) << refusal.toStdString();
         }},
        {"a website added",
         {0, 1, 0},
         [](KVDirectory& d) {
             auto site = std::make_shared<DirectoryWebsite>();
             site->SetAddress(QStringLiteral("https://news.example.org/"));
             site->SetTitle(QStringLiteral("News"));
             bool ok = false;
             d.AddWebsite(site, ok);
             ASSERT_TRUE(ok);
         }},
        {"a user's setting stored",
         {0, 0, 1},
         [](KVDirectory& d) {
             ASSERT_TRUE(d.CurrentUser()->Settings().SaveSetting(QStringLiteral("MRUContacts"),
                                                                 QStringLiteral("7|3"), QString()));
         }},
        {"the program registered",
         {0, 0, 0},
         [](KVDirectory& d) {
             // Registering the program must raise none of the three signals, so this case expects
             // all zeros.
             QObject application;
             bool ok = false;
             d.Applications().Register(32, &application, ok);
             ASSERT_TRUE(ok);
         }},
    };
}
} // namespace

TEST_F(DirectoryChangesTest, EachKindChangedElsewhereRaisesItsOwnSignalOnce) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        Spies spies(*directory);
        c.change(other);
        // CheckForChanges returns false when it cannot look, as the lock tests show, so it is
        // asserted true before the counts mean anything.
        ASSERT_TRUE(directory->CheckForChanges());
        EXPECT_EQ(spies.Counts(), c.raised);
        // A second look with nothing new must raise nothing more; this is the "once" of the test's
        // name.
        ASSERT_TRUE(directory->CheckForChanges());
        EXPECT_EQ(spies.Counts(), c.raised) << "announced once";
    }
}

TEST_F(DirectoryChangesTest, EachKindChangedHereRaisesItsOwnSignalOnceAtItsCommit) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        Spies spies(*directory);
        Spies others(other);
        // Made through directory itself, the change is announced at its commit, before any look.
        c.change(*directory);
        EXPECT_EQ(spies.Counts(), c.raised);
        ASSERT_TRUE(directory->CheckForChanges());
        EXPECT_EQ(spies.Counts(), c.raised) << "never again by the watch";
        // other learns of the commit only through its own look, like any outside change.
        ASSERT_TRUE(other.CheckForChanges());
        EXPECT_EQ(others.Counts(), c.raised) << "the other computer hears of it";
    }
}

TEST_F(DirectoryChangesTest, AContactRemovedElsewhereIsAnnounced) {
    auto c = other.CreateContact();
    c->SetName(QStringLiteral("Gone Soon"));
    QString refusal;
    ASSERT_TRUE(other.SaveContact(0, *c, &refusal));
    // The add is taken in before the spies exist, so only the removal is counted.
    ASSERT_TRUE(directory->CheckForChanges());
    Spies spies(*directory);
    ASSERT_TRUE(other.RemoveContact(c->Reference(), &refusal)) << refusal.toStdString();
    ASSERT_TRUE(directory->CheckForChanges());
    EXPECT_EQ(spies.Counts(), (std::vector<qsizetype>{1, 0, 0}));
}

TEST_F(DirectoryChangesTest, ALookWhileTheFileIsHeldLosesNoChange) {
    Spies spies(*directory);
    // The website case, made elsewhere before the file is held.
    kindCases()[2].change(other);
    {
        QSqlDatabase holder =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(directory->FilePath());
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        // An exclusive transaction on a separate connection holds the file, so the look below
        // fails and announces nothing.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        EXPECT_FALSE(directory->CheckForChanges());
        EXPECT_EQ(spies.Counts(), (std::vector<qsizetype>{0, 0, 0}));
        ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
        // The query and the connection are released, and the block ends holder, before
        // removeDatabase; Qt expects a connection to be out of use when it is removed.
        hold = QSqlQuery();
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    ASSERT_TRUE(directory->CheckForChanges());
    // The change made before the hold is announced by the first look after the hold ends: {0, 1,
    // 0}.
    EXPECT_EQ(spies.Counts(), (std::vector<qsizetype>{0, 1, 0}));
}

// A list read while another computer holds the file fails (after the directory's own wait);
// when the holder lets go having changed nothing, the next look still announces the kind, so
// the emptied contacts or websites list is read again rather than left empty.
TEST_F(DirectoryChangesTest, AListThatMetALockIsAnnouncedForReadingAgainOnceTheLockEnds) {
    // Together with the administrator this makes the contact listing's expected count of two.
    kindCases()[0].change(other); // one contact besides the administrator
    kindCases()[2].change(other); // one website
    ASSERT_TRUE(directory->CheckForChanges());

    const struct {
        const char* list;
        std::function<bool()> read; // true when the list was read whole
        std::vector<qsizetype> raised;
    } cases[] = {
        {"contacts", [&] { return directory->Listing(0, QString())->Count() == 2; }, {1, 0, 0}},
        {"websites", [&] { return directory->ListWebsites().size() == 1; }, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Spies spies(*directory);
        {
            QSqlDatabase holder =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("list-holder"));
            holder.setDatabaseName(directory->FilePath());
            ASSERT_TRUE(holder.open());
            QSqlQuery hold(holder);
            ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            // While the file is held the read fails, so the list is not whole.
            EXPECT_FALSE(c.read());
            EXPECT_FALSE(directory->CheckForChanges()) << "nothing is announced while held";
            EXPECT_EQ(spies.Counts(), (std::vector<qsizetype>{0, 0, 0}));
            ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
            hold = QSqlQuery();
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("list-holder"));

        // Nothing changed in the file during the hold, yet the kind whose read failed is announced
        // so the list is read again.
        ASSERT_TRUE(directory->CheckForChanges());
        EXPECT_EQ(spies.Counts(), c.raised);
        EXPECT_TRUE(c.read());
        // Read whole once, it is not announced again.
        ASSERT_TRUE(directory->CheckForChanges());
        EXPECT_EQ(spies.Counts(), c.raised);
    }
}
