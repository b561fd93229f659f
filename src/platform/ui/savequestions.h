#pragma once

#include "platform/system/storeoutcome.h"

#include <QString>

#include <functional>

class QWidget;

// The questions of the platform's own dialogs when a save finds the stored record changed or
// deleted on another computer since the dialog read it. The texts are those the program's
// windows ask: item names the record as the text begins ("The User 'Ann'").
namespace SaveQuestions {

// Yes, No and Cancel, Cancel the default: Yes writes this version over the other, No shows the
// other computer's, Cancel keeps the edits unsaved.
QString ChangedElsewhere(const QString& item);
// Yes and No, No the default: Yes saves the dialog's version as a new record of its kind.
QString DeletedElsewhere(const QString& item, const QString& kind);
// What the presenter chose when asked ChangedElsewhere.
enum class ChangedAnswer { Replace, ShowTheirs, KeepEdits };
// Asks ChangedElsewhere in a question box: Yes replaces, No shows theirs, Cancel (the default,
// and a closed box) keeps the edits.
ChangedAnswer AskChangedElsewhere(const QString& item, QWidget* parent);
// Asks DeletedElsewhere in a question box: true for Yes; No is the default.
bool AskSaveAsNew(const QString& item, const QString& kind, QWidget* parent);

// How a store that asks ended: stored; not stored, the other computer's version to be shown
// (No); not stored, the edits kept (Cancel, or No to saving a deleted record anew); failed (the
// caller tells why).
enum class AskedStore { Stored, ShowTheirs, KeptEdits, Failed };
// Stores a record the window read with its change counter, asking about another computer's
// change or removal since: tryStore stores once; after a change elsewhere and Yes, writeOver
// takes the counter the try found (a further change asks again) and the store is tried again;
// after a removal and Yes, makeNew turns the record into a new one and the store is tried again.
AskedStore StoreAsking(const QString& item, const QString& kind, QWidget* parent,
                       const std::function<StoreOutcome()>& tryStore,
                       const std::function<void()>& writeOver,
                       const std::function<void()>& makeNew);

// The database settings dialog's version of ChangedElsewhere: the settings are one set.
QString SettingsChangedElsewhere();

} // namespace SaveQuestions
