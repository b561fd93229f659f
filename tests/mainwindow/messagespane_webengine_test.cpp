/*
 * Drives the main window's messages pane through its web-engine page the way a user does. It
 * checks what each time window lists, what every toolbar key and page link does, and how the page
 * holds up against templates, imports from another process and listener text meant to run or fetch
 * something. The fixture logs in, registers TestMessageWindow as the e-mail and SMS window so each
 * opened message can be inspected, and shows the messages tab. Nearly every step in the page is
 * asynchronous, so each helper connects to a pane signal or callback and waits with WaitFor before
 * a test reads a result. Tests usually store messages, call showWindow, tick or click, then check
 * the database, the message boxes shown and the windows opened.
 */
#include "mainwindowfixture.h"

#include "core/dialogs/frmchoosecategorytree.h"
#include "core/dialogs/frmgoodinputbox.h"
#include "core/printing/frmhtmlprintpreview.h"
#include "core/windows/editwindows.h"
#include "mainwindow/messagetickboxes.h"
#include "mainwindow/panes/messagespane.h"
#include "platform/messagesdb/controls/umessagebasic.h"
#include "platform/messagesdb/controls/umessageslist.h"
#include "platform/messagesdb/messagemime.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/messagesdb/orlixmessagelist.h"
#include "platform/mime/mimemessage.h"
#include "platform/system/folders.h"
#include "platform/ui/forms.h"
#include "platform/web/documentwalk.h"
#include "platform/web/uwebbrowser.h"
#include "platform/web/webbrowser.h"
#include "support/toolbarfit.h"
#include "support/toolrun.h"
#include "support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cmath>
#include <optional>
#include <tuple>

namespace {

// The e-mail and SMS windows as the openers see them: what they were given is kept.
class TestMessageWindow : public QWidget, public MessageWindow {
public:
    // Hands back exactly the pointer SetMessage last stored, so a test sees the message object the
    // pane built for the window.
    std::shared_ptr<OrlixMessage> Message() const override { return message; }
    void SetMessage(const std::shared_ptr<OrlixMessage>& m) override { message = m; }
    void SetEditable(bool e) override { editable = e; }
    // Whatever the pane passed to SetMessage; the reply, forward, open and new-message tests read
    // its Reference, Kind, Folder and Subject.
    std::shared_ptr<OrlixMessage> message;
    bool editable = false;
};

// Runs script in the page's application world and blocks until the callback delivers its value, so
// tests can read JavaScript results in line. The application world shares the page's DOM but not
// the page's own script globals. If the answer never comes, the expectation fails and an invalid
// QVariant is returned.
QVariant runInPage(QWebEnginePage* page, const QString& script) {
    std::optional<QVariant> answer;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [&](const QVariant& v) { answer = v; });
    EXPECT_TRUE(WaitFor([&] { return answer.has_value(); }));
    return answer.value_or(QVariant());
}

