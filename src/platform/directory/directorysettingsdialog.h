#pragma once

#include <QDialog>

#include <memory>

class DirectoryContact;
class KVDirectory;
class QListWidget;

// The directory's settings: its users (add, edit, remove, reset a password) and their two
// sets of rights. Every change is saved at once through the directory, which judges the
// logged-in user's rights; a refusal is told in a message box.
class DirectorySettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit DirectorySettingsDialog(KVDirectory& directory, QWidget* owner = nullptr);

    // Selects the user with this reference; false when the list does not hold it.
    bool SelectUser(qint32 reference);
    void Refresh();

private Q_SLOTS:
    void onAdd();
    void onEdit();
    void onRemove();
    void onPassword();

private:
    qint32 selectedReference() const;
    // Stores the edited user (storedAs 0: as a new one), asking what to do when another
    // computer changed or removed the user since it was read; a refusal is told. False when
    // nothing was stored: user is then what the editor shows again, the edits or, when the
    // user chose to see it, the other computer's version; storedAs the reference to store as.
    bool storeUser(qint32& storedAs, std::shared_ptr<DirectoryContact>& user);

    KVDirectory& directory_;
    QListWidget* lstUsers_ = nullptr;
};
