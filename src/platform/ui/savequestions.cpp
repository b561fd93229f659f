#include "platform/ui/savequestions.h"

namespace SaveQuestions {
namespace {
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

QString SettingsChangedElsewhere() {
    return QStringLiteral("The database settings have been changed on another computer since "
                          "you opened them.\n\nDo you want to replace them with yours?\n\n") +
           kOrCancel;
}

} // namespace SaveQuestions