// Fixture shared by every test below: a logged-in, visible main window showing the messages tab,
// plus helpers that each wait for the asynchronous result they start.
class WebEngineMessagesPane : public MainWindowFixture {
protected:
    // Order matters: the window factories are registered before any test presses a key that opens
    // a message, and the tab is shown only after the window has its size and is visible.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(startLoggedIn(QStringLiteral("/DEBUG=NORMAL")));
        // Both kinds open a TestMessageWindow, so messageWindows() finds every e-mail or SMS
        // window the pane opens and can read the message it was handed.
        Program::Instance().Windows().Register(WindowKind::Email,
                                               [](QWidget*) { return new TestMessageWindow; });
        Program::Instance().Windows().Register(WindowKind::Sms,
                                               [](QWidget*) { return new TestMessageWindow; });
        window->resize(1000, 700);
        window->show();
        window->optMessages_Click();
        // The database exists only after login; store(), the delete checks and the folder moves
        // all go through db().
        ASSERT_NE(db(), nullptr);
    }
    void TearDown() override {
        // Every form Forms::All lists except the main window is deleted, such as message windows a
        // test left open, so none carries over into the next test.
        for (QWidget* w : Forms::All()) {
            if (w != window.get()) {
                delete w;
            }
        }
        MainWindowFixture::TearDown();
    }

    static OrlixDatabase* db() { return Program::Instance().Database(); }
    MessagesPane* pane() const { return window->messagesPane; }
    WebBrowser* browser() const { return window->ctlMessageBrowser->Browser(); }
    // The page of the browser hosted in ctlMessageBrowser; runInPage and clickLink work against
    // it.
    QWebEnginePage* page() const { return browser()->View()->page(); }

    // Builds a text message from the given parts, files it in the Inbox as the given kind, stores
    // it and returns the reference read back after StoreMessage. Callers keep that reference to
    // tick, delete or look up the message later.
    qint32 store(const QString& subject, qint64 secondsOld, qint32 kind = OrlixMessage::KindEmail,
                 const QString& body = QStringLiteral("Please play my song."),
                 const QString& from = QStringLiteral("Ann Listener <ann@example.org>")) {
        auto m = std::make_shared<OrlixMessage>();
        m->SetMessageBytes(BuildTextMessage(from, QStringLiteral("studio@station.example"), subject,
                                            body, QDateTime()));
        m->SetKind(kind);
        m->SetFolder(OrlixDatabase::kInboxFolder);
        // The reply test expects a reply built from one of these messages to carry this same 77.
        m->SetInheritedValue(77);
        // The time windows filter on this date: a message stored 3 * 3600 seconds old is in the
        // 240-minute window, one 5 * 3600 seconds old is not.
        m->SetReceivedDate(QDateTime::currentDateTimeUtc().addSecs(-secondsOld));
        bool ok = false;
        db()->StoreMessage(*m, ok);
        EXPECT_TRUE(ok);
        return m->Reference();
    }

    // Picks a time window as the user does and waits for the list it builds.
    void showWindow(int minutes) {
        // The combo's items carry their window in minutes as item data, -1 among them; a value no
        // item holds fails the test here.
        const int index = window->comboMessageFilter->findData(minutes);
        ASSERT_GE(index, 0);
        window->comboMessageFilter->setCurrentIndex(index);
        bool shown = false;
        // Connected before the click so a ListShown emitted during comboMessageFilter_Click is not
        // missed; the connection is dropped before shown goes out of scope.
        const auto c = QObject::connect(pane(), &MessagesPane::ListShown, [&] { shown = true; });
        window->comboMessageFilter_Click();
        EXPECT_TRUE(WaitFor([&] { return shown; }));
        QObject::disconnect(c);
        ASSERT_NE(browser(), nullptr);
        // A pick can queue further rebuilds; waiting them out keeps a later tick from landing on a
        // page about to be replaced.
        waitQuiet();
    }
    // Lets a rebuild that changes queued run to its end.
    void waitQuiet() {
        // Waits up to 300 ms for another ListShown; each one seen starts a fresh wait by
        // recursion, so it returns only after 300 ms with no new list. It therefore always costs
        // at least 300 ms.
        bool shown = false;
        const auto c = QObject::connect(pane(), &MessagesPane::ListShown, [&] { shown = true; });
        // The result of WaitFor is deliberately ignored: silence for the whole 300 ms is the
        // expected end.
        WaitFor([&] { return shown; }, 300);
        QObject::disconnect(c);
        if (shown) {
            waitQuiet();
        }
    }

    QList<DocumentInput> inputs() {
        std::optional<QList<DocumentInput>> got;
        QObject scope; // a late answer is dropped with it
        // The answer arrives through a callback bound to scope; each DocumentInput carries the
        // input's name and checked state, which listed() and the tick tests read.
        window->ctlMessageBrowser->ReadInputs(&scope,
                                              [&](const QList<DocumentInput>& in) { got = in; });
        EXPECT_TRUE(WaitFor([&] { return got.has_value(); }));
        return got.value_or(QList<DocumentInput>());
    }
    QList<qint32> ticked() {
        std::optional<QList<qint32>> got;
        // The pane answers through a callback with the ids of ticked boxes, so this waits for it
        // like inputs() does.
        pane()->GetSelectedMessageIds([&](const QList<qint32>& t) { got = t; });
        EXPECT_TRUE(WaitFor([&] { return got.has_value(); }));
        return got.value_or(QList<qint32>());
    }
    static QString boxName(qint32 reference) {
        // Tick boxes on the page are named after the message they select, e.g. reference 42 gives
        // MessageSelected(42).
        return QStringLiteral("MessageSelected(%1)").arg(reference);
    }
    QList<qint32> listed() {
        // References of all tick boxes in page order; a name TickBoxReference cannot read shows as
        // -1, so any stray input makes a list comparison fail.
        QList<qint32> out;
        for (const DocumentInput& in : inputs()) {
            out << TickBoxReference(in.name).value_or(-1);
        }
        return out;
    }
    void tick(const QList<qint32>& references) {
        QStringList names;
        for (const qint32 r : references) {
            names << boxName(r);
        }
        // Ticks through the page and then waits until the pane reports as many ticked ids as asked
        // for; only counts are compared, so callers start from no ticks.
        window->ctlMessageBrowser->SetInputsChecked(names, true);
        EXPECT_TRUE(WaitFor([&] { return ticked().size() == references.size(); }));
    }

    // Runs an action and waits for its end.
    template <typename F> void act(const QString& what, F&& start) {
        bool done = false;
        // done latches: it turns true on the first ActionFinished whose name equals what and stays
        // true whatever finishes after it.
        const auto c = QObject::connect(pane(), &MessagesPane::ActionFinished,
                                        [&](const QString& w) { done = done || w == what; });
        // Started after connecting, so an action that finishes during start() itself is still
        // seen.
        start();
        EXPECT_TRUE(WaitFor([&] { return done; })) << what.toStdString();
        QObject::disconnect(c);
    }
    void press(const QString& key) {
        // The toolbar key doubles as the name ActionFinished reports, so press("delete") returns
        // once "delete" has finished.
        act(key, [&] { window->toolbarMessagesButton(key)->trigger(); });
    }

    // Clicks the first link whose href contains part, as the user does.
    void clickLink(const QString& part) {
        // The script scrolls the first matching anchor into view and returns its centre in
        // viewport coordinates, or an empty list when no href contains part. part is pasted inside
        // a single-quoted JavaScript string, so it must hold no quote.
        const QVariantList at =
            runInPage(page(), QStringLiteral("(function(p){var l=document.querySelectorAll('a');"
                                             "for(var i=0;i<l.length;i++){if(l[i].getAttribute("
                                             "'href').indexOf(p)>=0){l[i].scrollIntoView();"
                                             "var r=l[i].getBoundingClientRect();"
                                             "return[r.left+r.width/2,r.top+r.height/2];}}"
                                             "return[];})('") +
                                  part + QStringLiteral("')"))
                .toList();
        ASSERT_EQ(at.size(), 2) << part.toStdString();
        // Mouse events go to the view's focus proxy, the child widget that takes input for a
        // QWebEngineView.
        QWidget* target = browser()->View()->focusProxy();
        ASSERT_NE(target, nullptr);
        const QPoint point(qRound(at[0].toDouble()), qRound(at[1].toDouble()));
        // Apart in time, as a user's clicks are: two quick ones would make a double click.
        QTest::mouseClick(target, Qt::LeftButton, {}, point, 600);
    }

    QList<TestMessageWindow*> messageWindows() const {
        // Each TestMessageWindow among the open forms, i.e. every e-mail or SMS window the pane
        // opened; tests delete each one once checked so the next count starts from zero.
        QList<TestMessageWindow*> out;
        for (QWidget* w : Forms::All()) {
            if (auto* m = dynamic_cast<TestMessageWindow*>(w)) {
                out << m;
            }
        }
        return out;
    }

    // Answers the folder chooser with folder, or cancels it with 0.
    static void chooseFolder(qint32 folder) {
        // Queued before the key is pressed and run when the chooser opens; the dynamic_cast throws
        // std::bad_cast if some other dialog arrives first.
        TestDialogs().queue([folder](QDialog& d) {
            auto& f = dynamic_cast<frmChooseCategoryTree&>(d);
            if (folder == 0) {
                f.cmdCancel->click();
                return;
            }
            // Every item whose key maps to folder is made current and selected; with no match, OK
            // is still pressed on whatever the chooser had selected.
            for (QTreeWidgetItemIterator it(f.treeCategories); *it != nullptr; ++it) {
                if (frmChooseCategoryTree::FolderOfKey((*it)->data(0, Qt::UserRole).toString()) ==
                    folder) {
                    f.treeCategories->setCurrentItem(*it);
                    (*it)->setSelected(true);
                }
            }
            f.cmdOK->click();
        });
    }

    QStringList boxes() const {
        QStringList out;
        // The text of each message box shown since the last clear, in order; tests clear
        // TestMessageBoxes before an action when they compare this list.
        for (const auto& b : TestMessageBoxes().shown()) {
            out << b.text;
        }
        return out;
    }
};

