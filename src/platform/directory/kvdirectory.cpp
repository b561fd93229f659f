/*
 * Opens the SQLite directory file through DirectoryStorage, turns its change notices into signals,
 * and hands out DirectoryContact objects that share the storage handle and the users folder. Reads
 * work for anybody while the file is open. Writes to contacts, users and passwords need a
 * logged-in user in currentUser_, whose rights are read again from the file for every check. Each
 * write runs inside one DirectoryTransaction, so its checks and its write see the same state.
 * Refusals go through refuse(), which logs them and fills an optional message. Every way of
 * logging in ends in logIn(), and Close() and Open() log out first.
 */
#include "platform/directory/kvdirectory.h"

#include "platform/directory/contactlisting.h"
#include "platform/directory/contactordersamples.h"
#include "platform/directory/contactstore.h"
#include "platform/directory/contacttext.h"
#include "platform/directory/controls/contactlistmodel.h"
#include "platform/directory/directorylogindialog.h"
#include "platform/directory/directorysettingsdialog.h"
#include "platform/directory/directorystorage.h"
#include "platform/directory/passwordhash.h"
#include "platform/directory/systemuser.h"
#include "platform/system/folders.h"
#include "platform/system/platformlog.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/messagebox.h"

#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QVariant>

namespace {
// Refusal texts passed back through the refusal parameters and logged. kNoUsersRight also guards
// removing users and setting passwords.
const QString kNoUsersRight = QStringLiteral(
    "You do not have the nescessary Security Permissions to save Users into the Directory");
const QString kNoPersonalRight = QStringLiteral("You do not have the nescessary Security "
                                                "Permissions to save Personal Contacts into the "
                                                "Directory");
const QString kNoContactsRight = QStringLiteral(
    "You do not have the nescessary Security Permissions to save Contacts into the Directory");

// Used when a save or a removal would leave no user for whom managesUsers holds.
const QString kLastManager = QStringLiteral(
    "At least one user must keep the rights to change the Directory Settings and to save Users");

// True only for a user (a non-empty login name) who holds both the directory-settings right and
// the save-users right. The last-manager checks count exactly these.
bool managesUsers(const ContactRecord& r) {
    const ::DirectoryRights rights(r.directoryRights);
    return !r.loginName.isEmpty() && rights.CanChangeDirectorySettings() && rights.CanSaveUsers();
}

// Why the user me, with rights, may not save record over stored ("" when they may). A user,
// a login name or rights take the right to save users; any other contact the right for its
// owner's kind (personal or shared), both before and after the change.
QString saveRightRefusal(const std::optional<ContactRecord>& stored, const ContactRecord& record,
                         const ::DirectoryRights& rights, qint32 me) {
    // A record counts as a user if it has a login name before or after the change. Example: giving
    // an existing plain contact the login "bob" makes both isUser and loginChanged true, so
    // CanSaveUsers decides.
    const bool isUser = !record.loginName.isEmpty() || (stored && !stored->loginName.isEmpty());
    // For a new record, only a non-empty login name counts as a change. For a stored one, any
    // difference counts, including clearing the name.
    const bool loginChanged =
        stored ? stored->loginName != record.loginName : !record.loginName.isEmpty();
    const bool rightsChanged = stored ? (stored->directoryRights != record.directoryRights ||
                                         stored->userRights != record.userRights)
                                      : (record.directoryRights != 0 || record.userRights != 0);
    // A new plain contact with no login and both rights at 0 passes all three tests false and is
    // judged by its owner below.
    if (isUser || loginChanged || rightsChanged) {
        return rights.CanSaveUsers() ? QString() : kNoUsersRight;
    }
    // A new record has no stored owner, so its own owner is checked twice. Example with me = 5:
    // moving a contact from owner 5 to owner 7 needs CanSavePersonalContacts in the first pass and
    // CanSaveContacts in the second.
    const qint32 storedOwner = stored ? stored->ownerReference : record.ownerReference;
    for (const qint32 owner : {storedOwner, record.ownerReference}) {
        const bool allowed =
            owner == me ? rights.CanSavePersonalContacts() : rights.CanSaveContacts();
        if (!allowed) {
            return owner == me ? kNoPersonalRight : kNoContactsRight;
        }
    }
    return {};
}

// Why record's login name cannot be saved ("" when it can): another user has it.
QString loginNameRefusal(ContactStore& store, const ContactRecord& record) {
    // A record without a login name cannot clash with anyone.
    if (record.loginName.isEmpty()) {
        return {};
    }
    bool taken = false;
    // The record's own reference is passed along, so a user keeping their own name is not counted
    // against themselves. A failed read refuses rather than letting a possible duplicate through.
    if (!store.LoginNameTaken(record.loginName, record.reference, &taken)) {
        return QStringLiteral("The directory could not be read just now");
    }
    if (taken) {
        return QStringLiteral("The login name '%1' is already used by another user")
            .arg(record.loginName);
    }
    return {};
}

// Always returns false, so callers can write `return refuse(...)`. refusal may be null, and the
// reason is logged either way.
bool refuse(QString* refusal, const QString& why) {
    if (refusal) {
        *refusal = why;
    }
    PlatformLog(QStringLiteral("Directory: ") + why);
    return false;
}
} // namespace

