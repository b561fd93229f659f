// Outside text where a studio reads it: each place lays out a listener's name, address or line
// so that it reads in the order it was written, whatever direction characters or right-to-left
// letters it holds, and nothing it holds reverses or swaps the fields beside it.

#include "core/dialogs/contactchoiceline.h"
#include "mainwindow/panes/recentmenus.h"
#include "messaging/smsrules.h"
#include "platform/messagesdb/controls/umessagebasic.h"
#include "platform/messagesdb/messagemime.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/system/displaytext.h"
#include "platform/ui/uhtmlscroller.h"
#include "platform/ui/umessageaddress.h"
#include "platform/ui/utalkback.h"
#include "smswindowfixture.h"
#include "support/testhome.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTextLayout>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
// U+05E9 U+05DC U+05D5 U+05DD, four right-to-left letters used as the right-to-left name in
// several cases below.
const QString kHebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"); // "shalom"
// A family: man, zero-width joiner, woman, joiner, girl.
const QString kFamily =
    QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");

// The characters of `visible` found in `shown` in that order, and laid out on one line of a
// left-to-right widget in `font`: each must stand right of the one before it.
::testing::AssertionResult ReadsInOrder(const QString& shown, const QString& visible,
                                        const QFont& font) {
    // For each character of visible, at records its index in shown. Each search starts one past
    // the previous match, so shown characters that are not listed, such as quotes or marks, are
    // skipped; visible "<0" in shown "A <0" gives {2, 3}.
    QList<qsizetype> at;
    qsizetype from = 0;
    for (const QChar c : visible) {
        const qsizetype i = shown.indexOf(c, from);
        if (i < 0) {
            return ::testing::AssertionFailure()
                   << "'" << QString(c).toStdString() << "' is not shown in order";
        }
        at << i;
        from = i + 1;
    }
    // The base direction is forced left to right, as in a left-to-right widget, so any reordering
    // measured comes from the characters of shown themselves.
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The line is far wider than any case so nothing wraps; a second line would restart x and
    // break the comparison.
    line.setLineWidth(100000);
    layout.endLayout();
    // Starting far left lets the first character always pass; each later one must lie strictly to
    // its right.
    qreal before = -1e9;
    for (const qsizetype i : at) {
        // A character that produces no glyph fails rather than being skipped, so text dropped from
        // the drawing cannot pass.
        const QList<QGlyphRun> runs = layout.glyphRuns(static_cast<int>(i), 1);
        if (runs.isEmpty() || runs.front().positions().isEmpty()) {
            return ::testing::AssertionFailure() << "no glyph at " << i;
        }
        const qreal x = runs.front().positions().front().x();
        // Equal x fails too. A run reversed by an override or by right-to-left placement puts
        // later characters left of earlier ones and fails here.
        if (x <= before) {
            return ::testing::AssertionFailure()
                   << "character " << i << " is drawn left of the one before it";
        }
        before = x;
    }
    return ::testing::AssertionSuccess();
}

std::shared_ptr<OrlixMessage> emailFrom(const QString& from) {
    auto m = std::make_shared<OrlixMessage>();
    m->SetMessageBytes(BuildTextMessage(from, QStringLiteral("studio@station.example"),
                                        QStringLiteral("Request"), QStringLiteral("Hi"),
                                        QDateTime()));
    return m;
}
} // namespace