TEST_F(WebEngineMessagesPane, EachTimeWindowListsWhatArrivedInItAndTheTagGuardHoldsClicks) {
    // One message three hours old and one five hours old, so the 240-minute window is the only one
    // that tells them apart.
    const qint32 three = store(QStringLiteral("Three hours old"), 3 * 3600);
    const qint32 five = store(QStringLiteral("Five hours old"), 5 * 3600);
    struct Case {
        int minutes;
        QList<qint32> listed;
    };
    // Expected lists are in page order, newest first: three before five. Every pick is also saved
    // as the MessageListFilter setting, checked below.
    for (const Case& c : {Case{240, {three}}, Case{720, {three, five}}, Case{1440, {three, five}},
                          Case{-1, {three, five}}}) {
        showWindow(c.minutes);
        EXPECT_EQ(listed(), c.listed) << c.minutes;
        EXPECT_EQ(userSetting(QStringLiteral("MessageListFilter")), QString::number(c.minutes));
    }
    // While the combo is being refilled a click neither saves nor rebuilds.
    window->comboMessageFilter->setProperty("Tag", QStringLiteral("1"));
    // Tag "1" marks the combo as being refilled; with it set the click is ignored, so no ListShown
    // comes within 500 ms and the setting stays at -1 from the last case.
    window->comboMessageFilter->setCurrentIndex(0);
    bool shown = false;
    QObject scope;
    QObject::connect(pane(), &MessagesPane::ListShown, &scope, [&] { shown = true; });
    window->comboMessageFilter_Click();
    EXPECT_FALSE(WaitFor([&] { return shown; }, 500));
    EXPECT_EQ(userSetting(QStringLiteral("MessageListFilter")), QStringLiteral("-1"));
}

TEST_F(WebEngineMessagesPane, TheToolbarIsTheTablesButtonsInOrder) {
    // Action object names give the buttons in toolbar order, separators included.
    QStringList keys;
    for (QAction* a : window->toolbarMessages->actions()) {
        keys << a->objectName();
    }
    EXPECT_EQ(keys, (QStringList{"initsep", "filter",    "sendsep",     "email",       "sms",
                                 "opensep", "open",      "replysep",    "reply",       "replyall",
                                 "forward", "savesep",   "save",        "printsep",    "print",
                                 "delete",  "foldersep", "copymessage", "movemessage", "editsep",
                                 "helpsep", "help"}));
    EXPECT_EQ(window->toolbarMessagesButton(QStringLiteral("movemessage"))->toolTip(),
              QStringLiteral("Move to Folder"));
    // The filter action is the one whose widget is the time window combo.
    EXPECT_EQ(window->toolbarMessages->widgetForAction(
                  window->toolbarMessagesButton(QStringLiteral("filter"))),
              window->comboMessageFilter);
}

// At the main window's design size no button of the messages toolbar goes behind the
// extension button; with captions that do not fit, the pictures show alone.
TEST_F(WebEngineMessagesPane, EveryToolbarButtonShowsAtTheDesignSize) {
    // 15360 / 15 by 10800 / 15 is 1024 by 720, the design size; 1600 by 1000 checks a wider window
    // as well.
    for (const QSize size : {QSize(15360 / 15, 10800 / 15), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        EXPECT_TRUE(ToolbarFit::EveryButtonShows(window->toolbarMessages));
    }
}

// In a narrow main window the starting list still gives each message's subject room to be
// read: the row wraps before the subject column shrinks below 12em.
TEST_F(WebEngineMessagesPane, TheStartingListKeepsTheSubjectReadableInANarrowWindow) {
    // A short subject, a long one with spaces to wrap at, and a long one with nowhere to break.
    store(QStringLiteral("Hi"), 60);
    store(QStringLiteral("Please play the long version of the song my grandmother loved"), 120);
    store(QStringLiteral("Averyveryverylongsubjectwithnoplacetobreakitatallanywhere"), 180);
    // Returns the narrowest subject cell's width in ems of that cell's own font size, or -1 until
    // exactly three subject cells exist.
    const char* const measure = R"(
        (() => {
            const cells = Array.from(document.querySelectorAll('.subject'));
            if (cells.length !== 3) return -1;
            let narrowest = Infinity;
            for (const c of cells) {
                const em = parseFloat(getComputedStyle(c).fontSize);
                narrowest = Math.min(narrowest, c.getBoundingClientRect().width / em);
            }
            return narrowest;
        })())";
    // 800 is narrower than the design width of 1024; each width rebuilds the list through
    // showWindow.
    for (const int width : {800, 15360 / 15, 1600}) {
        SCOPED_TRACE(width);
        window->resize(width, 700);
        showWindow(240);
        double ems = -1;
        // Polled for up to 2 s because layout may still settle after ListShown; the WaitFor result
        // is dropped and the EXPECT below reports the last width measured.
        WaitFor(
            [&] {
                ems = runInPage(page(), QLatin1String(measure)).toDouble();
                return ems >= 12;
            },
            2000);
        EXPECT_GE(ems, 12.0) << "the narrowest subject cell is " << ems << "em wide";
        // Allows one pixel over the view's width before calling it sideways scrolling.
        EXPECT_LE(page()->contentsSize().width(), browser()->View()->width() + 1)
            << "the page scrolls sideways";
    }
}

namespace {
// Where a page draws each character of `reads` (blanks left out), found in that order in the
// text of the first `rows` element whose text holds `anchor`: [left, top] per character, or a
// string saying what is missing.
QString characterBoxesScript(const QString& rows, const QString& anchor, const QString& reads) {
    // Blanks are dropped from what is searched, so only the characters that draw are located.
    QString wanted = reads;
    wanted.remove(QLatin1Char(' '));
    // Makes a JavaScript string literal by JSON-encoding a one-element array and stripping the
    // brackets: a"b becomes ["a\"b"] and then "a\"b", with quotes and control characters escaped.
    const auto literal = [](const QString& text) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    };
    // The script joins the row's text nodes into one string while at records each character's node
    // and offset, so an index in text maps back to a one-character Range. Each search resumes
    // after the last match, so the wanted characters must occur in order; the first that does not
    // ends the script with an error string instead of JSON.
    return QStringLiteral(R"((function(rows, anchor, wanted) {
        const row = Array.from(document.querySelectorAll(rows))
                         .find(e => e.textContent.includes(anchor));
        if (!row) return 'no row holds ' + anchor;
        const at = [];
        let text = '';
        const walk = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
        for (let n = walk.nextNode(); n; n = walk.nextNode()) {
            for (let i = 0; i < n.data.length; ++i) at.push([n, i]);
            text += n.data;
        }
        const boxes = [];
        let from = 0;
        for (const c of wanted) {
            const i = text.indexOf(c, from);
            if (i < 0) return 'not shown in order: ' + c;
            const range = document.createRange();
            range.setStart(at[i][0], at[i][1]);
            range.setEnd(at[i][0], at[i][1] + 1);
            const r = range.getBoundingClientRect();
            boxes.push([r.left, r.top]);
            from = i + 1;
        }
        return JSON.stringify(boxes);
    })(%1, %2, %3))")
        .arg(literal(rows), literal(anchor), literal(wanted));
}

