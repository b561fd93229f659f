#pragma once

#include <QString>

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

// The database settings dialog's version of ChangedElsewhere: the settings are one set.
QString SettingsChangedElsewhere();

} // namespace SaveQuestions
