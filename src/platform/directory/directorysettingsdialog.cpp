/*
 * A modal dialog that lists the directory's users and adds, edits, removes or resets the password
 * of the selected one, working through the KVDirectory it holds by reference. Refresh rebuilds the
 * list from GetUsers, each item carrying its user's reference under Qt::UserRole, and reselects
 * the user that was current, else the first row. Each action reads the current reference through
 * selectedReference, acts on the directory and shows any refusal in a message box; most then
 * refresh the list. Editing loops on the user dialog until a save stores or the dialog is left,
 * and storeUser decides what the next round shows.
 */
#include "platform/directory/directorysettingsdialog.h"

#include "platform/directory/contactstoreasking.h"
#include "platform/directory/directorycontact.h"
#include "platform/directory/directoryuserdialog.h"
#include "platform/directory/kvdirectory.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/savequestions.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The refusal text the directory gave, shown as a warning with only an OK button over the given
// widget.
void tell(const QString& refusal, QWidget* owner) {
    MsgBox(refusal, MsgIcon::Exclamation, MsgButtons::OK, 0, owner);
}
} // namespace

DirectorySettingsDialog::DirectorySettingsDialog(KVDirectory& directory, QWidget* owner)
    : QDialog(owner), directory_(directory) {
    setObjectName(QStringLiteral("frmDirectorySettings"));
    setWindowTitle(QStringLiteral("Directory Settings"));
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    lstUsers_ = new QListWidget(this);
    lstUsers_->setObjectName(QStringLiteral("lstUsers"));
    layout->addWidget(lstUsers_, 1);
    auto* column = new QVBoxLayout;
    layout->addLayout(column);
    // Buttons go down the right-hand column under their object names; with autoDefault off, a
    // focused button does not become the dialog's default.
    auto button = [this, column](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    connect(button("cmdAdd", QStringLiteral("&Add User...")), &QPushButton::clicked, this,
            &DirectorySettingsDialog::onAdd);
    connect(button("cmdEdit", QStringLiteral("&Edit User...")), &QPushButton::clicked, this,
            &DirectorySettingsDialog::onEdit);
    connect(button("cmdRemove", QStringLiteral("&Remove User")), &QPushButton::clicked, this,
            &DirectorySettingsDialog::onRemove);
    connect(button("cmdPassword", QStringLiteral("Reset &Password...")), &QPushButton::clicked,
            this, &DirectorySettingsDialog::onPassword);
    // The stretch keeps Close apart at the bottom of the column.
    column->addStretch();
    connect(button("cmdClose", QStringLiteral("Close")), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(lstUsers_, &QListWidget::itemDoubleClicked, this, &DirectorySettingsDialog::onEdit);
    Refresh();
}

void DirectorySettingsDialog::Refresh() {
    // Read before the clear, which drops the current item; afterwards selectedReference would give
    // 0.
    const qint32 keep = selectedReference();
    lstUsers_->clear();
    for (const auto& user : directory_.GetUsers()) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (%2)").arg(user->Name(), user->LoginName()), lstUsers_);
        item->setData(Qt::UserRole, user->Reference());
    }
    // When the kept user is no longer listed, or nothing was current, the first row is chosen
    // instead.
    if (!SelectUser(keep) && lstUsers_->count() > 0) {
        lstUsers_->setCurrentRow(0);
    }
}

bool DirectorySettingsDialog::SelectUser(qint32 reference) {
    for (int i = 0; i < lstUsers_->count(); ++i) {
        // The first item with the reference wins.
        if (lstUsers_->item(i)->data(Qt::UserRole).toInt() == reference) {
            lstUsers_->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

qint32 DirectorySettingsDialog::selectedReference() const {
    const QListWidgetItem* item = lstUsers_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void DirectorySettingsDialog::onAdd() {
    DialogInstance<DirectoryUserDialog> dialog(DirectoryUserDialog::Mode::NewUser, nullptr, this);
    // A cancel, or a dialog instance that tests false once it has run, ends the add with nothing
    // created.
    if (RunDialog(*dialog.get()) != QDialog::Accepted || !dialog) {
        return;
    }
    auto user = directory_.CreateContact();
    user->SetName(dialog->Name());
    user->SetLoginName(dialog->LoginName());
    user->SetDirectoryRights(dialog->DirectoryRights());
    user->SetUserRights(dialog->UserRights());
    QString refusal;
    // A refused save stops here, so no password is set for a user that was never stored.
    if (!directory_.SaveContact(0, *user, &refusal)) {
        tell(refusal, this);
        return;
    }
    // A password is set only when one was typed; if that is refused, the stored user is still
    // listed and selected.
    if (!dialog->Password().isEmpty() &&
        !directory_.SetPassword(user->Reference(), dialog->Password(), &refusal)) {
        tell(refusal, this);
    }
    Refresh();
    // After Refresh, which reselected the previous row, so the new user becomes current.
    SelectUser(user->Reference());
}

void DirectorySettingsDialog::onEdit() {
    const qint32 reference = selectedReference();
    auto user = directory_.GetContact(reference, true, true);
    if (!user) {
        // The user is gone from the directory, so the list is rebuilt without it.
        Refresh();
        return;
    }
    // A save that does not store shows the editor again: with the edits, or with the other
    // computer's version when the user chose to see it.
    qint32 storedAs = reference;
    for (;;) {
        DialogInstance<DirectoryUserDialog> dialog(DirectoryUserDialog::Mode::EditUser, user.get(),
                                                   this);
        if (RunDialog(*dialog.get()) != QDialog::Accepted || !dialog) {
            // Leaving the editor goes on to the final Refresh, so changes made elsewhere meanwhile
            // are shown.
            break;
        }
        user->SetName(dialog->Name());
        user->SetLoginName(dialog->LoginName());
        user->SetDirectoryRights(dialog->DirectoryRights());
        user->SetUserRights(dialog->UserRights());
        if (storeUser(storedAs, user)) {
            Refresh();
            SelectUser(user->Reference());
            return;
        }
    }
    Refresh();
}

bool DirectorySettingsDialog::storeUser(qint32& storedAs, std::shared_ptr<DirectoryContact>& user) {
    const QString item = QStringLiteral("The User '%1'").arg(user->Name().trimmed());
    const ContactStoreAsked asked = StoreContactAsking(directory_, storedAs, user, item, this);
    switch (asked.ended) {
    case SaveQuestions::AskedStore::Stored:
        return true;
    case SaveQuestions::AskedStore::ShowTheirs:
        // The other computer's version, when one came back, replaces the edited user, so the next
        // round's editor opens on it.
        if (asked.theirs) {
            user = asked.theirs;
        }
        return false;
    case SaveQuestions::AskedStore::KeptEdits:
        // The edited user stays as it is, and the editor opens on the edits again.
        return false;
    case SaveQuestions::AskedStore::Failed:
        tell(asked.refusal, this);
        return false;
    }
    // Reached only for a value outside the listed cases, which counts as not stored.
    return false;
}

void DirectorySettingsDialog::onRemove() {
    const qint32 reference = selectedReference();
    auto user = directory_.GetContact(reference, false, false);
    if (!user) {
        return;
    }
    // The logged-in user is refused before any question is asked.
    if (directory_.CurrentUser() && directory_.CurrentUser()->Reference() == reference) {
        tell(QStringLiteral("You cannot remove the user who is logged in"), this);
        return;
    }
    // Only Yes goes on to remove the user; any other answer leaves the list untouched.
    if (MsgBox(QStringLiteral("Remove the user '%1' from the directory?").arg(user->Name()),
               MsgIcon::Question, MsgButtons::YesNo, 1, this) != MsgResult::Yes) {
        return;
    }
    QString refusal;
    if (!directory_.RemoveContact(reference, &refusal)) {
        tell(refusal, this);
    }
    // Rebuilt whether or not the removal was refused.
    Refresh();
}

void DirectorySettingsDialog::onPassword() {
    const qint32 reference = selectedReference();
    auto user = directory_.GetContact(reference, false, false);
    if (!user) {
        return;
    }
    DialogInstance<DirectoryUserDialog> dialog(DirectoryUserDialog::Mode::Password, user.get(),
                                               this);
    if (RunDialog(*dialog.get()) != QDialog::Accepted || !dialog) {
        return;
    }
    QString refusal;
    if (!directory_.SetPassword(reference, dialog->Password(), &refusal)) {
        // On a refusal no confirmation is shown, and the password stays as it was.
        tell(refusal, this);
        return;
    }
    MsgBox(QStringLiteral("The password of '%1' has been changed").arg(user->Name()),
           MsgIcon::Information, MsgButtons::OK, 0, this);
}