// Each character's box right of the one before it on its line, or on a line below it where the
// text wraps: the text reads in the order it was written. `oneLine`: no wrap is allowed.
::testing::AssertionResult ReadsLeftToRight(const QVariant& measured, bool oneLine) {
    // A measurement that is not a non-empty JSON array is the script's error text, and the failure
    // carries it.
    const QJsonDocument boxes = QJsonDocument::fromJson(measured.toString().toUtf8());
    if (!boxes.isArray() || boxes.array().isEmpty()) {
        return ::testing::AssertionFailure() << measured.toString().toStdString();
    }
    // Start far below any real box so the first character passes both checks.
    double top = -1e9;
    double before = -1e9;
    for (qsizetype i = 0; i < boxes.array().size(); ++i) {
        const QJsonArray box = boxes.array().at(i).toArray();
        const double left = box.at(0).toDouble();
        const double boxTop = box.at(1).toDouble();
        // Tops within 2 px count as one line. A character lower than the one before starts a new
        // line: allowed unless oneLine, and its left is not compared since a wrapped line starts
        // again at the left. E.g. [10,0],[18,0],[4,20] pass with oneLine false; [10,0],[8,0] fails
        // as drawn left.
        if (i > 0 && boxTop > top + 2) {
            if (oneLine) {
                return ::testing::AssertionFailure() << "character " << i << " is on another line";
            }
        } else if (boxTop < top - 2) {
            return ::testing::AssertionFailure() << "character " << i << " is on a line above";
        } else if (left <= before) {
            return ::testing::AssertionFailure()
                   << "character " << i << " is drawn left of the one before it";
        }
        top = boxTop;
        before = left;
    }
    // Success still carries the boxes so a passing run logs what was measured.
    return ::testing::AssertionSuccess() << measured.toString().toStdString();
}
} // namespace

// A listener's address reads in the order it was written on the list page and in the
// printout: an override at the end of the name reverses nothing, a right-to-left name swaps
// no groups of the number after it, and in a one-line station template the subject stands
// right of the From.
TEST_F(WebEngineMessagesPane, AddressesReadInTheOrderTheyWereWrittenOnThePageAndInPrint) {
    // The right-to-left name for the SMS sender; the row below anchors on the number, not on this
    // name.
    const QString hebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    const qint32 email = store(QStringLiteral("Request"), 60, OrlixMessage::KindEmail,
                               QStringLiteral("Please play my song."),
                               QStringLiteral("\"Ctl Name\u202e\" <ctl@example.org>"));
    // An SMS reaches the store as the program made it: the sender kept in its private header.
    auto sms = std::make_shared<OrlixMessage>();
    // Stored by hand rather than through store() so it goes in as a parsed MimeMessage, with the
    // sender in its private header.
    sms->SetCDOMessage(MimeMessage::FromBytes(
        BuildTextMessage(hebrew + QStringLiteral(" <07700 900123>"), QStringLiteral("81234"),
                         QStringLiteral("Traffic"), QStringLiteral("Queue at 9."), QDateTime())));
    sms->SetKind(OrlixMessage::KindSms);
    sms->SetFolder(OrlixDatabase::kInboxFolder);
    sms->SetReceivedDate(QDateTime::currentDateTimeUtc().addSecs(-120));
    bool stored = false;
    db()->StoreMessage(*sms, stored);
    ASSERT_TRUE(stored);
    // The starting template is read once so the first pass can write it back unchanged; each pass
    // overwrites the file and showWindow rebuilds the page from it.
    const QString listTemplate = db()->TemplatesPath() + QStringLiteral("/Messages-List.htm");
    QFile startingTemplate(listTemplate);
    ASSERT_TRUE(startingTemplate.open(QIODevice::ReadOnly));
    const QByteArray starting = startingTemplate.readAll();
    startingTemplate.close();
    // A minimal template whose only row is a no-wrap div of class m holding the tick box, the
    // linked From and the subject, so From and subject share one line.
    const QByteArray oneLine =
        "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>"
        "<OCP_MESSAGES_REPEAT><div class='m' style='white-space: nowrap'>"
        "<OCP_MESSAGE_SELECT> <a href='<OCP_MESSAGE_OPENLINK>'><OCP_MESSAGE_FROM></a> "
        "<OCP_MESSAGE_SUBJECT></div></OCP_MESSAGES_REPEAT></body></html>";
    struct Row {
        const char* what;
        QString anchor;
        QString address;
        QString subject;
    };
    // Each row is found by an anchor inside its address; address is what must read in order,
    // without the override and without the right-to-left name, so only the number's groups are
    // checked for that row.
    const Row rows[] = {
        {"an override closing the name", QStringLiteral("ctl@example.org"),
         QStringLiteral("Ctl Name <ctl@example.org>"), QStringLiteral("Request")},
        {"a right-to-left name before a number", QStringLiteral("900123"),
         QStringLiteral("<07700 900123>"), QStringLiteral("Traffic")},
    };
    // Pass one restores the starting template, where a row may wrap and the subject need not stand
    // beside the From; pass two requires the address and subject on one line.
    for (const auto& [name, bytes, subjectBeside] :
         {std::tuple{"the starting template", starting, false},
          std::tuple{"a one-line template", oneLine, true}}) {
        SCOPED_TRACE(name);
        QFile file(listTemplate);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        showWindow(240);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            const QString reads =
                row.address + (subjectBeside ? QStringLiteral(" ") + row.subject : QString());
            const QVariant measured =
                runInPage(page(), characterBoxesScript(QStringLiteral(".m"), row.anchor, reads));
            EXPECT_TRUE(ReadsLeftToRight(measured, subjectBeside));
        }
    }

    // Every input box raised from here on is answered with OK, so the print command runs through
    // to its preview.
    TestDialogs().answerEvery<frmGoodInputBox>([](frmGoodInputBox& box) { box.cmdOk()->click(); });
    tick({email});
    press(QStringLiteral("print"));
    frmHTMLPrintPreview* preview = nullptr;
    // Waits for a visible print preview whose browser has finished loading a local file; the last
    // visible one found is kept.
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<frmHTMLPrintPreview*>(w); p != nullptr && p->isVisible()) {
                preview = p;
            }
        }
        return preview != nullptr && preview->WebBrowser1->CurrentUrl().isLocalFile() &&
               !preview->WebBrowser1->IsLoading();
    }));
    // In the printout rows are table cells, and the e-mail's cell is the one holding ctl@.
    const QString script = characterBoxesScript(QStringLiteral("td"), QStringLiteral("ctl@"),
                                                QStringLiteral("Ctl Name <ctl@example.org>"));
    QVariant printed;
    // Polled for up to 10 s until the script returns a JSON array rather than an error string.
    EXPECT_TRUE(WaitFor(
        [&] {
            printed = runInPage(preview->WebBrowser1->View()->page(), script);
            return printed.toString().startsWith(QLatin1Char('['));
        },
        10000))
        << printed.toString().toStdString();
    EXPECT_TRUE(ReadsLeftToRight(printed, false)) << "the printout";
    delete preview;
}