TEST(OutsideTextOrder, EveryPlaceShowsTheFieldsInTheOrderTheyWereWritten) {
    // The right-to-left override inside the quoted name is never closed, so shown raw it would
    // reverse everything after it, including the address.
    const QString overridden = QStringLiteral("\"Ctl Name\u202e\" <ctl@example.org>");
    // A right-to-left name before digits and neutral angle brackets: the case where the number can
    // be drawn on the wrong side of the name.
    const QString hebrewNumber = kHebrew + QStringLiteral(" <07700 900123>");

    uMessageAddress emailFromBox;
    emailFromBox.setReadOnly(true);
    emailFromBox.SetText(overridden);
    uMessageAddress hebrewBox;
    hebrewBox.setReadOnly(true);
    hebrewBox.SetText(hebrewNumber);

    QLineEdit smsFromBox;
    smsFromBox.setReadOnly(true);
    smsFromBox.setText(smsrules::ShownEntries({hebrewNumber}, true));

    TalkbackLine talk;
    talk.TimeMs = QDateTime(QDate(2026, 3, 4), QTime(9, 5)).toMSecsSinceEpoch();
    talk.Name = kHebrew;
    // The override sits mid-text, so the word after it would read reversed if it reached the
    // screen untouched.
    talk.Text = QStringLiteral("07700 900123 \u202eback");
    const QString talkLine = uTalkback::LineText(talk, QDate(2026, 3, 4));

    uMessageBasic mini;
    mini.SetMessage(emailFrom(overridden));
    const QLabel* miniFrom = mini.findChild<QLabel*>(QStringLiteral("lblFrom"));
    ASSERT_NE(miniFrom, nullptr);

    // A line of a contact's history: the subject of a message the listener sent.
    OrlixDatabase history;
    history.SetChangeWatch(0, 0);
    const QString folder = TestHome() + QStringLiteral("/history");
    QDir().mkpath(folder);
    ASSERT_EQ(history.OpenDatabase(folder, QString()), 0);
    OrlixMessage sent;
    sent.SetMessageBytes(BuildTextMessage(
        QStringLiteral("ann@example.org"), QStringLiteral("studio@station.example"),
        QStringLiteral("Play \u202esong 42"), QStringLiteral("Hi"), QDateTime()));
    sent.SetFolder(OrlixDatabase::kInboxFolder);
    bool stored = false;
    history.StoreMessage(sent, stored);
    ASSERT_TRUE(stored);
    QTreeWidget historyList;
    historyList.setColumnCount(3);
    // The list is filled for the sender's address, so its one row is the stored message, and its
    // first column holds the subject checked below.
    history.FillContactMessages(&historyList, QStringLiteral("ann@example.org"), QString());
    ASSERT_EQ(historyList.topLevelItemCount(), 1);

    // Every case is measured in the address box's font. Only x positions within one string are
    // compared, so the font needs only glyphs for the characters.
    const QFont font = emailFromBox.font();
    struct Case {
        const char* place;
        QString shown;
        QString reads; // what the user must read left to right
    };
    // Each reads leaves out what a place may add or strip, such as quotes, controls and the
    // right-to-left name, so only the order of the fields is checked.
    const Case cases[] = {
        {"the e-mail From box", emailFromBox.text(), QStringLiteral("Ctl Name <ctl@example.org>")},
        {"an address box, a right-to-left name before a number", hebrewBox.text(),
         QStringLiteral("<07700 900123>")},
        {"the SMS From box", smsFromBox.text(), QStringLiteral("<07700 900123>")},
        {"the talkback line", talkLine, QStringLiteral("07700 900123 back")},
        {"the mini view's From", miniFrom->text(), QStringLiteral("Ctl Name <ctl@example.org>")},
        {"the script scroller", uHTMLScroller::ShownText(QStringLiteral("\u202eBreaking news")),
         QStringLiteral("Breaking news")},
        {"a recent entry", RecentEntryCaption(QStringLiteral("\u202eAnn Smith")),
         QStringLiteral("Ann Smith")},
        {"a contact's history line", historyList.topLevelItem(0)->text(0),
         QStringLiteral("Play song 42")},
        {"a chooser line, a right-to-left name and a company of digits",
         ContactChoiceLine(kHebrew, QStringLiteral("07700 900123")),
         QStringLiteral("(07700 900123)")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ReadsInOrder(c.shown, c.reads, font)) << c.place;
        // U+202A to U+202E are the embedding, pop and override controls, and none may remain in
        // what is shown. Isolate controls, from U+2066, lie outside that range and pass.
        for (const QChar ch : c.shown) {
            EXPECT_FALSE(ch.unicode() >= 0x202A && ch.unicode() <= 0x202E) << c.place;
        }
    }

    // Emoji joined by zero-width joiners stay one picture where the text is shown.
    TalkbackLine family = talk;
    family.Text = kFamily;
    // contains fails if the sequence is split or anything is put between an emoji and a joiner.
    EXPECT_TRUE(uTalkback::LineText(family, QDate(2026, 3, 4)).contains(kFamily));
    EXPECT_TRUE(RecentEntryCaption(kFamily).contains(kFamily));
    EXPECT_TRUE(uHTMLScroller::ShownText(kFamily).contains(kFamily));
}

// The SMS window shows a Hebrew sender isolated; its reply stores the number without a mark.
TEST_F(SmsWindow, AReplyToAnIsolatedSenderStoresNoMark) {
    const QString sender = kHebrew + QStringLiteral(" <07700 900123>");
    frmSMSMessage* window = open(received(sender));
    ASSERT_NE(window, nullptr);
    // The received message opens read-only, so ctlFrom holds the text shown for reading.
    ASSERT_FALSE(window->Editable());
    EXPECT_TRUE(ReadsInOrder(window->ctlFrom()->text(), QStringLiteral("<07700 900123>"),
                             window->ctlFrom()->font()));
    // Reply opens a draft. Exactly one window must be listed afterwards, and it is taken as the
    // draft.
    window->cmdReply()->click();
    const QList<frmSMSMessage*> open = windows();
    ASSERT_EQ(open.size(), 1);
    frmSMSMessage* draft = open.first();
    const QString to = draft->Message()->CDOMessage().To();
    // If Cleaned returns To unchanged, the stored recipient holds nothing Cleaned would remove,
    // yet it must still keep the number.
    EXPECT_EQ(to, DisplayText::Cleaned(to));
    EXPECT_TRUE(to.contains(QStringLiteral("07700 900123"))) << to.toStdString();
    EXPECT_EQ(draft->ctlTo()->text(), DisplayText::Cleaned(draft->ctlTo()->text()))
        << "the draft's box is edited: cleaned only";
    // A No is queued for any message box shown while the draft unloads, so the unload does not
    // wait on a user.
    TestMessageBoxes().queue(MsgResult::No);
    ASSERT_TRUE(Forms::Unload(draft));
}
