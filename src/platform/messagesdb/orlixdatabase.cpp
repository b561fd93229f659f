/*
 * Opens, creates and closes the messages database in a folder, and runs each message change
 * against it as one transaction. OpenDatabase closes any open database, makes the file whole under
 * a scratch name when the folder has none, opens it, adds the default templates if they are
 * missing, and loads the station settings and the folder tree. It then connects the storage's
 * change watch to changed() and starts polling. Each change that commits is announced through
 * emitChanged or emitDeleted, which stay silent while events are disabled. Changes seen on other
 * connections reach changed(), which reloads the cached settings and tree before raising the
 * signal for each kind.
 */
#include "platform/messagesdb/orlixdatabase.h"

#include "platform/messagesdb/columnsmend.h"
#include "platform/messagesdb/defaulttemplates.h"
#include "platform/messagesdb/labelsheetsettings.h"
#include "platform/messagesdb/messagefilter.h"
#include "platform/messagesdb/messagesstorage.h"
#include "platform/messagesdb/messagetable.h"
#include "platform/messagesdb/orlixcategorytree.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/messagesdb/orlixmessagelist.h"
#include "platform/messagesdb/settingstable.h"
#include "platform/messagesdb/storeddates.h"
#include "platform/system/movewithoutreplacing.h"
#include "platform/system/platformlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {
// Settings key whose presence marks a database as already given its default templates; seed writes
// it in the same transaction as the template rows.
const QString kTemplatesSetting = QStringLiteral("TemplatesFolder");
} // namespace

// The label-sheet settings object exists from construction, before any database is open.
OrlixDatabase::OrlixDatabase(QObject* parent)
    : QObject(parent), labelSheet_(std::make_unique<::LabelSheetSettings>()) {}

// The close result is ignored; CloseDatabase always reports true.
OrlixDatabase::~OrlixDatabase() {
    bool ok = false;
    CloseDatabase(ok);
}

void OrlixDatabase::SetCurrentUserProvider(std::function<qint32()> provider) {
    currentUser_ = std::move(provider);
}

void OrlixDatabase::SetBusyTimeout(int ms) {
    busyTimeoutMs_ = ms;
}

// Applied at once to an open database; otherwise kept and handed to StartWatching by the next
// successful OpenDatabase.
void OrlixDatabase::SetChangeWatch(int pollMs, int minGapMs) {
    pollMs_ = pollMs;
    minGapMs_ = minGapMs;
    if (storage_ && storage_->IsOpen()) {
        storage_->StartWatching(pollMs_, minGapMs_);
    }
}

// False when no database is open, without a log line.
bool OrlixDatabase::CheckForChanges() {
    return storage_ && storage_->IsOpen() && storage_->CheckForChanges();
}

bool OrlixDatabase::IsOpen() const {
    return storage_ && storage_->IsOpen();
}

// Guard for the public calls: logs, for example, "Messages database: a message was asked for with
// no database open" and returns false.
bool OrlixDatabase::ready(const char* what) const {
    if (IsOpen()) {
        return true;
    }
    PlatformLog(
        QStringLiteral("Messages database: %1 with no database open").arg(QLatin1String(what)));
    return false;
}