// The lambdas read storage_, clientOptions_ and clientLevel_ each time they are called.
// applications_ therefore sees the storage opened later, not the empty pointer present at
// construction.
KVDirectory::KVDirectory(QObject* parent)
    : QObject(parent),
      applications_([this] { return storage_; },
                    [this] {
                        return DirectoryApplications::ClientInfo{clientOptions_, clientLevel_};
                    }) {}

KVDirectory::~KVDirectory() {
    // No events from a dying object: the receivers may be gone already.
    currentUser_.reset();
    storage_.reset();
}

// cleanPath folds doubled or trailing separators that the common data folder might bring.
QString KVDirectory::DefaultFilePath() {
    return QDir::cleanPath(Folders::CommonData() +
                           QStringLiteral("/Kestova/Directory/Directory.sqlite"));
}

namespace {
// Worded for the user, as the messages database words its own.
QString openProblemOf(StorageOpenResult result) {
    // Each phrase completes a sentence begun by the caller (lower case, full stop). Results not
    // listed fall to the generic phrase.
    switch (result) {
    case StorageOpenResult::Missing:
        return QStringLiteral("the folder does not exist.");
    case StorageOpenResult::NotWritable:
        return QStringLiteral("the folder or its directory file cannot be written.");
    case StorageOpenResult::Locked:
        return QStringLiteral("another computer kept it locked for longer than the program "
                              "waits.");
    case StorageOpenResult::Corrupt:
        return QStringLiteral("its file is damaged or is not a directory file.");
    case StorageOpenResult::TooNew:
        return QStringLiteral("it was made by a newer version of the program.");
    default:
        return QStringLiteral("it could not be read or set up; the debug log says why.");
    }
}
} // namespace

void KVDirectory::OpenDefault(bool createMissing, bool& failed) {
    Open(DefaultFilePath(), createMissing, failed);
}

void KVDirectory::Open(const QString& filePath, bool createMissing, bool& failed) {
    bool closed = false;
    // Whatever happens next, the old file is dropped and nobody is logged in. After a failed open,
    // storage_ stays empty and IsOpen() is false.
    Close(closed);
    // Built locally and moved into storage_ only once it has opened, so a failure never leaves a
    // half-opened storage in the member.
    auto storage = std::make_shared<DirectoryStorage>();
    QString why;
    const StorageOpenResult result = storage->Open(filePath, createMissing, &why);
    // Cleared on every attempt, so openProblem_ only ever describes the latest failure.
    openProblem_.clear();
    if (result != StorageOpenResult::Opened && result != StorageOpenResult::Created) {
        PlatformLog(
            QStringLiteral("The directory '%1' could not be opened: %2").arg(filePath, why));
        openProblem_ = openProblemOf(result);
        failed = true;
        return;
    }
    storage_ = std::move(storage);
    // Fresh samples for each opened file; every Listing made from this file shares them.
    orderSamples_ = std::make_shared<ContactOrderSamples>();
    // One notice may carry several kinds. Example: ContactsKind | WebsitesKind emits
    // ContactsChanged and then WebsitesChanged.
    const auto announce = [this](quint32 kinds) {
        if ((kinds & DirectoryStorage::ContactsKind) != 0) {
            Q_EMIT ContactsChanged();
        }
        if ((kinds & DirectoryStorage::WebsitesKind) != 0) {
            Q_EMIT WebsitesChanged();
        }
        if ((kinds & DirectoryStorage::UserSettingsKind) != 0) {
            Q_EMIT UserSettingsChanged();
        }
    };
    // Local saves are announced the same way as changes made on other computers, so views refresh
    // by one path.
    connect(&storage_->Watch(), &ChangeWatch::ChangedElsewhere, this, announce);
    connect(&storage_->Watch(), &ChangeWatch::ChangedHere, this, announce);
    // Uses the last values given to SetChangeWatch.
    storage_->Watch().Start(pollMs_, minGapMs_);
    if (result == StorageOpenResult::Created) {
        PlatformLog(QStringLiteral("Created the default directory in '%1'").arg(DataFolder()));
    }
    // Makes the Files folder, and any missing parents, beside the directory file. The result is
    // not checked.
    QDir().mkpath(FilesFolder());
    failed = false;
}

// The values are kept for the next Open. If a file is already open, its watch is restarted with
// them now.
void KVDirectory::SetChangeWatch(int pollMs, int minGapMs) {
    pollMs_ = pollMs;
    minGapMs_ = minGapMs;
    if (IsOpen()) {
        storage_->Watch().Start(pollMs_, minGapMs_);
    }
}

bool KVDirectory::CheckForChanges() {
    return IsOpen() && storage_->Watch().Check();
}

