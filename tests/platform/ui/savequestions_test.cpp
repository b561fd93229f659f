/*
 * Pins the wording, button layout and answer handling of the questions asked when a store finds
 * its record changed or deleted on another computer. The questions are answered through scripted
 * message boxes. Each test queues answers on the shared TestMessageBoxes before calling into
 * SaveQuestions, then checks what those boxes recorded. The last test drives StoreAsking with a
 * scripted run of store outcomes and counts the tries and the two callbacks it makes.
 */
#include "platform/ui/savequestions.h"

#include "support/scriptedmessageboxes.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The texts a presenter reads are fixed words of the program: each is pinned here as written,
// since every window's test builds its expectation from these functions.
TEST(SaveQuestions, TheQuestionsReadAsDecided) {
    // The three ways out named in this text match the Yes, No and Cancel buttons that the next
    // test expects on this box.
    EXPECT_EQ(SaveQuestions::ChangedElsewhere(QStringLiteral("The Prize 'Tickets'")),
              QStringLiteral("The Prize 'Tickets' has been changed on another computer since you "
                             "opened it.\n\nDo you want to replace it with your version?\n\n"
                             "Choose No to see the other computer's version instead, or Cancel to "
                             "keep your changes unsaved."));
    // The second argument is the kind of record, named after "a new", so "Prize Winner" ends the
    // question with "save your version as a new Prize Winner?".
    EXPECT_EQ(SaveQuestions::DeletedElsewhere(QStringLiteral("This Prize Winner"),
                                              QStringLiteral("Prize Winner")),
              QStringLiteral("This Prize Winner has been deleted on another computer since you "
                             "opened it.\n\nDo you want to save your version as a new Prize "
                             "Winner?"));
    // The settings question takes no name, and it speaks of "them" where the record questions say
    // "it".
    EXPECT_EQ(SaveQuestions::SettingsChangedElsewhere(),
              QStringLiteral("The database settings have been changed on another computer since "
                             "you opened them.\n\nDo you want to replace them with yours?\n\n"
                             "Choose No to see the other computer's version instead, or Cancel to "
                             "keep your changes unsaved."));
    // A name holding what looks like a placeholder stays as typed.
    EXPECT_TRUE(SaveQuestions::DeletedElsewhere(QStringLiteral("The Contact '%1 %2'"),
                                                QStringLiteral("Contact"))
                    .startsWith(QStringLiteral("The Contact '%1 %2' has been deleted")));
}

// One scripted press drives both questions, so a single row fixes how Yes, No and Cancel map onto
// ChangedAnswer and onto the save-as-new bool.
TEST(SaveQuestions, EachAnswerIsTakenAndAClosedBoxKeepsTheEdits) {
    using SaveQuestions::ChangedAnswer;
    // changed is what AskChangedElsewhere should return for the answer, and saveAsNew is what
    // AskSaveAsNew should return for that same answer.
    struct Row {
        MsgResult answer;
        ChangedAnswer changed;
        bool saveAsNew;
    };
    // MsgResult::Cancel also stands for a box closed with Escape or its frame.
    const Row rows[] = {{MsgResult::Yes, ChangedAnswer::Replace, true},
                        {MsgResult::No, ChangedAnswer::ShowTheirs, false},
                        {MsgResult::Cancel, ChangedAnswer::KeepEdits, false}};
    ScriptedMessageBoxes& boxes = TestMessageBoxes();
    for (const Row& r : rows) {
        // Clearing first drops any answer left over from the last round, so shown() holds only
        // this round's two boxes.
        boxes.clear();
        // Each question takes one queued answer, so the same answer is queued again before the
        // second question.
        boxes.queue(r.answer);
        EXPECT_EQ(SaveQuestions::AskChangedElsewhere(QStringLiteral("The Contact 'Ann'"), nullptr),
                  r.changed);
        boxes.queue(r.answer);
        EXPECT_EQ(SaveQuestions::AskSaveAsNew(QStringLiteral("The Contact 'Ann'"),
                                              QStringLiteral("Contact"), nullptr),
                  r.saveAsNew);
        // The changed question is a Yes/No/Cancel box with the question icon, while the
        // save-as-new question has only Yes and No.
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(boxes.shown()[0].defaultButton, 2); // Cancel
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes.shown()[1].buttons, MsgButtons::YesNo);
        EXPECT_EQ(boxes.shown()[1].defaultButton, 1); // No
    }
    // Unanswered, each box takes its default: nothing is written over or stored anew.
    boxes.clear();
    // With nothing queued, KeepEdits and false are what Cancel and No give, the defaults checked
    // in the loop above.
    EXPECT_EQ(SaveQuestions::AskChangedElsewhere(QStringLiteral("This Message"), nullptr),
              ChangedAnswer::KeepEdits);
    EXPECT_FALSE(SaveQuestions::AskSaveAsNew(QStringLiteral("This Message"),
                                             QStringLiteral("Message"), nullptr));
}

} // namespace