// Any open database is closed first, so after a failed open none is open and DatabasePath() is "".
qint32 OrlixDatabase::OpenDatabase(const QString& path, const QString& /*options*/) {
    bool closed = false;
    CloseDatabase(closed);
    // Every failure path goes through here: logs the reason, drops the storage and the tree,
    // clears the path and returns the code as a qint32.
    const auto fail = [&](OpenCode code, const QString& why) {
        PlatformLog(
            QStringLiteral("Could not open the messages database in '%1': %2").arg(path, why));
        storage_.reset();
        tree_.reset();
        databasePath_.clear();
        return static_cast<qint32>(code);
    };
    // A blank or whitespace-only path is refused before any file system access.
    if (path.trimmed().isEmpty()) {
        return fail(FolderMissing, QStringLiteral("no folder is set"));
    }
    const QFileInfo folder(path);
    if (!folder.isDir()) {
        return fail(FolderMissing, QStringLiteral("the folder does not exist"));
    }

    const QString file = QDir(path).filePath(QLatin1String(MessagesStorage::kFileName));
    QString why;
    bool created = false;
    // A dangling symlink reports exists() false but isSymLink() true, so it is not replaced by a
    // new file; the open below then reports on it.
    if (!QFileInfo(file).exists() && !QFileInfo(file).isSymLink()) {
        switch (makeDatabaseFile(file, &why)) {
        case Making::Made:
            created = true;
            break;
        // Another computer's file took the name first; created stays false, so the templates check
        // below still runs on it.
        case Making::MadeElsewhere:
            break;
        case Making::NotWritable:
            return fail(FolderNotWritable, why);
        case Making::Failed:
            return fail(OpenFailed, why);
        }
    }

    // Only a whole file ever takes the name, so the open never creates: a file without a
    // schema (emptied, or another program's) is damaged and stays as it is.
    storage_ = std::make_shared<MessagesStorage>();
    storage_->SetBusyTimeout(busyTimeoutMs_);
    storage_->SetSynchronous(synchronous_);
    const MessagesOpenResult result = storage_->Open(file, false, &why);
    switch (result) {
    case MessagesOpenResult::Opened:
    case MessagesOpenResult::Created:
        break;
    case MessagesOpenResult::Missing:
        return fail(FolderMissing, why);
    case MessagesOpenResult::NotWritable:
        return fail(FolderNotWritable, why);
    case MessagesOpenResult::Locked:
        return fail(DatabaseLocked, why);
    case MessagesOpenResult::Corrupt:
        return fail(DatabaseCorrupt, why);
    case MessagesOpenResult::TooNew:
        return fail(DatabaseTooNew, why);
    case MessagesOpenResult::Failed:
        return fail(OpenFailed, why);
    }
    // Set only after a successful open; a later fail() clears it again.
    databasePath_ = path;

    if (created) {
        PlatformLog(QStringLiteral("Created a new messages database in '%1'").arg(path));
    } else {
        // A file made by an earlier version could be left with its schema but not its
        // templates; it is completed once, by whichever computer opens it first.
        bool ok = false;
        // The seeding check runs only when the settings could be read (ok); a failed read skips
        // it, and a later open tries again.
        if (!SettingsTable::ReadAll(*storage_, ok).contains(kTemplatesSetting) && ok) {
            bool seeded = false;
            // A seeding failure fails the whole open, so a database without its templates is never
            // left open here.
            if (!seed(*storage_, path, &seeded, &why)) {
                return fail(OpenFailed, why);
            }
            if (seeded) {
                PlatformLog(
                    QStringLiteral("Completed the messages database in '%1' with its templates")
                        .arg(path));
            }
        }
    }
    // Rows an earlier version gave wrong columns are read again, a few hundred at a time; what
    // a lock stops now is done at a later open.
    MendDerivedColumns(storage_);
    // A failed settings read is not fatal: Again(StationKind) makes the watch announce a station
    // change at a later look, and changed() then calls loadSettings again.
    if (!loadSettings()) {
        storage_->Watch().Again(MessagesStorage::StationKind);
    }
    // Unlike the settings, the folder tree is required: without it no message could be stored or
    // filed.
    if (!loadCategoryTree()) {
        return fail(OpenFailed, QStringLiteral("the folder tree could not be read"));
    }
    // Connected only after the settings and tree are loaded, so the first announcement finds them
    // in place; the lambdas mark which road the kinds came by.
    connect(&storage_->Watch(), &ChangeWatch::ChangedElsewhere, this,
            [this](quint32 kinds) { changed(kinds, true); });
    connect(&storage_->Watch(), &ChangeWatch::ChangedHere, this,
            [this](quint32 kinds) { changed(kinds, false); });
    storage_->StartWatching(pollMs_, minGapMs_);
    return Opened;
}

