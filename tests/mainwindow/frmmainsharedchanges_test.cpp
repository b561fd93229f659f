/*
 * Checks that prizes, winners, contacts, users, websites and recent-menu entries changed by
 * another computer show in the main window within two seconds. That other computer is played by a
 * second database object and a second directory object opened on the same two files. Each test
 * changes something through those objects or through dialogs and polls the window until it catches
 * up. Further tests check that another program's registration announces no contact or settings
 * change, and that a recent entry leaves only its own tab button pressed.
 */
#include "mainwindowfixture.h"

#include "core/profile/usersettingskeys.h"
#include "mainwindow/panes/contactspane.h"
#include "mainwindow/panes/recentmenus.h"
#include "mainwindow/panes/websitespane.h"
#include "platform/directory/controls/ucontact.h"
#include "platform/directory/controls/ucontactslist.h"
#include "platform/directory/controls/uwebsiteslist.h"
#include "platform/directory/directorysettingsdialog.h"
#include "platform/directory/directorywebsite.h"
#include "platform/messagesdb/controls/uprizebasic.h"
#include "platform/messagesdb/controls/uprizeslist.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixprize.h"
#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/ui/upanel3.h"
#include "platform/ui/usplitpanel.h"
#include "support/waitfor.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {
// The studio computer under test runs the main window; the other computer is a second
// database object and a second directory object on the same two files, as another program
// would have them.
class SharedChangesTest : public MainWindowFixture {
protected:
    // The window is logged in and shown before the second objects open. Every step is asserted, so
    // a test body never runs against a half-opened second computer.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(startLoggedIn());
        window->show();
        otherDb.SetChangeWatch(0, 0);
        ASSERT_EQ(otherDb.OpenDatabase(folder("db")), 0);
        otherDirectory.SetChangeWatch(0, 0);
        bool failed = true;
        // failed starts true, so the assertion below passes only if Open clears it.
        otherDirectory.Open(directory()->FilePath(), false, failed);
        ASSERT_FALSE(failed);
        bool ok = false;
        // The second directory logs in the admin contact it finds by login name before any test
        // saves through it.
        otherDirectory.LoginContact(otherDirectory.GetContactByLoginName(QStringLiteral("admin")),
                                    1, QString(), ok);
        ASSERT_TRUE(ok);
    }
    // The second objects are closed before the base fixture tears down; their ok results are not
    // checked.
    void TearDown() override {
        bool ok = false;
        otherDb.CloseDatabase(ok);
        otherDirectory.Close(ok);
        MainWindowFixture::TearDown();
    }

    // Stores a prize with supplied units, then stores winners winners for it through the second
    // database, and returns the prize reference. EXPECT is used rather than ASSERT, so a failed
    // store is reported but the helper still returns. For example, (3, 3) gives a prize that is
    // fully won.
    qint32 otherPrize(const QString& title, int supplied, int winners) {
        auto prize = otherDb.NewPrize();
        prize->SetTitle(title);
        prize->SetNumberSupplied(supplied);
        bool ok = false;
        otherDb.StorePrize(*prize, ok);
        EXPECT_TRUE(ok);
        for (int i = 0; i < winners; ++i) {
            auto winner = otherDb.NewPrizeWinner(*prize);
            otherDb.StorePrizeWinner(*winner, ok);
            EXPECT_TRUE(ok);
        }
        return prize->Reference();
    }
    // A reference of 0 or less creates a new contact; a positive one reads that contact and
    // renames it. The login is set only when one is given, so a rename keeps the existing login.
    // SaveContact's refusal text is printed if the save fails.
    qint32 otherContact(qint32 reference, const QString& name, const QString& login = {}) {
        auto c = reference > 0 ? otherDirectory.GetContact(reference, true, true)
                               : otherDirectory.CreateContact();
        c->SetName(name);
        if (!login.isEmpty()) {
            c->SetLoginName(login);
        }
        QString refusal;
        EXPECT_TRUE(otherDirectory.SaveContact(reference, *c, &refusal)) << refusal.toStdString();
        return c->Reference();
    }
    // What the contacts list shows, read from its view's own rows.
    QStringList contactLines() const {
        QStringList lines;
        // Looks up the contacts control's item view and reads column 0 of every row. With no view
        // or model it returns an empty list, so a wait on it keeps polling instead of crashing.
        const auto* view = window->ctlContacts->findChild<QAbstractItemView*>();
        const QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            lines << model->index(row, 0).data().toString();
        }
        return lines;
    }
    // This is the two-second limit named in the test titles: WaitFor polls the condition for up to
    // 2000 ms.
    bool within2s(const std::function<bool()>& shown) { return WaitFor(shown, 2000); }

    OrlixDatabase otherDb;
    KVDirectory otherDirectory;
};
} // namespace

