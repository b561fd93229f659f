// Each message row's change counter, seen from two computers: this test's database (A) and a
// second one on the same folder (B).

#include "messagesdbfixture.h"

#include "platform/system/storeoutcome.h"

#include <functional>

namespace {

class MessageCounterTest : public MessagesDbTest {
protected:
    void SetUp() override {
        MessagesDbTest::SetUp();
        open();
        if (HasFatalFailure()) {
            return;
        }
        b_.SetChangeWatch(0, 0);
        ASSERT_EQ(b_.OpenDatabase(folder_, QString()), 0);
    }
    void TearDown() override {
        bool ok = false;
        b_.CloseDatabase(ok);
        MessagesDbTest::TearDown();
    }

    qint32 stored(const QString& subject) {
        auto m = email(subject);
        m->SetFolder(OrlixDatabase::kInboxFolder);
        EXPECT_EQ(db_->StoreMessage(*m), StoreOutcome::Stored);
        EXPECT_EQ(m->ChangeCount(), 0);
        return m->Reference();
    }
    static void retitle(OrlixMessage& m, const QString& subject) {
        MimeMessage mime = m.CDOMessage();
        mime.SetSubject(subject);
        m.SetCDOMessage(mime);
    }

    OrlixDatabase b_;
};

// A's copy, read one way or the other, then B's store: A's store is refused until A means to
// replace B's version; then B's deletion.
TEST_F(MessageCounterTest, AStoreTellsAnotherComputersChangeAndDeletion) {
    const std::pair<const char*, std::function<std::shared_ptr<OrlixMessage>(qint32)>> roads[] = {
        {"one message", [this](qint32 r) { return db_->GetMessage(r); }},
        {"a list", [this](qint32) { return db_->GetMessages(QString())->Item(1); }},
    };
    for (const auto& [name, read] : roads) {
        SCOPED_TRACE(name);
        const qint32 reference = stored(QStringLiteral("Request"));
        const auto mine = read(reference);
        ASSERT_TRUE(mine);
        ASSERT_EQ(mine->Reference(), reference);

        const auto theirs = b_.GetMessage(reference);
        retitle(*theirs, QStringLiteral("B's title"));
        ASSERT_EQ(b_.StoreMessage(*theirs), StoreOutcome::Stored);
        EXPECT_EQ(theirs->ChangeCount(), 1);

        retitle(*mine, QStringLiteral("A's title"));
        mine->SetEdited(true);
        qint64 current = -1;
        QString failure;
        EXPECT_EQ(db_->StoreMessage(*mine, &failure, &current), StoreOutcome::ChangedElsewhere);
        EXPECT_FALSE(failure.isEmpty());
        EXPECT_EQ(current, 1);
        EXPECT_EQ(b_.GetMessage(reference)->Subject(), QStringLiteral("B's title"));
        EXPECT_TRUE(mine->Edited()) << "nothing was stored";

        mine->SetChangeCount(current);
        EXPECT_EQ(db_->StoreMessage(*mine), StoreOutcome::Stored);
        EXPECT_EQ(mine->ChangeCount(), 2);
        EXPECT_EQ(b_.GetMessage(reference)->Subject(), QStringLiteral("A's title"));
        EXPECT_EQ(b_.GetMessage(reference)->ChangeCount(), 2);
        EXPECT_EQ(db_->StoreMessage(*mine), StoreOutcome::Stored) << "its own store";

        bool ok = false;
        b_.DeleteMessage(reference, false, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(db_->StoreMessage(*mine), StoreOutcome::Gone);
        EXPECT_FALSE(db_->GetMessage(reference));
    }
}

// The stores of one field or a few change theirs alone, whatever the row's counter, and raise
// it: a copy read before is not stored over them unasked. The copy they were made through
// follows the counter only while it had the row's.
TEST_F(MessageCounterTest, TheOneFieldStoresChangeTheirFieldsAloneAndRaiseTheCounter) {
    const struct {
        const char* name;
        std::function<bool(OrlixDatabase&, OrlixMessage&)> store;
        std::function<bool(const OrlixMessage&)> done;
    } cases[] = {
        {"marked read",
         [](OrlixDatabase& db, OrlixMessage& m) {
             return db.ChangeMessageFlags(m, OrlixMessage::FlagRead, 0);
         },
         [](const OrlixMessage& m) { return (m.Flags() & OrlixMessage::FlagRead) != 0; }},
        {"moved",
         [](OrlixDatabase& db, OrlixMessage& m) {
             bool ok = false;
             db.MoveMessage(m.Reference(), OrlixDatabase::kSentFolder, ok);
             return ok;
         },
         [](const OrlixMessage& m) { return m.Folder() == OrlixDatabase::kSentFolder; }},
        {"marked sent",
         [](OrlixDatabase& db, OrlixMessage& m) {
             return db.MarkMessageSent(m.Reference(), QDateTime::currentDateTimeUtc());
         },
         [](const OrlixMessage& m) {
             return m.Folder() == OrlixDatabase::kSentFolder && m.SentDate().isValid();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 reference = stored(QStringLiteral("Request"));
        const auto held = db_->GetMessage(reference);
        const auto theirs = b_.GetMessage(reference);
        retitle(*theirs, QStringLiteral("B's title"));
        ASSERT_EQ(b_.StoreMessage(*theirs), StoreOutcome::Stored);

        // Through A's copy read before B's store: B's title stays, A's copy stays behind.
        ASSERT_TRUE(c.store(*db_, *held));
        const auto row = b_.GetMessage(reference);
        EXPECT_TRUE(c.done(*row));
        EXPECT_EQ(row->Subject(), QStringLiteral("B's title"));
        EXPECT_EQ(row->CDOMessage().Subject(), QStringLiteral("B's title"));
        EXPECT_EQ(row->ChangeCount(), 2);
        EXPECT_EQ(b_.StoreMessage(*theirs), StoreOutcome::ChangedElsewhere);
        if (std::string(c.name) == "marked read") {
            EXPECT_EQ(held->ChangeCount(), 0) << "behind B's store";
            // A copy that had the row's counter follows it.
            const auto current = db_->GetMessage(reference);
            ASSERT_TRUE(db_->ChangeMessageFlags(*current, 0, OrlixMessage::FlagRead));
            EXPECT_EQ(current->ChangeCount(), 3);
            EXPECT_EQ(db_->StoreMessage(*current), StoreOutcome::Stored);
        }
    }
    EXPECT_FALSE(db_->MarkMessageSent(9999, QDateTime::currentDateTimeUtc()));
    auto nowhere = email(QStringLiteral("Never stored"));
    nowhere->SetReference(9999);
    EXPECT_FALSE(db_->ChangeMessageFlags(*nowhere, OrlixMessage::FlagRead, 0));
    EXPECT_EQ(nowhere->Flags(), 0) << "no flag claimed stored";
}

// A copy filed elsewhere is a row of its own, from its own counter.
TEST_F(MessageCounterTest, ACopyStartsItsOwnCounter) {
    const qint32 reference = stored(QStringLiteral("Request"));
    auto original = db_->GetMessage(reference);
    retitle(*original, QStringLiteral("Changed"));
    ASSERT_EQ(db_->StoreMessage(*original), StoreOutcome::Stored);
    bool ok = false;
    db_->CopyMessage(reference, OrlixDatabase::kSentFolder, ok);
    ASSERT_TRUE(ok);
    const auto list = db_->GetMessages(QStringLiteral("[Folder] = 4"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    const auto copy = list->Item(1);
    EXPECT_EQ(copy->ChangeCount(), 0);
    EXPECT_EQ(db_->StoreMessage(*copy), StoreOutcome::Stored);
    EXPECT_EQ(db_->GetMessage(reference)->ChangeCount(), 1);
}

} // namespace
