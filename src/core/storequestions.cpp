/*
 * Builds the message texts shown when a whole record could not be stored, turning the store's
 * reason into a sentence.
 */
#include "core/storequestions.h"

namespace StoreQuestions {

QString CouldNotBeSaved(const QString& item, const QString& reason) {
    QString sentence = reason.trimmed();
    // For example, " disk full " becomes "disk full." and "Locked!" stays as it is; a blank reason
    // adds no second paragraph.
    if (!sentence.isEmpty() && !sentence.endsWith(QLatin1Char('.')) &&
        !sentence.endsWith(QLatin1Char('!')) && !sentence.endsWith(QLatin1Char('?'))) {
        sentence += QLatin1Char('.');
    }
    QString text = item + QStringLiteral(" could not be saved.");
    if (!sentence.isEmpty()) {
        text += QStringLiteral("\n\n") + sentence;
    }
    return text;
}

QString Named(const QString& kind, const QString& name) {
    return QStringLiteral("The %1 '%2'").arg(kind, name);
}

} // namespace StoreQuestions