TEST_F(SharedChangesTest, PrizesAndWinnersChangedElsewhereShowWithinTwoSeconds) {
    // Setting the button's value and calling its click handler brings the prize tab forward, so
    // its list is live while the other database stores.
    window->optPrize->SetValue(1);
    window->optPrize_Click();
    // All 3 units are won, so both the detail label and the list's fourth column must read full.
    const qint32 kept = otherPrize(QStringLiteral("Concert tickets"), 3, 3);
    ASSERT_TRUE(within2s([&] { return window->ctlPrizes->ItemOf(kept) != nullptr; }))
        << "a prize stored elsewhere";
    // Selecting the list line is what fills the prize detail control.
    window->ctlPrizes->lvwPrizes()->setCurrentItem(window->ctlPrizes->ItemOf(kept));
    ASSERT_TRUE(window->ctlPrize->Prize());
    EXPECT_EQ(window->ctlPrize->lblNumbers()->text(), QStringLiteral("3 supplied, 3 won"));
    EXPECT_EQ(window->ctlPrizes->ItemOf(kept)->text(3), QStringLiteral("3 of 3"));

    // A second prize arrives while the first is selected; its arrival must not move the selection.
    const qint32 added = otherPrize(QStringLiteral("Signed album"), 1, 0);
    EXPECT_TRUE(within2s([&] { return window->ctlPrizes->ItemOf(added) != nullptr; }));
    EXPECT_EQ(window->ctlPrizes->SelectedReference(), kept) << "the selection stays";

    // A winner removed elsewhere from the fully won prize: its line and the prize shown are
    // read again, the selection kept.
    auto prize = otherDb.GetPrize(kept, true);
    bool ok = false;
    // Deleting the first winner drops the count from 3 to 2. Both the list line ("2 of 3") and the
    // detail label ("3 supplied, 2 won") must be read again.
    otherDb.DeletePrizeWinner(prize->Winner(1)->Reference(), ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(within2s([&] {
        const QTreeWidgetItem* line = window->ctlPrizes->ItemOf(kept);
        return line != nullptr && line->text(3) == QStringLiteral("2 of 3") &&
               window->ctlPrize->lblNumbers()->text() == QStringLiteral("3 supplied, 2 won");
    }));
    EXPECT_EQ(window->ctlPrizes->SelectedReference(), kept);

    // The prize shown deleted elsewhere: none is shown, and it cannot be opened.
    otherDb.DeletePrize(kept, ok);
    ASSERT_TRUE(ok);
    // Once the shown prize is deleted, its line goes, the detail empties and the open button is
    // disabled.
    EXPECT_TRUE(within2s([&] { return window->ctlPrizes->ItemOf(kept) == nullptr; }));
    EXPECT_EQ(window->ctlPrize->Prize(), nullptr);
    EXPECT_FALSE(window->cmdOpenPrize->isEnabled());
}

TEST_F(SharedChangesTest, ContactsUsersAndWebsitesChangedElsewhereShowWithinTwoSeconds) {
    window->optContacts->SetValue(1);
    window->optContacts_Click();
    const qint32 acme = otherContact(0, QStringLiteral("Acme Ltd"));
    ASSERT_TRUE(within2s([&] { return contactLines().contains(QStringLiteral("Acme Ltd")); }))
        << "a contact stored elsewhere";
    // The search is set before the rename, so the test can check that the refresh keeps both the
    // search and the selection.
    window->ctlContacts->SetSearchText(QStringLiteral("Acme"));
    window->ctlContacts->SetSelectedReference(acme);
    ASSERT_TRUE(window->ctlContact->Contact());
    ASSERT_EQ(window->ctlContact->Contact()->Name(), QStringLiteral("Acme Ltd"));

    // Renamed elsewhere: its line and the detail under it, the search and selection kept.
    otherContact(acme, QStringLiteral("Acme One"));
    // The wait covers both the list line and the detail control, since each is refreshed on its
    // own.
    EXPECT_TRUE(within2s([&] {
        return contactLines().contains(QStringLiteral("Acme One")) &&
               window->ctlContact->Contact() &&
               window->ctlContact->Contact()->Name() == QStringLiteral("Acme One");
    }));
    // The old name must be gone, so the line was replaced rather than added alongside.
    EXPECT_FALSE(contactLines().contains(QStringLiteral("Acme Ltd")));
    EXPECT_EQ(window->ctlContacts->SelectedReference(), acme);
    EXPECT_EQ(window->ctlContacts->SearchText(), QStringLiteral("Acme"));

    // A user added and then removed elsewhere.
    window->ctlContacts->SetSearchText(QString());
    // Giving a login name makes this contact a user, which is the case the list must also follow.
    const qint32 bea = otherContact(0, QStringLiteral("Bea Presenter"), QStringLiteral("bea"));
    EXPECT_TRUE(within2s([&] { return contactLines().contains(QStringLiteral("Bea Presenter")); }));
    QString refusal;
    ASSERT_TRUE(otherDirectory.RemoveContact(bea, &refusal)) << refusal.toStdString();
    EXPECT_TRUE(
        within2s([&] { return !contactLines().contains(QStringLiteral("Bea Presenter")); }));

    // Websites added elsewhere: each is listed, the one chosen stays chosen.
    const auto otherSite = [&](const QString& address, const QString& title) {
        auto site = std::make_shared<DirectoryWebsite>();
        site->SetAddress(address);
        site->SetTitle(title);
        bool ok = false;
        otherDirectory.AddWebsite(site, ok);
        EXPECT_TRUE(ok);
        return site ? site->Reference() : 0;
    };
    const qint32 news =
        otherSite(QStringLiteral("https://news.example.org/"), QStringLiteral("News"));
    // ItemOf's pointer converts to bool, so the wait ends once the line exists.
    EXPECT_TRUE(within2s([&] { return window->ctlWebsites->ItemOf(news); }));
    // News is selected before Traffic is added, so the refresh caused by Traffic must keep that
    // choice.
    ASSERT_TRUE(window->ctlWebsites->SelectWebsite(news));
    const qint32 traffic =
        otherSite(QStringLiteral("https://traffic.example.org/"), QStringLiteral("Traffic"));
    EXPECT_TRUE(within2s([&] { return window->ctlWebsites->ItemOf(traffic); }));
    EXPECT_EQ(window->ctlWebsites->SelectedReference(), news);
}

TEST_F(SharedChangesTest, ARecentContactRenamedElsewhereShowsInTheMenu) {
    const qint32 acme = otherContact(0, QStringLiteral("Acme Ltd"));
    // The recent-contacts setting holds the contact reference as text and is saved for the
    // logged-in user. Entry 1 of the recent menu must show the contact's name.
    ASSERT_TRUE(directory()->CurrentUser()->Settings().SaveSetting(
        QStringLiteral("MRUContacts"), QString::number(acme), QString()));
    ASSERT_TRUE(within2s([&] {
        const QAction* entry = window->recentMenus->ContactEntry(1);
        return entry != nullptr && entry->text().contains(QStringLiteral("Acme Ltd"));
    }));
    otherContact(acme, QStringLiteral("Acme One"));
    EXPECT_TRUE(within2s([&] {
        const QAction* entry = window->recentMenus->ContactEntry(1);
        return entry != nullptr && entry->text().contains(QStringLiteral("Acme One"));
    }));
}

TEST_F(SharedChangesTest, AnotherProgramsRegistrationAnnouncesNothing) {
    // The three spies record every signal the main window's directory emits from here on.
    QSignalSpy contacts(directory(), &KVDirectory::ContactsChanged);
    QSignalSpy websites(directory(), &KVDirectory::WebsitesChanged);
    QSignalSpy settings(directory(), &KVDirectory::UserSettingsChanged);
    QObject application;
    bool ok = false;
    otherDirectory.Applications().Register(32, &application, ok);
    ASSERT_TRUE(ok);
    // A website stored behind it is announced; whatever the registration had counted would be
    // found no later than the website, by the same look or an earlier one.
    auto site = std::make_shared<DirectoryWebsite>();
    site->SetAddress(QStringLiteral("https://marker.example.org/"));
    // This website acts as a marker. Once its one announcement arrives, anything the registration
    // could have caused would already have been announced too, so zero contact and settings
    // signals mean none were caused.
    otherDirectory.AddWebsite(site, ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(WaitFor([&] { return websites.count() == 1; }, 2000));
    EXPECT_EQ(contacts.count(), 0);
    EXPECT_EQ(settings.count(), 0);
}

// The recent entries bring their tab forward as a click on its button would: from every tab,
// only the chosen button is pressed, and its pane is the one shown.
TEST_F(SharedChangesTest, ARecentEntryPressesItsTabButtonAlone) {
    const qint32 acme = otherContact(0, QStringLiteral("Acme Ltd"));
    auto site = std::make_shared<DirectoryWebsite>();
    site->SetAddress(QStringLiteral("https://news.example.org/"));
    site->SetTitle(QStringLiteral("News"));
    bool ok = false;
    directory()->AddWebsite(site, ok);
    ASSERT_TRUE(ok);
    // Each pair links a tab's option button to the split pane it shows.
    const std::pair<uPanel3*, uSplitPanel*> tabs[] = {{window->optContacts, window->splitContacts},
                                                      {window->optPrize, window->splitPrize},
                                                      {window->optScripts, window->splitScripts},
                                                      {window->optMessages, window->splitMessages},
                                                      {window->optWeb, window->splitWebsites}};
    // Every button must have value 1 only if it is the chosen one, and only the chosen pane may be
    // visible.
    const auto pressedAlone = [&](uPanel3* chosen, uSplitPanel* pane) {
        for (const auto& [button, split] : tabs) {
            EXPECT_EQ(button->Value(), button == chosen ? 1 : 0)
                << button->objectName().toStdString();
            EXPECT_EQ(split->isVisible(), split == pane) << split->objectName().toStdString();
        }
    };
    // Each tab in turn is pressed first, then a recent contact is opened; the same tab is pressed
    // again, then a recent website is opened. So both recent menus are tried from every tab.
    for (const auto& [from, fromPane] : tabs) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->SetValue(1);
        from->Click();
        window->contactsPane->mnuMRUContact_Click(acme);
        pressedAlone(window->optContacts, window->splitContacts);
        from->SetValue(1);
        from->Click();
        window->websitesPane->mnuMRUWebsite_Click(site->Reference());
        pressedAlone(window->optWeb, window->splitWebsites);
    }
}

// A user added and removed through the directory's settings dialog, in this program or on the
// other computer, shows in the contacts list and goes from it, as a contact saved elsewhere
// would.
TEST_F(SharedChangesTest, AUserAddedAndRemovedInTheDirectorySettingsFollowsInTheList) {
    // An ASSERT inside these lambdas returns only from the lambda; the failure is still recorded
    // against the test.
    const auto typeInto = [](QDialog& d, const char* field, const QString& text) {
        auto* edit = d.findChild<QLineEdit*>(QLatin1String(field));
        ASSERT_NE(edit, nullptr) << field;
        QTest::keyClicks(edit, text);
    };
    const auto click = [](QDialog& d, const char* button) {
        auto* b = d.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };
    window->optContacts->SetValue(1);
    window->optContacts_Click();
    // Admin is listed first, so the last check can tell that removing another user leaves it in
    // place.
    ASSERT_TRUE(within2s([&] { return contactLines().contains(QStringLiteral("Admin")); }));

    // One road opens the settings dialog in this program and the other through the second
    // directory. Each road uses its own name and login, so the second pass cannot match what the
    // first left behind.
    const struct {
        const char* where;
        std::function<void()> openSettings;
        QString name;
        QString login;
    } roads[] = {
        {"this program", [&] { window->mnuDirectorySettings->trigger(); },
         QStringLiteral("Cal Producer"), QStringLiteral("cal")},
        {"the other computer", [&] { otherDirectory.ShowSettings(); },
         QStringLiteral("Dee Producer"), QStringLiteral("dee")},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.where);
        // The handlers are queued in the order the dialogs appear. Clicking Add opens the user
        // dialog, which takes the second handler; once that dialog closes, Close is clicked on the
        // settings dialog.
        TestDialogs().queue([&](QDialog& d) {
            click(d, "cmdAdd");
            click(d, "cmdClose");
        });
        TestDialogs().queue([&](QDialog& d) {
            typeInto(d, "txtName", road.name);
            typeInto(d, "txtLoginName", road.login);
            typeInto(d, "txtPassword", QStringLiteral("pw"));
            typeInto(d, "txtConfirm", QStringLiteral("pw"));
            click(d, "cmdOK");
        });
        road.openSettings();
        // The user is looked up through this program's directory on both roads, so a user added on
        // the other computer must have reached it too.
        const auto user = directory()->GetContactByLoginName(road.login);
        ASSERT_TRUE(user);
        EXPECT_TRUE(within2s([&] { return contactLines().contains(road.name); }));

        TestDialogs().queue([&](QDialog& d) {
            ASSERT_TRUE(dynamic_cast<DirectorySettingsDialog&>(d).SelectUser(user->Reference()));
            // The Yes answer is queued before Remove is clicked, because the confirmation box
            // opens during that click.
            TestMessageBoxes().queue(MsgResult::Yes);
            click(d, "cmdRemove");
            click(d, "cmdClose");
        });
        road.openSettings();
        // After removal the login no longer resolves, and the list must drop the name while
        // keeping Admin.
        EXPECT_EQ(directory()->GetContactByLoginName(road.login), nullptr);
        EXPECT_TRUE(within2s([&] { return !contactLines().contains(road.name); }));
        EXPECT_TRUE(contactLines().contains(QStringLiteral("Admin")));
    }
}