bool KVDirectory::IsOpen() const {
    return storage_ && storage_->IsOpen();
}

// Always reports success. Logging out first emits ContactLogout if someone was logged in.
void KVDirectory::Close(bool& ok) {
    Logout();
    storage_.reset();
    ok = true;
}

// With nothing open, this falls back to the default path. So after a failed Open of another path,
// DataFolder, FilesFolder and UsersFolder name the default location.
QString KVDirectory::FilePath() const {
    return storage_ ? storage_->FilePath() : DefaultFilePath();
}

QString KVDirectory::DataFolder() const {
    return QFileInfo(FilePath()).absolutePath();
}

QString KVDirectory::FilesFolder() const {
    return DataFolder() + QStringLiteral("/Files");
}

QString KVDirectory::UsersFolder() const {
    return DataFolder() + QStringLiteral("/Users");
}

bool KVDirectory::SnapshotTo(const QString& targetFile, QString* error,
                             const SqliteBackupProgress& progress) {
    if (!IsOpen()) {
        return refuse(error, QStringLiteral("the directory is not open"));
    }
    QFile::remove(targetFile); // a copy is always taken whole into a new file
    SqliteBackup backup(storage_->Database(), targetFile);
    backup.SetProgress(progress);
    QString why;
    if (!backup.Run(&why)) {
        PlatformLog(QStringLiteral("Directory: the copy '%1' failed: %2").arg(targetFile, why));
        return refuse(
            error,
            QStringLiteral("the directory could not be copied to '%1': %2").arg(targetFile, why));
    }
    return true;
}

// Every contact gets the shared storage handle, so it keeps the file open even after Close drops
// this object's copy.
KVDirectory::ContactPtr KVDirectory::wrap(const ContactRecord& record) const {
    return std::make_shared<DirectoryContact>(record, storage_, UsersFolder());
}

// Records are taken by value so that each one can be moved into its contact instead of copied.
KVDirectory::ContactList KVDirectory::wrapAll(QList<ContactRecord> records) const {
    // The folder is the same for every contact of the list; working its path out per contact
    // cost a tenth of a large search.
    const QString usersFolder = UsersFolder();
    ContactList list;
    list.reserve(records.size());
    for (ContactRecord& r : records) {
        list << std::make_shared<DirectoryContact>(std::move(r), storage_, usersFolder);
    }
    return list;
}

// The kind is not used. Every new contact starts from a default ContactRecord and is saved later
// with an oldReference of 0.
KVDirectory::ContactPtr KVDirectory::CreateContact(qint32 /*kind*/) {
    return wrap(ContactRecord{});
}

// A reference of 0 or below returns null without reading. Asking for either full or withDetails
// loads the full record.
KVDirectory::ContactPtr KVDirectory::GetContact(qint32 reference, bool full, bool withDetails) {
    if (!IsOpen() || reference <= 0) {
        return nullptr;
    }
    const auto record = ContactStore(*storage_).Load(reference, full || withDetails);
    return record ? wrap(*record) : nullptr;
}

KVDirectory::ContactPtr KVDirectory::GetContactByLoginName(const QString& loginName) {
    if (!IsOpen()) {
        return nullptr;
    }
    const auto record = ContactStore(*storage_).LoadByLoginName(loginName);
    return record ? wrap(*record) : nullptr;
}

// The two trailing numbers are ignored. A filter that fails to parse is logged and yields an empty
// list, the same result as no matches.
KVDirectory::ContactList KVDirectory::FindContacts(const QString& filter, qint32, qint32) {
    const ContactFilterParse parsed = ParseContactFilter(filter);
    if (!parsed.ok) {
        PlatformLog(QStringLiteral("Directory: the contact filter \"%1\" was refused: %2")
                        .arg(filter, parsed.error));
        return {};
    }
    return FindContacts(parsed.criteria);
}

KVDirectory::ContactList KVDirectory::FindContacts(const QList<ContactCriterion>& criteria) {
    if (!IsOpen()) {
        return {};
    }
    bool ok = false;
    // Made on a worker thread too: the storage handle and the folder are copied, never changed.
    const QString usersFolder = UsersFolder();
    const std::shared_ptr<DirectoryStorage>& storage = storage_;
    return ContactStore(*storage_).Find(criteria, &ok, [&storage, &usersFolder](ContactRecord&& r) {
        return std::make_shared<DirectoryContact>(std::move(r), storage, usersFolder);
    });
}

KVDirectory::ContactList KVDirectory::FindContactsByPhoneNumber(const QString& number) {
    if (!IsOpen()) {
        return {};
    }
    // The number is first reduced with ContactText::PhoneDigits, and the search is made on that
    // result.
    return wrapAll(ContactStore(*storage_).FindByPhoneDigits(ContactText::PhoneDigits(number)));
}