// Opened, OpenFailed and any unknown code share the default text.
QString OrlixDatabase::OpenProblem(qint32 code) {
    switch (code) {
    case FolderMissing:
        return QStringLiteral("the folder does not exist.");
    case FolderNotWritable:
        return QStringLiteral("the folder or its database file cannot be written.");
    case DatabaseLocked:
        return QStringLiteral("another computer kept it locked for longer than the program "
                              "waits.");
    case DatabaseCorrupt:
        return QStringLiteral("its file is damaged or is not a messages database.");
    case DatabaseTooNew:
        return QStringLiteral("it was made by a newer version of the program.");
    default:
        return QStringLiteral("it could not be read or set up; the debug log says why.");
    }
}

// MakeInPlace calls the lambda with a scratch file name. The draft must open as Created and be
// seeded with templates written beside the final file before it may take the name. notWritable
// keeps whether the draft could not be written, which decides between the two failure results.
OrlixDatabase::Making OrlixDatabase::makeDatabaseFile(const QString& file, QString* error) const {
    bool notWritable = false;
    const MakeResult made = MakeInPlace(file, [&](const QString& draft) {
        MessagesStorage maker;
        maker.SetBusyTimeout(busyTimeoutMs_);
        maker.SetSynchronous(synchronous_);
        const MessagesOpenResult opened = maker.Open(draft, true, error);
        notWritable = opened == MessagesOpenResult::NotWritable;
        bool seeded = false;
        return opened == MessagesOpenResult::Created &&
               seed(maker, QFileInfo(file).absolutePath(), &seeded, error);
    });
    switch (made) {
    case MakeResult::Made:
        return Making::Made;
    case MakeResult::MadeElsewhere:
        return Making::MadeElsewhere;
    // Only this case sets its own message; for NotMade the error text is the one the draft open or
    // seed already wrote.
    case MakeResult::NotNamed:
        *error = QStringLiteral("the new database could not be given the name '%1'").arg(file);
        break;
    case MakeResult::NotMade:
        break;
    }
    return notWritable ? Making::NotWritable : Making::Failed;
}

// The template files are written before the transaction begins. Every failure returns before
// Commit with the reason in error. A database that already has the setting returns true with
// seeded left false.
bool OrlixDatabase::seed(MessagesStorage& storage, const QString& folder, bool* seeded,
                         QString* error) {
    *seeded = false;
    const QString templates = QDir(folder).filePath(QLatin1String(kTemplatesFolderName));
    if (!DefaultTemplates::Write(templates, error)) {
        return false;
    }
    MessagesTransaction tx(storage);
    if (!tx.Active()) {
        *error = QStringLiteral("the new database could not be written");
        return false;
    }
    // Asked again inside the transaction: another computer may have completed it meanwhile.
    bool ok = false;
    const QHash<QString, QString> settings = SettingsTable::ReadAll(storage, ok);
    if (!ok) {
        *error = QStringLiteral("the settings could not be read");
        return false;
    }
    if (settings.contains(kTemplatesSetting)) {
        return true;
    }
    if (!SettingsTable::Set(storage, kTemplatesSetting, QLatin1String(kTemplatesFolderName))) {
        *error = QStringLiteral("the settings could not be written");
        return false;
    }
    // Positions run 0, 1, 2… in the order of DefaultTemplates::Entries(), which becomes the
    // chooser's order.
    int position = 0;
    for (const DefaultTemplates::Entry& entry : DefaultTemplates::Entries()) {
        QSqlQuery q = storage.Prepare(QStringLiteral(
            "INSERT INTO templates (category, name, file_name, position) VALUES (?, ?, ?, ?)"));
        q.addBindValue(entry.Category);
        q.addBindValue(entry.Name);
        q.addBindValue(entry.FileName);
        q.addBindValue(position++);
        if (!MessagesStorage::Exec(q, "registering a template")) {
            *error = QStringLiteral("the templates could not be registered");
            return false;
        }
    }
    // seeded turns true only after the commit succeeds, so a caller logs "completed" only for a
    // store that was saved.
    if (!tx.Commit()) {
        *error = QStringLiteral("the new database could not be saved");
        return false;
    }
    *seeded = true;
    return true;
}

