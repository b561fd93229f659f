#pragma once

#include <QString>

// What a window tells when a whole record it saves could not be stored; the questions about
// another computer's change or removal are platform/ui/savequestions.h's. item names the record
// as the texts begin ("The Contact 'Kate Listener'", "This Prize Winner").
namespace StoreQuestions {

// The failure box: the item, then the store's reason as a sentence.
QString CouldNotBeSaved(const QString& item, const QString& reason);
// "The <kind> '<name>'"
QString Named(const QString& kind, const QString& name);

} // namespace StoreQuestions
