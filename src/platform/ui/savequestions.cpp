/*
 * Builds the texts asked when a save finds its record changed or deleted on another computer, asks
 * them in message boxes, and runs the store that asks. StoreAsking calls tryStore in a loop: a
 * change elsewhere answered Yes calls writeOver and tries again, a removal answered Yes calls
 * makeNew and tries again, and every other answer or outcome returns at once. The loop keeps no
 * state of its own between tries beyond what the callbacks change.
 */
#include "platform/ui/savequestions.h"

#include "platform/ui/messagebox.h"

namespace SaveQuestions {
namespace {
// The closing sentence shared by ChangedElsewhere and SettingsChangedElsewhere, so both describe
// No and Cancel alike.
const QString kOrCancel = QStringLiteral("Choose No to see the other computer's version instead, "
                                         "or Cancel to keep your changes unsaved.");
} // namespace

QString ChangedElsewhere(const QString& item) {
    return item +
           QStringLiteral(" has been changed on another computer since you opened it.\n\n"
                          "Do you want to replace it with your version?\n\n") +
           kOrCancel;
}

QString DeletedElsewhere(const QString& item, const QString& kind) {
    return item + QStringLiteral(" has been deleted on another computer since you opened it.\n\n"
                                 "Do you want to save your version as a new %1?")
                      .arg(kind);
}

ChangedAnswer AskChangedElsewhere(const QString& item, QWidget* parent) {
    // The 2 makes the third button, Cancel, the default; the default branch also takes a box
    // closed without a button.
    switch (MsgBox(ChangedElsewhere(item), MsgIcon::Question, MsgButtons::YesNoCancel, 2, parent)) {
    case MsgResult::Yes:
        return ChangedAnswer::Replace;
    case MsgResult::No:
        return ChangedAnswer::ShowTheirs;
    default:
        return ChangedAnswer::KeepEdits;
    }
}

bool AskSaveAsNew(const QString& item, const QString& kind, QWidget* parent) {
    // The 1 makes No, the second button, the default, so only an explicit Yes returns true.
    return MsgBox(DeletedElsewhere(item, kind), MsgIcon::Question, MsgButtons::YesNo, 1, parent) ==
           MsgResult::Yes;
}

AskedStore StoreAsking(const QString& item, const QString& kind, QWidget* parent,
                       const std::function<StoreOutcome()>& tryStore,
                       const std::function<void()>& writeOver,
                       const std::function<void()>& makeNew) {
    // Left only by a return: after writeOver or makeNew the store is tried afresh, so a row
    // changed yet again in between asks once more.
    for (;;) {
        switch (tryStore()) {
        case StoreOutcome::Stored:
            return AskedStore::Stored;
        case StoreOutcome::ChangedElsewhere:
            switch (AskChangedElsewhere(item, parent)) {
            case ChangedAnswer::Replace:
                writeOver();
                continue;
            case ChangedAnswer::ShowTheirs:
                return AskedStore::ShowTheirs;
            case ChangedAnswer::KeepEdits:
                return AskedStore::KeptEdits;
            }
            // Reached only for a value outside the three answers, which keeps the edits as Cancel
            // does.
            return AskedStore::KeptEdits;
        case StoreOutcome::Gone:
            if (!AskSaveAsNew(item, kind, parent)) {
                return AskedStore::KeptEdits;
            }
            makeNew();
            continue;
        case StoreOutcome::Failed:
            return AskedStore::Failed;
        }
        // Likewise reached only for an outcome outside the enumeration, counted as a failure.
        return AskedStore::Failed;
    }
}

QString SettingsChangedElsewhere() {
    return QStringLiteral("The database settings have been changed on another computer since "
                          "you opened them.\n\nDo you want to replace them with yours?\n\n") +
           kOrCancel;
}

} // namespace SaveQuestions