// Each key that needs ticked messages, pressed with none ticked, shows the same exclamation box,
// whose text speaks of opening whichever key was pressed.
TEST_F(WebEngineMessagesPane, KeysThatNeedATickSayOpenWhenNothingIsTicked) {
    store(QStringLiteral("One"), 60);
    showWindow(240);
    for (const char* key : {"delete", "print", "copymessage", "movemessage", "save", "help"}) {
        TestMessageBoxes().clear();
        press(QLatin1String(key));
        EXPECT_EQ(boxes(),
                  QStringList{QStringLiteral("You must select at least one message to open")})
            << key;
        EXPECT_EQ(TestMessageBoxes().shown().front().icon, MsgIcon::Exclamation);
    }
    TestMessageBoxes().clear();
    // The open button is clicked directly and reports through ActionFinished as "open".
    act(QStringLiteral("open"),
        [&] { QTest::mouseClick(window->cmdMessagesOpen, Qt::LeftButton); });
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("You must select at least one message to open")});
    // Nothing was deleted or changed: the single stored message is still there.
    EXPECT_EQ(db()->GetMessages(QString())->Count(), 1);
}

TEST_F(WebEngineMessagesPane, DeleteTakesTheTickedMessagesWithoutAQuestion) {
    const qint32 a = store(QStringLiteral("A"), 60);
    const qint32 b = store(QStringLiteral("B"), 120);
    const qint32 c = store(QStringLiteral("C"), 180);
    showWindow(240);
    tick({a});
    press(QStringLiteral("delete"));
    EXPECT_EQ(db()->GetMessage(a), nullptr);
    // Lets the rebuild after the first delete finish so the next ticks land on the new page.
    waitQuiet();
    tick({b, c});
    press(QStringLiteral("delete"));
    EXPECT_EQ(db()->GetMessage(b), nullptr);
    EXPECT_EQ(db()->GetMessage(c), nullptr);
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    waitQuiet();
    // After both deletes the rebuilt page holds no tick boxes at all.
    EXPECT_TRUE(inputs().isEmpty());
}

TEST_F(WebEngineMessagesPane, SaveAndHelpOnlyClearTheTicks) {
    const qint32 a = store(QStringLiteral("A"), 60);
    const qint32 b = store(QStringLiteral("B"), 120);
    showWindow(240);
    for (const char* key : {"save", "help"}) {
        tick({a, b});
        press(QLatin1String(key));
        // Polled because the pane reports ticks asynchronously after the action finishes.
        EXPECT_TRUE(WaitFor([&] { return ticked().isEmpty(); })) << key;
    }
    EXPECT_EQ(db()->GetMessages(QString())->Count(), 2);
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
}

TEST_F(WebEngineMessagesPane, ReplyReplyAllAndForwardTakeExactlyOneTick) {
    const qint32 a = store(QStringLiteral("Song request"), 60, OrlixMessage::KindEmail);
    const qint32 b = store(QStringLiteral("Other"), 120);
    showWindow(240);
    struct Case {
        QToolButton* button;
        const char* key;
        QString none;
        QString two;
    };
    const QString replyNone = QStringLiteral("You must select a message to 'Reply' to");
    const QString replyTwo = QStringLiteral("You can only 'Reply' to one message at a time");
    // Reply and Reply All share their texts, Forward has its own. Each case clicks with nothing
    // ticked, then with a and b ticked, then with a alone.
    for (const Case& c : {Case{window->cmdMessagesReply, "reply", replyNone, replyTwo},
                          Case{window->cmdMessagesReplyAll, "replyall", replyNone, replyTwo},
                          Case{window->cmdMessagesForward, "forward",
                               QStringLiteral("You must select a message to 'Forward'"),
                               QStringLiteral("You can only 'Forward' one message at a time")}}) {
        TestMessageBoxes().clear();
        act(QLatin1String(c.key), [&] { QTest::mouseClick(c.button, Qt::LeftButton); });
        tick({a, b});
        act(QLatin1String(c.key), [&] { QTest::mouseClick(c.button, Qt::LeftButton); });
        EXPECT_EQ(boxes(), (QStringList{c.none, c.two})) << c.key;
        EXPECT_EQ(ticked(), (QList<qint32>{a, b})) << c.key; // both ticks stay
        // Unticks b so exactly one tick remains for the third click.
        window->ctlMessageBrowser->SetInputsChecked({boxName(b)}, false);
        ASSERT_TRUE(WaitFor([&] { return ticked() == QList<qint32>{a}; }));
        act(QLatin1String(c.key), [&] { QTest::mouseClick(c.button, Qt::LeftButton); });
        // With exactly one tick the action opens one window holding a new, unsaved message.
        ASSERT_EQ(messageWindows().size(), 1) << c.key;
        const std::shared_ptr<OrlixMessage> made = messageWindows().front()->message;
        ASSERT_TRUE(made);
        // Reference 0, folder 6, no flags and the e-mail kind; the 77 is the value store() set on
        // a, carried over to the new message.
        EXPECT_EQ(made->Reference(), 0);
        EXPECT_EQ(made->Folder(), 6);
        EXPECT_EQ(made->Flags(), 0);
        EXPECT_EQ(made->Kind(), OrlixMessage::KindEmail);
        EXPECT_EQ(made->InheritedValue(), 77);
        EXPECT_TRUE(made->Edited());
        EXPECT_FALSE(made->ReceivedDate().isValid());
        // Forward subjects start with FW, Reply and Reply All with "RE: ".
        EXPECT_TRUE(made->Subject().startsWith(QLatin1String(c.key) == QLatin1String("forward")
                                                   ? QStringLiteral("FW")
                                                   : QStringLiteral("RE: ")))
            << made->Subject().toStdString();
        EXPECT_TRUE(WaitFor([&] { return ticked().isEmpty(); }));
        // Deleted so the next case's count of one window starts from none.
        delete messageWindows().front();
    }
}

TEST_F(WebEngineMessagesPane, OpeningTwelveStopsAtTheWindowLimitAndClearsTheTicks) {
    QList<qint32> all;
    // Twelve messages a second apart, two more than the pane allows open.
    for (int i = 0; i < 12; ++i) {
        all << store(QStringLiteral("Message %1").arg(i), 60 + i);
    }
    showWindow(240);
    tick(all);
    act(QStringLiteral("open"),
        [&] { QTest::mouseClick(window->cmdMessagesOpen, Qt::LeftButton); });
    // Opening stops at ten windows and one message box says so, after which every tick is cleared.
    EXPECT_EQ(messageWindows().size(), 10);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "You cannot have more than 10 Message windows open simultaneously")});
    EXPECT_TRUE(WaitFor([&] { return ticked().isEmpty(); }));
}