namespace {
// The one loop every whole-record save runs: what each answer does to the next try.
TEST(SaveQuestions, AStoreAsksAtEachChangeOrRemovalAndTriesAgainOnlyAfterYes) {
    using SaveQuestions::AskedStore;
    // One row scripts a whole save. tries is returned by the store callback in order, and answers
    // is queued for the questions.
    struct Row {
        const char* name;
        std::vector<StoreOutcome> tries; // what each try of the store finds
        std::vector<MsgResult> answers;
        AskedStore ended;
        // triesMade counts the calls of the store callback. writtenOver counts the callback for a
        // Yes to a change, and madeNew counts the callback for a Yes to a removal.
        int triesMade;
        int writtenOver;
        int madeNew;
    };
    // "changed, Yes, changed again, Yes" runs as: ChangedElsewhere, then Yes (writtenOver 1), then
    // ChangedElsewhere, then Yes (writtenOver 2), then Stored, which makes 3 tries and 2
    // questions. In "removed, Yes, the new one fails", the retry returns Failed and nothing more
    // is asked.
    const Row rows[] = {
        {"stored at once", {StoreOutcome::Stored}, {}, AskedStore::Stored, 1, 0, 0},
        {"changed, Yes",
         {StoreOutcome::ChangedElsewhere, StoreOutcome::Stored},
         {MsgResult::Yes},
         AskedStore::Stored,
         2,
         1,
         0},
        {"changed, Yes, changed again, Yes",
         {StoreOutcome::ChangedElsewhere, StoreOutcome::ChangedElsewhere, StoreOutcome::Stored},
         {MsgResult::Yes, MsgResult::Yes},
         AskedStore::Stored,
         3,
         2,
         0},
        {"changed, No",
         {StoreOutcome::ChangedElsewhere},
         {MsgResult::No},
         AskedStore::ShowTheirs,
         1,
         0,
         0},
        {"changed, Cancel",
         {StoreOutcome::ChangedElsewhere},
         {MsgResult::Cancel},
         AskedStore::KeptEdits,
         1,
         0,
         0},
        {"removed, Yes",
         {StoreOutcome::Gone, StoreOutcome::Stored},
         {MsgResult::Yes},
         AskedStore::Stored,
         2,
         0,
         1},
        {"removed, No", {StoreOutcome::Gone}, {MsgResult::No}, AskedStore::KeptEdits, 1, 0, 0},
        {"removed, Yes, the new one fails",
         {StoreOutcome::Gone, StoreOutcome::Failed},
         {MsgResult::Yes},
         AskedStore::Failed,
         2,
         0,
         1},
        {"failed", {StoreOutcome::Failed}, {}, AskedStore::Failed, 1, 0, 0},
    };
    ScriptedMessageBoxes& boxes = TestMessageBoxes();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        for (MsgResult answer : r.answers) {
            boxes.queue(answer);
        }
        int tried = 0;
        int writtenOver = 0;
        int madeNew = 0;
        // The store callback reads with at(), so a try beyond the row's list throws and fails the
        // row instead of reading past the end.
        const AskedStore ended = SaveQuestions::StoreAsking(
            QStringLiteral("The Prize 'Tickets'"), QStringLiteral("Prize"), nullptr,
            [&] { return r.tries.at(static_cast<size_t>(tried++)); }, [&] { ++writtenOver; },
            [&] { ++madeNew; });
        EXPECT_EQ(ended, r.ended);
        EXPECT_EQ(tried, r.triesMade);
        EXPECT_EQ(writtenOver, r.writtenOver);
        EXPECT_EQ(madeNew, r.madeNew);
        EXPECT_EQ(boxes.shown().size(), r.answers.size()); // one question per answer, no more
    }
}
} // namespace