// contactTypes 2 means users only, everything else all contacts. count becomes the number of rows
// shown by the paged model, or the number of names read. A closed directory or a null combo leaves
// it at 0.
void KVDirectory::FillContactsCombo(QComboBox* combo, qint32 contactTypes, qint32& count) {
    count = 0;
    if (!combo || !IsOpen()) {
        return;
    }
    auto* shown = qobject_cast<ContactListModel*>(combo->model());
    // An empty combo that last showed the paged model gets a plain model back when asked for
    // users. The users are then added as entries of their own below.
    if (shown != nullptr && combo->count() == 0 && contactTypes == 2) {
        combo->setModel(new QStandardItemModel(combo)); // the users' entries of their own
        shown = nullptr;
    }
    // The paged model is used only for an empty combo with the default root and column whose model
    // is already a ContactListModel or a QStandardItemModel. Any other combo gets the names added.
    if (contactTypes != 2 && combo->count() == 0 && !combo->rootModelIndex().isValid() &&
        combo->modelColumn() == 0 &&
        (shown != nullptr || qobject_cast<QStandardItemModel*>(combo->model()))) {
        // Every contact: the directory itself is shown, its names read a page at a time as the
        // list is scrolled, and found through its indexes (see ContactListModel). The few users
        // are entries of their own.
        if (shown == nullptr) {
            shown = new ContactListModel(combo); // owned by the combo box
            shown->SetNamesOnly(true);
            combo->setModel(shown);
            if (auto* popup = qobject_cast<QListView*>(combo->view())) {
                popup->setUniformItemSizes(true);
            }
        }
        // An empty search and a negative heldMost, which Listing turns into kHeldMost. Open was
        // checked above, so the listing is not null.
        shown->SetListing(Listing(contactTypes, QString()), false);
        count = shown->rowCount();
        return;
    }
    // Passing true reads only the users' names.
    const QList<ContactName> names = ContactStore(*storage_).Names(contactTypes == 2);
    count = static_cast<qint32>(names.size());
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    // Any other model, root or column, or too many names for maxCount, go through addItem so
    // QComboBox applies its own rules. Example: maxCount 100, 90 entries and 20 names give 110 >
    // 100, so addItem is used.
    if (model == nullptr || combo->rootModelIndex().isValid() || combo->modelColumn() != 0 ||
        combo->count() + names.size() > combo->maxCount()) {
        for (const ContactName& n : names) {
            combo->addItem(n.name, n.reference);
        }
        return;
    }
    // The entries addItem would make, added in one go: one insertion for the whole
    // directory, not one (with its signals and size checks) per contact.
    QList<QStandardItem*> items;
    items.reserve(names.size());
    for (const ContactName& n : names) {
        auto* item = new QStandardItem(n.name); // owned by the model once appended
        // Qt::UserRole is the role addItem uses for its user data, so itemData() returns the
        // reference whichever path added the entry.
        item->setData(n.reference, Qt::UserRole);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
}

// contactTypes 2 lists only users; any other value lists every contact.
KVDirectory::ContactList KVDirectory::ListContacts(qint32 contactTypes) {
    if (!IsOpen()) {
        return {};
    }
    ContactStore store(*storage_);
    return wrapAll(contactTypes == 2 ? store.Users() : store.All());
}

// A negative heldMost means the default kHeldMost. Null when the directory is not open.
std::unique_ptr<ContactListing> KVDirectory::Listing(qint32 contactTypes, const QString& search,
                                                     qint64 heldMost) {
    if (!IsOpen()) {
        return nullptr;
    }
    return std::make_unique<ContactListing>(storage_, contactTypes == 2, search,
                                            heldMost < 0 ? ContactListing::kHeldMost : heldMost,
                                            ContactListing::kCountedApartFrom, orderSamples_);
}

KVDirectory::ContactList KVDirectory::GetUsers() {
    if (!IsOpen()) {
        return {};
    }
    return wrapAll(ContactStore(*storage_).Users());
}

// Returns -1 when closed, which is distinct from an open directory with no users.
int KVDirectory::UserCount() {
    return IsOpen() ? ContactStore(*storage_).CountUsers() : -1;
}

::DirectoryRights KVDirectory::currentDirectoryRights() {
    // Read from the file, not from the login's copy: another computer may have changed them.
    if (!currentUser_ || !IsOpen()) {
        return {};
    }
    const auto me = ContactStore(*storage_).Load(currentUser_->Reference(), false);
    return me ? ::DirectoryRights(me->directoryRights) : ::DirectoryRights();
}

// The unnamed flag is not used. ContactSaved is emitted only when the save succeeded and notify is
// set.
void KVDirectory::SaveContact(qint32 oldReference, const ContactPtr& contact, bool, bool notify,
                              bool& ok, QString* refusal) {
    if (!contact) {
        ok = refuse(refusal, QStringLiteral("There is no contact to save"));
        return;
    }
    ok = SaveContact(oldReference, *contact, refusal);
    if (ok && notify) {
        Q_EMIT ContactSaved(contact);
    }
}

// Unlike the bool overloads, this keeps Gone and ChangedElsewhere apart from Failed so the caller
// can offer a choice, and it always emits ContactSaved after a store.
StoreOutcome KVDirectory::StoreContact(qint32 oldReference, const ContactPtr& contact,
                                       QString* refusal, qint64* storedChangeCount) {
    if (!contact) {
        refuse(refusal, QStringLiteral("There is no contact to save"));
        return StoreOutcome::Failed;
    }
    const StoreOutcome outcome = storeContact(oldReference, *contact, refusal, storedChangeCount);
    if (outcome == StoreOutcome::Stored) {
        Q_EMIT ContactSaved(contact);
    }
    return outcome;
}

// Emits nothing and folds every outcome other than Stored into false.
bool KVDirectory::SaveContact(qint32 oldReference, DirectoryContact& contact, QString* refusal) {
    return storeContact(oldReference, contact, refusal, nullptr) == StoreOutcome::Stored;
}

// The order is: open, logged in, transaction, reload and compare the change count, build the
// record, then rights, last manager, login name, write, commit, and finally takeSaved. Every check
// runs inside the transaction, so another computer cannot slip a change between a check and the
// write.
StoreOutcome KVDirectory::storeContact(qint32 oldReference, DirectoryContact& contact,
                                       QString* refusal, qint64* storedChangeCount) {
    const auto refused = [refusal](const QString& why) {
        refuse(refusal, why);
        return StoreOutcome::Failed;
    };
    if (!IsOpen()) {
        return refused(QStringLiteral("The directory is not open"));
    }
    if (!currentUser_) {
        return refused(QStringLiteral("Nobody is logged in to the directory"));
    }
    ContactStore store(*storage_);
    DirectoryTransaction tx(*storage_);
    if (!tx.Active()) {
        return refused(QStringLiteral("The directory could not be changed just now"));
    }
    std::optional<ContactRecord> stored;
    // An oldReference of 0 or below stores a new contact, with nothing to compare against.
    if (oldReference > 0) {
        stored = store.Load(oldReference, true);
        if (!stored) {
            refuse(refusal, QStringLiteral("That contact is no longer in the directory"));
            return StoreOutcome::Gone;
        }
        // Written over silently, another computer's save would be lost.
        if (stored->changeCount != contact.ChangeCount()) {
            // Example: the contact was read at change count 4 and another computer saved it,
            // making 5. The result is ChangedElsewhere, with *storedChangeCount set to 5.
            if (storedChangeCount != nullptr) {
                *storedChangeCount = stored->changeCount;
            }
            refuse(refusal, QStringLiteral("The contact was changed on another computer since it "
                                           "was read"));
            return StoreOutcome::ChangedElsewhere;
        }
    }
    ContactRecord record = contact.Record();
    // A negative oldReference becomes 0, so the record is inserted as new.
    record.reference = oldReference > 0 ? oldReference : 0;
    // Trimmed before the rights and uniqueness checks, so " bob" and "bob" clash.
    record.loginName = record.loginName.trimmed();
    // A new record is written whole, so nothing in the file needs merging back into it later.
    if (!stored) {
        record.full = true;
        record.notesRead = true;
    }
    // The rights are read from the file for the logged-in user, not from what that user's object
    // holds.
    if (const QString why =
            saveRightRefusal(stored, record, currentDirectoryRights(), currentUser_->Reference());
        !why.isEmpty()) {
        return refused(why);
    }
    // Nobody could ever manage the users again.
    if (stored && managesUsers(*stored) && !managesUsers(record) &&
        store.CountUserManagers(record.reference) == 0) {
        return refused(kLastManager);
    }
    if (const QString why = loginNameRefusal(store, record); !why.isEmpty()) {
        return refused(why);
    }
    const bool written = stored ? store.Update(record) : store.Insert(record);
    // A failed write and a failed commit give the same message.
    if (!written || !tx.Commit()) {
        return refused(QStringLiteral("The contact could not be saved in the directory"));
    }
    takeSaved(contact, record, stored, store);
    return StoreOutcome::Stored;
}

// Called only after a commit. It makes the caller's object match the file and marks it unmodified.
void KVDirectory::takeSaved(DirectoryContact& contact, ContactRecord record,
                            const std::optional<ContactRecord>& stored, ContactStore& store) {
    // Example: a contact loaded without details and then saved gets the stored address copied in,
    // and is marked full.
    if (stored && !record.full) {
        record.address = stored->address; // kept in the file, so the object is whole now
        record.full = true;
    }
    if (stored && !record.notesRead) {
        record.notes = stored->notes;
        record.notesRead = true;
    }
    // The password flag comes from the file's copy as it was before the save, false for a new
    // contact, not from what the caller held.
    record.passwordSet = stored ? stored->passwordSet : false;
    contact.SetRecord(record);
    contact.SetModified(false);
    // When the saved user is the logged-in one held in a different object, that object is
    // reloaded, so new rights or names apply to the login at once.
    if (currentUser_ && currentUser_->Reference() == record.reference &&
        currentUser_.get() != &contact) {
        if (const auto fresh = store.Load(record.reference, true)) {
            currentUser_->SetRecord(*fresh);
        }
    }
}

// Refuses to remove the logged-in user. Every other check runs inside the transaction, so it
// matches what Remove deletes.
bool KVDirectory::RemoveContact(qint32 reference, QString* refusal) {
    if (!IsOpen() || !currentUser_) {
        return refuse(refusal, QStringLiteral("Nobody is logged in to the directory"));
    }
    if (reference == currentUser_->Reference()) {
        return refuse(refusal, QStringLiteral("You cannot remove the user who is logged in"));
    }
    ContactStore store(*storage_);
    DirectoryTransaction tx(*storage_);
    if (!tx.Active()) {
        return refuse(refusal, QStringLiteral("The directory could not be changed just now"));
    }
    // A partial load is enough for the login name, owner and rights checked below.
    const auto stored = store.Load(reference, false);
    if (!stored) {
        return refuse(refusal, QStringLiteral("That contact is no longer in the directory"));
    }
    // A user needs CanSaveUsers to be removed. Any other contact needs the personal or the shared
    // right, chosen by whether its owner is the logged-in user.
    const ::DirectoryRights rights = currentDirectoryRights();
    if (!stored->loginName.isEmpty() && !rights.CanSaveUsers()) {
        return refuse(refusal, kNoUsersRight);
    }
    if (stored->loginName.isEmpty() &&
        !(stored->ownerReference == currentUser_->Reference() ? rights.CanSavePersonalContacts()
                                                              : rights.CanSaveContacts())) {
        return refuse(refusal, kNoContactsRight);
    }
    if (managesUsers(*stored) && store.CountUserManagers(reference) == 0) {
        return refuse(refusal, kLastManager);
    }
    if (!store.Remove(reference) || !tx.Commit()) {
        return refuse(refusal,
                      QStringLiteral("The contact could not be removed from the directory"));
    }
    return true;
}

// Makes a user with every directory and user right only while the file has no users. The returned
// contact is not logged in.
KVDirectory::ContactPtr KVDirectory::CreateFirstUser(const QString& name, const QString& loginName,
                                                     const QString& password, QString* refusal) {
    if (!IsOpen()) {
        refuse(refusal, QStringLiteral("The directory is not open"));
        return nullptr;
    }
    if (name.trimmed().isEmpty() || loginName.trimmed().isEmpty()) {
        refuse(refusal, QStringLiteral("Please enter a name and a login name for the first user"));
        return nullptr;
    }
    ContactStore store(*storage_);
    DirectoryTransaction tx(*storage_);
    if (!tx.Active()) {
        refuse(refusal, QStringLiteral("The directory could not be changed just now"));
        return nullptr;
    }
    // Counted inside the transaction: two computers starting at once make one first user.
    if (store.CountUsers() != 0) {
        refuse(refusal, QStringLiteral("The directory already has users: please log in"));
        return nullptr;
    }
    ContactRecord record;
    record.name = name.trimmed();
    record.loginName = loginName.trimmed();
    record.directoryRights = ::DirectoryRights::All;
    record.userRights = ::UserRights::All;
    const StoredPassword hashed = PasswordHash::Make(password);
    // When Make yields no set password, none is stored and the returned contact reports
    // passwordSet false.
    if (!store.Insert(record) || (hashed.IsSet() && !store.SetPassword(record.reference, hashed)) ||
        !tx.Commit()) {
        refuse(refusal, QStringLiteral("The first user could not be saved in the directory"));
        return nullptr;
    }
    record.passwordSet = hashed.IsSet();
    PlatformLog(QStringLiteral("Directory: created the first user '%1'").arg(record.loginName));
    return wrap(record);
}

// Checks a login without logging in; the caller passes the contact on to be logged in. An unknown
// name and a wrong password get the same message.
KVDirectory::ContactPtr KVDirectory::Authenticate(const QString& loginName, const QString& password,
                                                  QString* refusal) {
    const QString wrong = QStringLiteral("The login name or the password is not correct");
    if (!IsOpen()) {
        refuse(refusal, QStringLiteral("The directory is not open"));
        return nullptr;
    }
    ContactStore store(*storage_);
    // The login name is looked up as given. Only the logged text is trimmed.
    const auto record = store.LoadByLoginName(loginName);
    bool accepted = false;
    if (record) {
        accepted = PasswordHash::Verify(password, store.Password(record->reference));
    } else {
        // The same work as for a known name, so the time taken does not tell which names exist.
        static const StoredPassword decoy = PasswordHash::Make(QStringLiteral("decoy"));
        PasswordHash::Verify(password, decoy);
    }
    if (!accepted) {
        if (refusal) {
            *refusal = wrong;
        }
        PlatformLog(
            QStringLiteral("Directory: a login as '%1' was refused").arg(loginName.trimmed()));
        return nullptr;
    }
    return wrap(*record);
}

// Even changing one's own password needs CanSaveUsers. The target must still have a login name.
bool KVDirectory::SetPassword(qint32 userReference, const QString& password, QString* refusal) {
    if (!IsOpen() || !currentUser_) {
        return refuse(refusal, QStringLiteral("Nobody is logged in to the directory"));
    }
    if (!currentDirectoryRights().CanSaveUsers()) {
        return refuse(refusal, kNoUsersRight);
    }
    ContactStore store(*storage_);
    const StoredPassword hashed = PasswordHash::Make(password); // before the lock: it is slow
    DirectoryTransaction tx(*storage_);
    // A transaction that cannot start is treated like a missing user, so both give the same
    // refusal.
    const auto stored = tx.Active() ? store.Load(userReference, false) : std::nullopt;
    if (!stored || stored->loginName.isEmpty()) {
        return refuse(refusal, QStringLiteral("That user is no longer in the directory"));
    }
    if (!store.SetPassword(userReference, hashed) || !tx.Commit()) {
        return refuse(refusal, QStringLiteral("The password could not be saved in the directory"));
    }
    return true;
}

// Any user already in is logged out first, so ContactLogout comes before the new ContactLogin.
// byKey_ decides later whether removing a key logs out.
void KVDirectory::logIn(const ContactPtr& user, bool bySecurityKey) {
    if (currentUser_) {
        Logout();
    }
    currentUser_ = user;
    byKey_ = bySecurityKey;
    PlatformLog(QStringLiteral("Directory: '%1' logged in").arg(user->LoginName()), 10);
    Q_EMIT ContactLogin();
}

// cancelled stays true unless someone is logged in. The product code and flags are not used.
void KVDirectory::Login(qint32 /*productCode*/, const QString& productName, QWidget* owner,
                        bool autoLogin, qint32 /*flags*/, bool& cancelled,
                        const QString& loginName) {
    cancelled = true;
    if (!IsOpen()) {
        PlatformLog(QStringLiteral("Directory: nobody can log in, the directory is not open"));
        return;
    }
    if (autoLogin) {
        // Auto-login uses the operating system's user name as the login name, with no password
        // asked.
        const QString system = SystemUserName();
        // An empty system name never logs anyone in automatically.
        if (ContactPtr user = GetContactByLoginName(system); user && !system.isEmpty()) {
            cancelled = false;
            logIn(user, false);
            return;
        }
    }
    DialogInstance<DirectoryLoginDialog> dialog(*this, productName, owner, loginName);
    // The dialog object is checked again after it ran, as well as its result and its user.
    if (RunDialog(*dialog.get()) != QDialog::Accepted || !dialog || !dialog->User()) {
        return;
    }
    cancelled = false;
    logIn(dialog->User(), false);
}

// Logs a contact in without any dialog only when the user has no password, or when its login name
// matches the system user name case-insensitively. Example: "ANNA" with system user "anna" is
// logged in even if a password is set.
void KVDirectory::LoginContact(const ContactPtr& contact, qint32 /*flags*/,
                               const QString& /*productName*/, bool& ok) {
    ok = false;
    if (!IsOpen() || !contact || contact->Reference() <= 0) {
        return;
    }
    ContactStore store(*storage_);
    const auto record = store.Load(contact->Reference(), true);
    if (!record || record->loginName.isEmpty()) {
        PlatformLog(
            QStringLiteral("Directory: contact %1 is not a user").arg(contact->Reference()));
        return;
    }
    const bool systemUser = record->loginName.compare(SystemUserName(), Qt::CaseInsensitive) == 0;
    if (store.Password(record->reference).IsSet() && !systemUser) {
        PlatformLog(QStringLiteral("Directory: '%1' has a password, so the login dialog is needed")
                        .arg(record->loginName));
        return;
    }
    ok = true;
    logIn(wrap(*record), false);
}

// Does nothing when nobody is logged in, so ContactLogout is never emitted twice.
void KVDirectory::Logout() {
    if (!currentUser_) {
        return;
    }
    PlatformLog(QStringLiteral("Directory: '%1' logged out").arg(currentUser_->LoginName()), 10);
    currentUser_.reset();
    byKey_ = false;
    Q_EMIT ContactLogout();
}

// Receivers of SecurityKeyInserted may set attempt to false to stop the login. Otherwise the key's
// user is logged in without a password.
void KVDirectory::RaiseSecurityKeyInserted(const QString& driveLetter, const QString& loginName) {
    bool attempt = true;
    Q_EMIT SecurityKeyInserted(driveLetter, loginName, &attempt);
    if (!attempt) {
        return;
    }
    ContactPtr user = GetContactByLoginName(loginName);
    if (!user) {
        PlatformLog(
            QStringLiteral("Directory: the security key's user '%1' is unknown").arg(loginName));
        return;
    }
    logIn(user, true);
}

// Acts only for a login made by key. Receivers may keep the user by clearing attempt.
void KVDirectory::RaiseSecurityKeyRemoved(const QString& driveLetter) {
    if (!LoggedInBySecurityKey()) {
        return;
    }
    bool attempt = true;
    Q_EMIT SecurityKeyRemoved(driveLetter, &attempt);
    if (attempt) {
        Logout();
    } else {
        // The user stays, but the key is gone: from now on the user logs out as one who
        // logged in with a password would.
        byKey_ = false;
    }
}

// Null when closed, for a reference of 0 or below, when the query fails, or when no row matches.
KVDirectory::WebsitePtr KVDirectory::GetWebsite(qint32 reference) {
    if (!IsOpen() || reference <= 0) {
        return nullptr;
    }
    QSqlQuery q = storage_->Prepare(
        QStringLiteral("SELECT reference, address, title FROM websites WHERE reference = ?"));
    q.addBindValue(reference);
    if (!DirectoryStorage::Exec(q, "reading a website") || !q.next()) {
        return nullptr;
    }
    auto site = std::make_shared<DirectoryWebsite>();
    site->SetReference(q.value(0).toInt());
    site->SetAddress(q.value(1).toString());
    site->SetTitle(q.value(2).toString());
    return site;
}

// Reuses an existing row with the same trimmed address, taking the lowest reference, and leaves
// that row's title as it is. Example: rows 3 and 8 both with the address, so 3 is used.
void KVDirectory::AddWebsite(WebsitePtr& website, bool& ok) {
    ok = false;
    if (!IsOpen() || !website || website->Address().trimmed().isEmpty()) {
        return;
    }
    DirectoryTransaction tx(*storage_);
    if (!tx.Active()) {
        return;
    }
    qint32 reference = 0;
    {
        QSqlQuery find = storage_->Prepare(QStringLiteral(
            "SELECT reference FROM websites WHERE address = ? ORDER BY reference LIMIT 1"));
        find.addBindValue(website->Address().trimmed());
        if (!DirectoryStorage::Exec(find, "looking up a website")) {
            return;
        }
        if (find.next()) {
            reference = find.value(0).toInt();
        }
    }
    if (reference == 0) {
        QSqlQuery add = storage_->Prepare(
            QStringLiteral("INSERT INTO websites (address, title) VALUES (?, ?)"));
        add.addBindValue(website->Address().trimmed());
        add.addBindValue(ContactText::NotNull(website->Title()));
        if (!DirectoryStorage::Exec(add, "adding a website")) {
            return;
        }
        // A failed insert id gives 0 here, which the check below refuses.
        reference = add.lastInsertId().toInt();
    }
    if (reference <= 0 || !tx.Commit()) {
        return;
    }
    // Replaces the caller's object with the one read back from the file. ok is true only if that
    // read succeeds.
    website = GetWebsite(reference);
    ok = website != nullptr;
}

// Sorted case-insensitively by Caption(). Equal captions keep reference order: "a" with reference
// 2 comes before "A" with reference 9.
QList<KVDirectory::WebsitePtr> KVDirectory::ListWebsites() {
    QList<WebsitePtr> sites;
    if (!IsOpen()) {
        return sites;
    }
    QSqlQuery q =
        storage_->Prepare(QStringLiteral("SELECT reference, address, title FROM websites"));
    if (!DirectoryStorage::Exec(q, "listing the websites")) {
        // Read again once the file can be read: nothing may change when its holder lets go.
        storage_->Watch().Again(DirectoryStorage::WebsitesKind);
        return sites;
    }
    while (q.next()) {
        auto site = std::make_shared<DirectoryWebsite>();
        site->SetReference(q.value(0).toInt());
        site->SetAddress(q.value(1).toString());
        site->SetTitle(q.value(2).toString());
        sites.append(site);
    }
    std::stable_sort(sites.begin(), sites.end(), [](const WebsitePtr& a, const WebsitePtr& b) {
        const int byCaption = a->Caption().compare(b->Caption(), Qt::CaseInsensitive);
        return byCaption != 0 ? byCaption < 0 : a->Reference() < b->Reference();
    });
    return sites;
}

// Problems are shown in message boxes rather than returned. The right is read from the file, as
// for saves.
void KVDirectory::ShowSettings(QWidget* owner) {
    if (!IsOpen()) {
        MsgBox(QStringLiteral("The directory is not open, so its settings cannot be changed"),
               MsgIcon::Exclamation, MsgButtons::OK, 0, owner);
        return;
    }
    if (!currentUser_ || !currentDirectoryRights().CanChangeDirectorySettings()) {
        MsgBox(QStringLiteral("You have not been given the correct security permissions to change "
                              "the Directory Settings"),
               MsgIcon::Exclamation, MsgButtons::OK, 0, owner);
        return;
    }
    DialogInstance<DirectorySettingsDialog> dialog(*this, owner);
    RunDialog(*dialog.get());
}