TEST_F(WebEngineMessagesPane, MoveAndCopyGoThroughTheFolderChooser) {
    const qint32 a = store(QStringLiteral("A"), 60);
    const qint32 b = store(QStringLiteral("B"), 120);
    showWindow(240);
    const qint32 sent = OrlixDatabase::kSentFolder;

    // Cancelled: nothing changes and nothing is announced.
    int announced = 0;
    QObject scope;
    // announced counts MessageChanged emissions: a cancel leaves it at 0, and a copy of two
    // messages raises it to 1, one announcement per command rather than per message.
    QObject::connect(db(), &OrlixDatabase::MessageChanged, &scope, [&] { ++announced; });
    tick({a, b});
    chooseFolder(0);
    press(QStringLiteral("copymessage"));
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(db()->GetMessages(QString())->Count(), 2);

    tick({a, b});
    chooseFolder(sent);
    press(QStringLiteral("copymessage"));
    EXPECT_EQ(db()->GetMessages(QStringLiteral("[Folder]=%1").arg(sent))->Count(), 2)
        << boxes().join(QLatin1Char('\n')).toStdString() << TestDialogs().shown().size();
    EXPECT_EQ(announced, 1);
    // Lets the rebuild after the copy finish before the next ticks.
    waitQuiet();

    tick({a});
    chooseFolder(sent);
    press(QStringLiteral("movemessage"));
    EXPECT_EQ(db()->GetMessage(a)->Folder(), sent);
    EXPECT_EQ(db()->GetMessage(b)->Folder(), OrlixDatabase::kInboxFolder);
    waitQuiet();
    EXPECT_EQ(listed(), QList<qint32>{b}); // the list shows the Inbox
}

TEST_F(WebEngineMessagesPane, ThePagesLinksOpenAndDeleteOneMessage) {
    const qint32 a = store(QStringLiteral("Open me"), 60);
    const qint32 b = store(QStringLiteral("Delete me"), 120);
    showWindow(240);
    const QString open = QStringLiteral("openmessage(%1)").arg(a);
    act(QStringLiteral("orlix://") + open, [&] { clickLink(open); });
    ASSERT_EQ(messageWindows().size(), 1);
    EXPECT_EQ(messageWindows().front()->message->Reference(), a);

    const QString remove = QStringLiteral("deletemessage(%1)").arg(b);
    act(QStringLiteral("orlix://") + remove, [&] { clickLink(remove); });
    EXPECT_EQ(db()->GetMessage(b), nullptr);
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    waitQuiet();
    // After the delete the browser is back on the rendered page file.
    EXPECT_EQ(browser()->CurrentUrl(), QUrl::fromLocalFile(MessagesPane::RenderedPagePath()));
}

TEST_F(WebEngineMessagesPane, WebLinksGoToTheDesktopAndOtherLinksAreRefused) {
    store(QStringLiteral("A"), 60);
    showWindow(240);
    // A station's own template may carry links of every kind.
    const QString path = MessagesPane::RenderedPagePath();
    // The rendered page file is overwritten and navigated to directly, so the links come straight
    // from this HTML.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><a href='https://station.example/'>site</a><br>"
            "<a href='mailto:desk@station.example'>mail</a><br>"
            "<a href='ftp://files.example/x'>ftp</a><br>"
            "<a href='orlix://DeleteMessages'>all</a></body></html>");
    f.close();
    bool loaded = false;
    QObject scope;
    QObject::connect(browser(), &WebBrowser::LoadFinished, &scope, [&] { loaded = true; });
    ASSERT_TRUE(window->ctlMessageBrowser->Navigate(path));
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    waitQuiet();

    clickLink(QStringLiteral("https:"));
    // opened is the fixture's record of URLs handed to the desktop; https and mailto each add one,
    // in click order.
    EXPECT_TRUE(WaitFor([&] { return opened.size() == 1; }));
    clickLink(QStringLiteral("mailto"));
    EXPECT_TRUE(WaitFor([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://station.example/")),
                                   QUrl(QStringLiteral("mailto:desk@station.example"))}));
    // An ftp link is refused with a log line, and the browser stays on the page.
    clickLink(QStringLiteral("ftp"));
    EXPECT_TRUE(WaitFor([&] {
        return logTexts().filter(QStringLiteral("refused a link to 'ftp:")).size() == 1;
    })) << logTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(browser()->CurrentUrl(), QUrl::fromLocalFile(path));
    // With nothing ticked, the plural command does nothing and says nothing.
    act(QStringLiteral("orlix://DeleteMessages"),
        [&] { clickLink(QStringLiteral("DeleteMessages")); });
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
    // No further URL reached the desktop after the refused and plural links.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(WebEngineMessagesPane, TheMiniViewShowsTheDetailInsteadOfThePage) {
    store(QStringLiteral("A"), 60);
    showWindow(240);
    // Switches to the mini view: the page and its toolbar hide, the detail pane and its own list
    // show, and the choice is saved.
    window->mnuViewMessageMiniList_Click();
    EXPECT_TRUE(window->mnuViewMessageMiniList->isChecked());
    EXPECT_FALSE(window->ctlMessageBrowser->isVisible());
    EXPECT_FALSE(window->toolbarMessages->isVisible());
    EXPECT_TRUE(window->ctlMessage->isVisible());
    EXPECT_TRUE(window->ctlMessages->DisplayMessageList());
    EXPECT_EQ(userSetting(QStringLiteral("ViewMiniMessageList")), QStringLiteral("1"));
    // The list of its own; picking its message shows it in the detail pane.
    QTreeWidget* list = window->ctlMessages->lstMessages();
    ASSERT_TRUE(list->isVisible());
    const QList<QTreeWidgetItem*> found = list->findItems(QStringLiteral("A"), Qt::MatchExactly, 1);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.front());
    ASSERT_NE(window->ctlMessage->Message(), nullptr);
    EXPECT_EQ(window->ctlMessage->Message()->Subject(), QStringLiteral("A"));
    // Back to the page: a new one is built.
    store(QStringLiteral("B"), 30);
    bool shown = false;
    QObject scope;
    QObject::connect(pane(), &MessagesPane::ListShown, &scope, [&] { shown = true; });
    window->mnuViewMessageMiniList_Click();
    EXPECT_TRUE(window->ctlMessageBrowser->isVisible());
    EXPECT_TRUE(WaitFor([&] { return shown && inputs().size() == 2; }));
}