// Builds a new tree from every row of folders and replaces tree_ only when the read succeeded; a
// failed read keeps the tree held before.
bool OrlixDatabase::loadCategoryTree() {
    QSqlQuery q =
        storage_->Prepare(QStringLiteral("SELECT reference, parent, name, position FROM folders"));
    if (!MessagesStorage::Exec(q, "reading the folder tree")) {
        return false;
    }
    QVector<OrlixCategoryTree::Folder> folders;
    while (q.next()) {
        folders.push_back(
            {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt()});
    }
    tree_ = std::make_shared<OrlixCategoryTree>(std::move(folders));
    return true;
}

// ok is always true. The station details and any pending change from elsewhere are reset along
// with the storage, so the next database starts with neither.
void OrlixDatabase::CloseDatabase(bool& ok) {
    ok = true;
    if (storage_) {
        disconnect(storage_.get(), nullptr, this, nullptr);
        storage_->Close();
    }
    // Messages still held by windows find the storage gone and read nothing more.
    storage_.reset();
    tree_.reset();
    databasePath_.clear();
    pendingElsewhere_ = false;
    station_ = StationDetails();
}

QString OrlixDatabase::DatabaseFile() const {
    return IsOpen() ? storage_->FilePath() : QString();
}

// error is optional; a failure is always logged with the target file and the storage's reason.
bool OrlixDatabase::SnapshotDatabase(const QString& targetFile, QString* error,
                                     const SqliteBackupProgress& progress) {
    if (!ready("a snapshot was asked for")) {
        if (error != nullptr) {
            *error = QStringLiteral("no database is open");
        }
        return false;
    }
    QString why;
    if (!storage_->Snapshot(targetFile, &why, progress)) {
        PlatformLog(
            QStringLiteral("Messages database: the snapshot '%1' failed: %2").arg(targetFile, why));
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    return true;
}

// A blank setting means the default "Templates" folder. A relative setting is resolved against the
// database folder and an absolute one is kept, e.g. "/data/db" with "Templates" gives
// "/data/db/Templates". The loop never chops a root "/".
QString OrlixDatabase::TemplatesPath() const {
    if (!IsOpen()) {
        return {};
    }
    QString folder = templatesFolder_;
    if (folder.trimmed().isEmpty()) {
        folder = QLatin1String(kTemplatesFolderName);
    }
    QString path = QDir::cleanPath(QDir(databasePath_).absoluteFilePath(folder));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

// A Reference of 0 or below (an unsaved message) returns null without a log line.
std::shared_ptr<OrlixMessage> OrlixDatabase::GetMessage(qint32 reference) {
    if (reference <= 0 || !ready("a message was asked for")) {
        return nullptr;
    }
    return MessageTable::Load(storage_, reference, tree_);
}

std::unique_ptr<OrlixMessageList> OrlixDatabase::GetMessages(const QString& filter, int limit) {
    if (!ready("messages were asked for")) {
        return nullptr;
    }
    // The filter text becomes a WHERE clause with bound values; only the first 200 characters of a
    // refused filter are logged.
    const MessageFilter::Result parsed = MessageFilter::Parse(filter);
    if (!parsed.Ok) {
        PlatformLog(QStringLiteral("Messages database: the filter \"%1\" was refused: %2")
                        .arg(filter.left(200), parsed.Error));
        return nullptr;
    }
    std::vector<std::shared_ptr<OrlixMessage>> messages;
    if (!MessageTable::Query(storage_, parsed.Where, parsed.Values, tree_, messages, limit)) {
        // A list that could not be read (another computer holding the file) would otherwise
        // stay empty until the next change: nothing has changed when the holder lets go. The
        // first look that can read the file again announces the messages as changed, so every
        // list is read again.
        storage_->Watch().Again(MessagesStorage::MessagesKind);
        return nullptr;
    }
    return std::make_unique<OrlixMessageList>(std::move(messages));
}

// The folder is checked before any transaction. A new message (Reference 0 or below) is inserted;
// a stored one goes through MessageTable::Update, which compares change counters and may fill
// failure and storedChangeCount itself.
StoreOutcome OrlixDatabase::StoreMessage(OrlixMessage& message, QString* failure,
                                         qint64* storedChangeCount) {
    const auto failed = [failure](const QString& why) {
        if (failure != nullptr) {
            *failure = why;
        }
        return StoreOutcome::Failed;
    };
    if (!ready("a message was stored")) {
        return failed(QStringLiteral("The messages database is not open"));
    }
    const qint32 before = message.Reference();
    // The top level is not a folder a message can be filed in.
    if (!tree_->Exists(message.Folder()) || message.Folder() == OrlixCategoryTree::kTopLevel) {
        PlatformLog(QStringLiteral("Messages database: message %1 was not stored: there is no "
                                   "folder %2")
                        .arg(before)
                        .arg(message.Folder()));
        // A folder is removed only once it is empty: a stored message was deleted or moved
        // out of it meanwhile, which the window asks about rather than fails.
        if (before > 0) {
            // No counter means the row no longer exists.
            const std::optional<qint64> current = MessageTable::ChangeCount(storage_, before);
            if (!current) {
                return StoreOutcome::Gone;
            }
            if (*current != message.ChangeCount()) {
                if (storedChangeCount != nullptr) {
                    *storedChangeCount = *current;
                }
                return StoreOutcome::ChangedElsewhere;
            }
        }
        // A row whose counter still matches is a plain failure, because the folder itself is
        // missing.
        return failed(QStringLiteral("Its folder is no longer in the messages database"));
    }
    MessagesTransaction tx(*storage_);
    if (!tx.Active()) {
        return failed(QStringLiteral("The messages database could not be changed just now"));
    }
    // Insert gives the message its Reference; it is taken back to 0 when the commit fails, so a
    // retry inserts again rather than updating a row that was never saved.
    if (before <= 0) {
        if (!MessageTable::Insert(storage_, message)) {
            return failed(QStringLiteral("The messages database could not store it"));
        }
    } else if (const StoreOutcome outcome =
                   MessageTable::Update(storage_, message, storedChangeCount, failure);
               outcome != StoreOutcome::Stored) {
        PlatformLog(QStringLiteral("Messages database: message %1 was not stored: %2")
                        .arg(before)
                        .arg(outcome == StoreOutcome::Gone ? QLatin1String("it is gone")
                             : outcome == StoreOutcome::ChangedElsewhere
                                 ? QLatin1String("it was changed elsewhere since it was read")
                                 : QLatin1String("the store failed")));
        return outcome;
    }
    if (!tx.Commit()) {
        if (before <= 0) {
            message.SetReference(0);
        }
        return failed(QStringLiteral("The messages database could not be changed just now"));
    }
    // A new message starts at 0; a stored one follows the row's counter up by one, e.g. read with
    // 7 and stored gives 8.
    message.SetChangeCount(before <= 0 ? 0 : message.ChangeCount() + 1);
    message.setCategoryTree(tree_);
    message.SetEdited(false);
    // Announced only after the commit, with the Reference the insert assigned to a new message.
    emitChanged(message.Reference());
    return StoreOutcome::Stored;
}

void OrlixDatabase::StoreMessage(OrlixMessage& message, bool& ok) {
    ok = StoreMessage(message) == StoreOutcome::Stored;
}

// Changes only the flag bits in the row. A bit in both set and clear ends up cleared, e.g. flags
// 0101, set 0010, clear 0100 give 0011. countBefore is the row's counter before this change.
bool OrlixDatabase::ChangeMessageFlags(OrlixMessage& message, qint32 set, qint32 clear) {
    if (message.Reference() <= 0 || !ready("a message's flags were changed")) {
        return false;
    }
    MessagesTransaction tx(*storage_);
    bool found = false;
    qint64 countBefore = 0;
    if (!tx.Active() ||
        !MessageTable::ChangeFlags(storage_, message.Reference(), set, clear, found,
                                   &countBefore) ||
        !found || !tx.Commit()) {
        return false;
    }
    message.SetFlags((message.Flags() | set) & ~clear);
    // A copy read before another computer's change stays behind it: its whole store asks.
    if (message.ChangeCount() == countBefore) {
        message.SetChangeCount(countBefore + 1);
    }
    emitChanged(message.Reference());
    return true;
}

// The bool parameter is ignored. ok turns true only after the commit, and only for a row that was
// found.
void OrlixDatabase::DeleteMessage(qint32 reference, bool /*unused*/, bool& ok) {
    ok = false;
    if (reference <= 0 || !ready("a message was deleted")) {
        return;
    }
    MessagesTransaction tx(*storage_);
    bool found = false;
    if (!tx.Active() || !MessageTable::Delete(storage_, reference, found) || !found) {
        return;
    }
    if (tx.Commit()) {
        ok = true;
        emitDeleted(reference);
    }
}

// The top level and folders missing from the tree are refused, with a log line naming the action.
bool OrlixDatabase::readyToFile(qint32 reference, qint32 folder, FilingAction action) const {
    const bool copy = action == FilingAction::Copy;
    if (reference <= 0 || !ready(copy ? "a message was copied" : "a message was moved")) {
        return false;
    }
    if (!tree_->Exists(folder) || folder == OrlixCategoryTree::kTopLevel) {
        PlatformLog(QStringLiteral("Messages database: there is no folder %1 to %2 to")
                        .arg(folder)
                        .arg(copy ? QLatin1String("copy") : QLatin1String("move")));
        return false;
    }
    return true;
}

void OrlixDatabase::MoveMessage(qint32 reference, qint32 folder, bool& ok) {
    ok = false;
    if (!readyToFile(reference, folder, FilingAction::Move)) {
        return;
    }
    MessagesTransaction tx(*storage_);
    bool found = false;
    if (!tx.Active() || !MessageTable::Move(storage_, reference, folder, found) || !found) {
        return;
    }
    if (tx.Commit()) {
        ok = true;
        emitChanged(reference);
    }
}

// The copy is announced under the new row's Reference; a result of 0 or below from
// MessageTable::Copy means nothing was copied.
void OrlixDatabase::CopyMessage(qint32 reference, qint32 folder, bool& ok) {
    ok = false;
    if (!readyToFile(reference, folder, FilingAction::Copy)) {
        return;
    }
    MessagesTransaction tx(*storage_);
    if (!tx.Active()) {
        return;
    }
    const qint32 copy = MessageTable::Copy(storage_, reference, folder);
    if (copy > 0 && tx.Commit()) {
        ok = true;
        emitChanged(copy);
    }
}

// Outbox messages whose FlagToBeSent bit is set, because flags & bit must equal the bit, and whose
// send-after time is unset or not later than now in stored form.
std::unique_ptr<OrlixMessageList> OrlixDatabase::GetDueMessages(const QDateTime& now) {
    if (!ready("due messages were asked for")) {
        return nullptr;
    }
    std::vector<std::shared_ptr<OrlixMessage>> rows;
    const QVariantList values{
        OrlixMessage::kOutboxFolder, static_cast<int>(OrlixMessage::FlagToBeSent),
        static_cast<int>(OrlixMessage::FlagToBeSent), StoredDates::ToStored(now)};
    if (!MessageTable::Query(storage_,
                             QStringLiteral("folder = ? AND (flags & ?) = ? AND (send_after_utc "
                                            "IS NULL OR send_after_utc <= ?)"),
                             values, tree_, rows)) {
        return nullptr;
    }
    std::vector<std::shared_ptr<OrlixMessage>> messages;
    // Oldest first: the order they should go out in.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        messages.push_back(std::move(*it));
    }
    return std::make_unique<OrlixMessageList>(std::move(messages));
}

// Files the message in kSentFolder within the same transaction that records it as sent.
bool OrlixDatabase::MarkMessageSent(qint32 reference, const QDateTime& sentAt) {
    if (reference <= 0 || !ready("a message was marked sent")) {
        return false;
    }
    MessagesTransaction tx(*storage_);
    bool found = false;
    if (!tx.Active() || !MessageTable::MarkSent(storage_, reference, sentAt, kSentFolder, found) ||
        !found || !tx.Commit()) {
        return false;
    }
    emitChanged(reference);
    return true;
}

// Re-enabling flushes at most one queued change from elsewhere as MessageChanged(0, true). Changes
// made here while disabled were dropped by emitChanged and are not replayed.
void OrlixDatabase::SetEventsEnabled(bool enabled) {
    eventsEnabled_ = enabled;
    if (enabled && pendingElsewhere_) {
        pendingElsewhere_ = false;
        Q_EMIT MessageChanged(0, true);
    }
}

// Announces regardless of EventsEnabled; a null message announces Reference 0, meaning many
// messages.
void OrlixDatabase::AnnounceMessageChanged(const OrlixMessage* message, bool flag) {
    Q_EMIT MessageChanged(message != nullptr ? message->Reference() : 0, flag);
}

void OrlixDatabase::AnnounceMessageDeleted(const OrlixMessage* message) {
    Q_EMIT MessageDeleted(message != nullptr ? message->Reference() : 0);
}

// The cached settings and tree are reloaded before any signal, so listeners read fresh values. A
// kind whose reload fails is cleared from kinds and left to the watch's next look. For example,
// Station|Folders with a failed settings read raises only FoldersChanged.
void OrlixDatabase::changed(quint32 kinds, bool elsewhere) {
    ChangeWatch& watch = storage_->Watch();
    if ((kinds & MessagesStorage::StationKind) != 0 && !loadSettings()) {
        watch.Again(MessagesStorage::StationKind);
        kinds &= ~quint32(MessagesStorage::StationKind);
    }
    if ((kinds & MessagesStorage::FoldersKind) != 0 && !loadCategoryTree()) {
        PlatformLog(QStringLiteral("Messages database: the folder tree could not be read again"));
        watch.Again(MessagesStorage::FoldersKind);
        kinds &= ~quint32(MessagesStorage::FoldersKind);
    }
    // Own messages are announced with their Reference by the call that stored them.
    if ((kinds & MessagesStorage::MessagesKind) != 0 && elsewhere) {
        if (eventsEnabled_) {
            Q_EMIT MessageChanged(0, true);
        } else {
            pendingElsewhere_ = true;
        }
    }
    if ((kinds & MessagesStorage::FoldersKind) != 0) {
        Q_EMIT FoldersChanged();
    }
    if ((kinds & MessagesStorage::PrizesKind) != 0) {
        Q_EMIT PrizesChanged();
    }
    if ((kinds & MessagesStorage::StationKind) != 0) {
        Q_EMIT StationChanged();
    }
    if ((kinds & MessagesStorage::TemplatesKind) != 0) {
        Q_EMIT TemplatesChanged();
    }
}

// While events are disabled the announcement is dropped rather than queued.
void OrlixDatabase::emitChanged(qint32 reference) {
    if (eventsEnabled_) {
        Q_EMIT MessageChanged(reference, true);
    }
}

void OrlixDatabase::emitDeleted(qint32 reference) {
    if (eventsEnabled_) {
        Q_EMIT MessageDeleted(reference);
    }
}