TEST_F(WebEngineMessagesPane, AnotherComputersMessageShowsWithTicksAndPositionKept) {
    QList<qint32> refs;
    // Sixty messages make the page tall enough to scroll 400 px down.
    for (int i = 0; i < 60; ++i) {
        refs << store(QStringLiteral("Message %1").arg(i), 60 + i);
    }
    showWindow(240);
    // A tick far down the list, near where the page was scrolled.
    const qint32 tickedRef = refs.at(40);
    tick({tickedRef});
    browser()->SetScrollPosition(QPoint(0, 400));
    std::optional<QPoint> before;
    // Polled until the scroll read back is below the top, since SetScrollPosition takes effect
    // asynchronously; before keeps the position reached.
    ASSERT_TRUE(WaitFor([&] {
        std::optional<QPoint> at;
        QObject scope;
        browser()->ReadScrollPosition(&scope, [&](QPoint p) { at = p; });
        WaitFor([&] { return at.has_value(); });
        before = at;
        return at && at->y() > 0;
    }));

    // The delivering program stores one from another process.
    const ToolRun run = RunTool(QStringLiteral(ORLIX_MESSAGES_TOOL),
                                {QStringLiteral("import"), folder("db"),
                                 QStringLiteral(ORLIX_FIXTURES "/messages/listener-request.eml")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // The watch looks once a second: well within this, however busy the machine.
    ASSERT_TRUE(WaitFor([&] { return inputs().size() == 61; }, 10000));
    waitQuiet();
    // The rebuild for the imported message keeps the tick and the scroll position.
    EXPECT_EQ(ticked(), QList<qint32>{tickedRef});
    std::optional<QPoint> after;
    QObject scope;
    browser()->ReadScrollPosition(&scope, [&](QPoint p) { after = p; });
    ASSERT_TRUE(WaitFor([&] { return after.has_value(); }));
    EXPECT_EQ(*after, *before);
}

TEST_F(WebEngineMessagesPane, ListenerTextRunsNoScriptAndAddsNoTickOrLink) {
    // The subject carries a script, a quote break-out with an orlix link, and an input named like
    // a tick box; the second message has a subject of 1024 * 1024 characters.
    store(QStringLiteral("<script>document.title='ran'</script>"
                         "\"><a href=\"orlix://deletemessages\">x</a>"
                         "<input name=\"MessageSelected99\" checked>"),
          60);
    store(QString(1024 * 1024, QLatin1Char('w')), 120);
    showWindow(240);
    // Only the two real tick boxes, both unticked.
    EXPECT_EQ(inputs().size(), 2);
    for (const DocumentInput& in : inputs()) {
        EXPECT_FALSE(in.checked);
    }
    EXPECT_NE(runInPage(page(), QStringLiteral("document.title")).toString(),
              QStringLiteral("ran"));
    EXPECT_EQ(runInPage(page(), QStringLiteral("document.querySelectorAll('a').length")).toInt(),
              2 * 3); // open, print and delete of each
    EXPECT_EQ(
        runInPage(page(), QStringLiteral("document.querySelectorAll('script').length")).toInt(), 0);
}

TEST_F(WebEngineMessagesPane, HostileBodiesAndAStationTemplateReachNoListenerAndRunNothing) {
    // A local TCP server stands in the way of a remote host: any picture or script fetched from
    // remote would reach it as a connection.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString remote = QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort());
    // A station's own template may name remote pictures and scripts: never fetched or run.
    QFile station(db()->TemplatesPath() + QStringLiteral("/Messages-List.htm"));
    ASSERT_TRUE(station.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The station template loads a remote script and picture and carries a javascript: link, with
    // rows of tick box, subject and summary.
    station.write((QStringLiteral("<html><head><script src='") + remote +
                   QStringLiteral("/s.js'></script></head><body><img src='") + remote +
                   QStringLiteral("/logo.png'><a id='js' href='javascript:document.title=\"ran\"'>"
                                  "js</a><table><OCP_MESSAGES_REPEAT><tr><td>"
                                  "<OCP_MESSAGE_SELECT></td><td><OCP_MESSAGE_SUBJECT></td><td>"
                                  "<OCP_MESSAGE_SUMMARY></td></tr></OCP_MESSAGES_REPEAT>"
                                  "</table></body></html>"))
                      .toUtf8());
    station.close();
    // The body holds a remote picture and a javascript: link; the template shows it only through
    // its summary.
    store(QStringLiteral("Body with a picture"), 60, OrlixMessage::KindEmail,
          QStringLiteral("<img src='") + remote +
              QStringLiteral("/x.png'><a href='javascript:alert(1)'>x</a>"));
    // Raw 8-bit and mis-declared charsets of the corpus, as the delivering program stores them.
    for (const char* name : {"raw-8bit-headers.eml", "missing-charset-windows-1252-bytes.eml",
                             "encoded-subject-koi8r.eml"}) {
        const ToolRun run =
            RunTool(QStringLiteral(ORLIX_MESSAGES_TOOL),
                    {QStringLiteral("import"), folder("db"),
                     QStringLiteral(ORLIX_FIXTURES "/mime/") + QLatin1String(name)});
        ASSERT_EQ(run.Code, 0) << name << run.Err.toStdString();
    }
    // Makes the database look for the imported messages before the list is built.
    db()->CheckForChanges();
    showWindow(240);
    // Four tick boxes: the stored message and the three imported.
    EXPECT_EQ(inputs().size(), 4);
    EXPECT_EQ(runInPage(page(), QStringLiteral("document.querySelectorAll('a').length")).toInt(),
              1); // the template's own
    // The template's javascript: link is refused with a log line and its script never sets the
    // title.
    clickLink(QStringLiteral("javascript"));
    EXPECT_TRUE(WaitFor([&] {
        return logTexts().filter(QStringLiteral("refused a link to 'javascript:")).size() == 1;
    }));
    EXPECT_NE(runInPage(page(), QStringLiteral("document.title")).toString(),
              QStringLiteral("ran"));
    EXPECT_FALSE(listener.hasPendingConnections());
    // waitForNewConnection(0) returns at once; it must find no connection to the listener.
    EXPECT_FALSE(listener.waitForNewConnection(0));
}

// With ORLIX_SCREENSHOTS set, the tab with sample messages is saved in both views.
TEST_F(WebEngineMessagesPane, TheMessagesTabDrawsInBothViews) {
    window->resize(1280, 800);
    store(QStringLiteral("Request for the breakfast show"), 600);
    store(QStringLiteral("Traffic: queue on the ring road"), 1800, OrlixMessage::KindSms);
    store(QStringLiteral("Competition answer: B"), 3600);
    showWindow(240);
    const QString shots = qEnvironmentVariable("ORLIX_SCREENSHOTS");
    // Both passes grab the window; after the first the mini view is switched on so the second
    // image shows it.
    for (const char* name : {"messages-list", "messages-mini"}) {
        const QImage image = window->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        if (!shots.isEmpty()) {
            EXPECT_TRUE(image.save(shots + QLatin1Char('/') + QLatin1String(name) +
                                   QStringLiteral(".png")));
        }
        if (QLatin1String(name) == QLatin1String("messages-list")) {
            window->mnuViewMessageMiniList_Click();
            EXPECT_TRUE(window->ctlMessage->isVisible());
        }
    }
}

TEST_F(WebEngineMessagesPane, AFolderPickedInTheTreeIsListedUntickedAndFollowsChanges) {
    const qint32 a = store(QStringLiteral("In the inbox"), 60);
    const qint32 b = store(QStringLiteral("Filed away"), 120);
    QTreeWidget* folders = window->ctlMessages->tvwFolders();
    const QList<QTreeWidgetItem*> found =
        folders->findItems(QStringLiteral("Archive"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // The folder number is what follows the first character of the item's key.
    const qint32 archive = found.front()->data(0, Qt::UserRole).toString().mid(1).toInt();
    ASSERT_GT(archive, 0);
    bool ok = false;
    // b is filed in the archive before the list is built, so the Inbox page lists only a.
    db()->MoveMessage(b, archive, ok);
    ASSERT_TRUE(ok);
    showWindow(240);
    EXPECT_EQ(listed(), QList<qint32>{a});
    tick({a});

    // Picking a tree item rebuilds the list for that folder; the wait is connected before the pick
    // so its ListShown is seen.
    const auto pick = [&](QTreeWidgetItem* item) {
        bool shown = false;
        QObject scope;
        QObject::connect(pane(), &MessagesPane::ListShown, &scope, [&] { shown = true; });
        folders->setCurrentItem(item);
        EXPECT_TRUE(WaitFor([&] { return shown; }));
        waitQuiet();
    };
    pick(found.front());
    EXPECT_EQ(window->ctlMessages->CurrentFolder(), archive);
    EXPECT_EQ(listed(), QList<qint32>{b});

    // A change is shown in the folder picked, within the same time window.
    const qint32 c = store(QStringLiteral("Filed later"), 30);
    db()->MoveMessage(c, archive, ok);
    ASSERT_TRUE(ok);
    // The moved message shows in the archive without a new pick, newest first: c before b.
    EXPECT_TRUE(WaitFor([&] { return listed() == QList<qint32>{c, b}; }));

    // Back to the inbox: asked for by the user, so it starts unticked.
    pick(folders->findItems(QStringLiteral("Inbox"), Qt::MatchExactly | Qt::MatchRecursive)
             .value(0));
    EXPECT_EQ(listed(), QList<qint32>{a});
    EXPECT_TRUE(ticked().isEmpty());
}

TEST_F(WebEngineMessagesPane, APageBuiltOutOfSightIsBuiltAgainWhenTheTabShowsIt) {
    const qint32 a = store(QStringLiteral("A"), 60);
    showWindow(240);
    tick({a});
    window->optContacts_Click();
    ASSERT_FALSE(window->ctlMessageBrowser->isVisible());
    store(QStringLiteral("B"), 30); // rebuilt out of sight
    // The page is rebuilt while hidden, so its inputs already count B.
    ASSERT_TRUE(WaitFor([&] { return inputs().size() == 2; }));
    waitQuiet();
    bool shown = false;
    QObject scope;
    QObject::connect(pane(), &MessagesPane::ListShown, &scope, [&] { shown = true; });
    window->optMessages_Click();
    EXPECT_TRUE(WaitFor([&] { return shown; }));
    waitQuiet();
    // Showing the tab builds the page again, and the tick on a survives both rebuilds.
    EXPECT_EQ(ticked(), QList<qint32>{a});
}

TEST_F(WebEngineMessagesPane, NewEmailAndNewSmsNeedNoTick) {
    showWindow(240);
    const std::pair<const char*, qint32> keys[] = {{"email", OrlixMessage::KindEmail},
                                                   {"sms", OrlixMessage::KindSms}};
    for (const auto& [key, kind] : keys) {
        // No tick is needed: each key opens one window with an unsaved message of its kind.
        press(QLatin1String(key));
        ASSERT_EQ(messageWindows().size(), 1) << key;
        const std::shared_ptr<OrlixMessage> made = messageWindows().front()->message;
        ASSERT_TRUE(made) << key;
        EXPECT_EQ(made->Reference(), 0) << key;
        EXPECT_EQ(made->Kind(), kind) << key;
        delete messageWindows().front();
    }
    EXPECT_TRUE(TestMessageBoxes().shown().empty());
}

TEST_F(WebEngineMessagesPane, PrintShowsTheTickedMessagesInOnePreview) {
    const qint32 a = store(QStringLiteral("First to print"), 60);
    const qint32 b = store(QStringLiteral("Second to print"), 120);
    store(QStringLiteral("Not ticked"), 180);
    // Every input box is answered with OK so the print runs through to its preview.
    TestDialogs().answerEvery<frmGoodInputBox>([](frmGoodInputBox& box) { box.cmdOk()->click(); });
    showWindow(240);
    tick({a, b});
    press(QStringLiteral("print"));
    QList<frmHTMLPrintPreview*> previews;
    // Waits until exactly one visible preview exists, showing that two ticked messages share a
    // single preview.
    ASSERT_TRUE(WaitFor([&] {
        previews.clear();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<frmHTMLPrintPreview*>(w); p != nullptr && p->isVisible()) {
                previews << p;
            }
        }
        return previews.size() == 1;
    }));
    // The filled template the preview shows.
    QFile printed(Folders::PrivateTemp() + QStringLiteral("/Print-Message.htm"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << printed.fileName().toStdString();
    const QString text = QString::fromUtf8(printed.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("First to print")));
    EXPECT_TRUE(text.contains(QStringLiteral("Second to print")));
    EXPECT_FALSE(text.contains(QStringLiteral("Not ticked")));
    EXPECT_TRUE(WaitFor([&] { return ticked().isEmpty(); }));
    // What the window system shows of the preview is the page (white paper, dark text), never
    // a black window.
    frmHTMLPrintPreview* preview = previews.front();
    ASSERT_TRUE(WaitFor([&] {
        return preview->WebBrowser1->CurrentUrl().isLocalFile() &&
               !preview->WebBrowser1->IsLoading();
    }));
    // Samples every seventh pixel inside the browser's rectangle, 4 px in from each edge, counting
    // near-white (gray above 200) and near-black (below 60). It passes when light outnumbers dark
    // more than tenfold and some dark exists: 500 light and 20 dark pass, while 0 dark or 500
    // light with 60 dark fail.
    const auto painted = [&] {
        const QImage shot = preview->screen()->grabWindow(preview->winId()).toImage();
        const QRect page = preview->WebBrowser1->geometry();
        int light = 0;
        int dark = 0;
        for (int y = page.top() + 4; y < page.bottom() - 4; y += 7) {
            for (int x = page.left() + 4; x < page.right() - 4; x += 7) {
                // Points outside the grabbed image are skipped rather than read.
                if (!shot.valid(x, y)) {
                    continue;
                }
                const int level = qGray(shot.pixel(x, y));
                light += level > 200 ? 1 : 0;
                dark += level < 60 ? 1 : 0;
            }
        }
        return light > 10 * dark && dark > 0;
    };
    // Polled for up to 10 s while the preview paints.
    EXPECT_TRUE(WaitFor(painted, 10000));
    delete preview;
}

} // namespace
