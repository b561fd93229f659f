// The database's settings dialog and what it stores: station details and the folder tree.
#include "platform/messagesdb/orlixdatabase.h"

#include "platform/messagesdb/controls/databasesettingsdialog.h"
#include "platform/messagesdb/folderdraft.h"
#include "platform/messagesdb/messagesstorage.h"
#include "platform/messagesdb/orlixcategorytree.h"
#include "platform/messagesdb/settingstable.h"
#include "platform/messagesdb/templatedraft.h"
#include "platform/system/platformlog.h"
#include "platform/ui/dialogservice.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace {
// "?, ?, ?" for n values.
QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) {
        marks << QStringLiteral("?");
    }
    return marks.join(QStringLiteral(", "));
}
} // namespace

// The dialog is given this database; its result is not used.
void OrlixDatabase::ShowDatabaseSettings(QWidget* owner) {
    if (!ready("the database settings were asked for")) {
        return;
    }
    DialogInstance<DatabaseSettingsDialog> dialog(*this, owner);
    RunDialog(*dialog.get());
}

// An empty list returns 0 without touching storage, even when the database is not ready. Not ready
// or a failed query gives -1. For example, {5, 9} builds "IN (?, ?)" and binds 5, then 9.
qint64 OrlixDatabase::CountFolderMessages(const QVector<qint32>& folders) {
    if (folders.isEmpty()) {
        return 0;
    }
    if (!ready("the messages of folders were counted")) {
        return -1;
    }
    QSqlQuery q =
        storage_->Prepare(QStringLiteral("SELECT COUNT(*) FROM messages WHERE folder IN (%1)")
                              .arg(placeholders(folders.size())));
    for (qint32 f : folders) {
        q.addBindValue(f);
    }
    if (!MessagesStorage::Exec(q, "counting the messages of folders") || !q.next()) {
        return -1;
    }
    return q.value(0).toLongLong();
}

// The version is reset only after the query succeeds, so on failure the caller's value is
// unchanged. A counter with no row keeps its default. Any row that is neither station nor folders
// counts as templates, which is sound only because the query admits just three names. ready() is
// not checked here; callers check it first.
bool OrlixDatabase::readSettingsVersion(DatabaseSettingsVersion& version) {
    QSqlQuery q =
        storage_->Prepare(QStringLiteral("SELECT name, value FROM change_counters"
                                         " WHERE name IN ('station', 'folders', 'templates')"));
    if (!MessagesStorage::Exec(q, "reading the settings' change counters")) {
        return false;
    }
    version = DatabaseSettingsVersion{};
    while (q.next()) {
        const QString name = q.value(0).toString();
        const qint64 value = q.value(1).toLongLong();
        if (name == QLatin1String("station")) {
            version.Station = value;
        } else if (name == QLatin1String("folders")) {
            version.Folders = value;
        } else {
            version.Templates = value;
        }
    }
    return true;
}

// Everything is read into a local copy and moved into settings only after the commit, so on any
// failure settings stays as it was. A missing setting key gives an empty text through
// QHash::value.
bool OrlixDatabase::ReadDatabaseSettings(DatabaseSettings& settings) {
    if (!ready("the database settings were read")) {
        return false;
    }
    // A transaction of reads only: one state of the file, the version with it.
    MessagesTransaction tx(*storage_);
    if (!tx.Active()) {
        return false;
    }
    DatabaseSettings read;
    bool ok = false;
    const QHash<QString, QString> values = SettingsTable::ReadAll(*storage_, ok);
    if (!ok || !readSettingsVersion(read.Version)) {
        return false;
    }
    read.Station.Name = values.value(QStringLiteral("StationName"));
    read.Station.Address = values.value(QStringLiteral("StationAddress"));
    read.Station.PhoneNumber = values.value(QStringLiteral("StationPhoneNumber"));
    read.Station.SmsPhoneNumber = values.value(QStringLiteral("StationSMSPhoneNumber"));
    read.Station.CompanyNumber = values.value(QStringLiteral("StationCompanyNumber"));
    read.Station.VatNumber = values.value(QStringLiteral("StationVATNumber"));
    {
        QSqlQuery q = storage_->Prepare(
            QStringLiteral("SELECT reference, parent, name, position FROM folders"));
        if (!MessagesStorage::Exec(q, "reading the folder tree")) {
            return false;
        }
        while (q.next()) {
            // The fields are taken in the order reference, parent, name, position.
            read.Folders.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                                    q.value(3).toInt()});
        }
    }
    // Only templates of TemplateDraft::Categories are read, ordered by category, then position,
    // then reference.
    const QStringList categories = TemplateDraft::Categories();
    QSqlQuery q = storage_->Prepare(
        QStringLiteral("SELECT category, name, file_name FROM templates WHERE category IN (%1)"
                       " ORDER BY category, position, reference")
            .arg(placeholders(categories.size())));
    for (const QString& c : categories) {
        q.addBindValue(c);
    }
    if (!MessagesStorage::Exec(q, "reading the templates")) {
        return false;
    }
    while (q.next()) {
        QString file = q.value(2).toString();
        // Only a bare name stays inside the templates folder.
        if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
            file == QLatin1String(".") || file == QLatin1String("..")) {
            // For example, "sub/a.txt" or ".." becomes empty, while "a.txt" is kept, so the
            // template remains with no file.
            file.clear();
        }
        read.Templates.push_back({q.value(0).toString(), q.value(1).toString(), file});
    }
    if (!tx.Commit()) {
        return false;
    }
    settings = std::move(read);
    return true;
}

bool OrlixDatabase::StoreDatabaseSettings(const StationDetails& station,
                                          const QVector<OrlixCategoryTree::Folder>& folders,
                                          QString* problem, const TemplateDraft* templates) {
    // No version is passed, so no check against other computers is made. Only Stored gives true.
    return storeDatabaseSettings(station, folders, problem, templates, nullptr) ==
           SettingsStoreOutcome::Stored;
}

SettingsStoreOutcome OrlixDatabase::StoreDatabaseSettings(
    const StationDetails& station, const QVector<OrlixCategoryTree::Folder>& folders,
    QString* problem, const TemplateDraft* templates, DatabaseSettingsVersion& version) {
    // version is both input and output: on a mismatch it receives the counters found and
    // ChangedElsewhere is returned with nothing written; on success it receives the counters read
    // just before the commit.
    return storeDatabaseSettings(station, folders, problem, templates, &version);
}

// The steps are: required folders, transaction, version check, station values, folder removals,
// folder writes, templates, counters, commit. Every refusal returns before Commit, so the
// transaction is left uncommitted.
SettingsStoreOutcome OrlixDatabase::storeDatabaseSettings(
    const StationDetails& station, const QVector<OrlixCategoryTree::Folder>& folders,
    QString* problem, const TemplateDraft* templates, DatabaseSettingsVersion* version) {
    const auto refuse = [problem](const QString& why) {
        if (problem) {
            *problem = why;
        }
        return SettingsStoreOutcome::Failed;
    };
    if (!ready("the database settings were stored")) {
        return refuse(QStringLiteral("The messages database is not open."));
    }
    const QString unwritten = QStringLiteral("The messages database could not be written.");
    // Each of these references must be present in folders, or nothing is attempted.
    for (qint32 own : {OrlixCategoryTree::kTopLevel, 2, 3, 4, 6}) {
        if (std::none_of(folders.cbegin(), folders.cend(),
                         [own](const auto& f) { return f.Reference == own; })) {
            return refuse(QStringLiteral("The program's own folders must stay."));
        }
    }
    MessagesTransaction tx(*storage_);
    if (!tx.Active()) {
        return refuse(unwritten);
    }
    // Written over silently, another computer's settings stored since these were read would be
    // lost.
    if (version != nullptr) {
        DatabaseSettingsVersion found;
        if (!readSettingsVersion(found)) {
            return refuse(unwritten);
        }
        if (!(found == *version)) {
            *version = found;
            return SettingsStoreOutcome::ChangedElsewhere;
        }
    }
    const std::pair<const char*, QString> values[] = {
        {"StationName", station.Name.trimmed()},
        {"StationAddress", station.Address.trimmed()},
        {"StationPhoneNumber", station.PhoneNumber.trimmed()},
        {"StationSMSPhoneNumber", station.SmsPhoneNumber.trimmed()},
        {"StationCompanyNumber", station.CompanyNumber.trimmed()},
        {"StationVATNumber", station.VatNumber.trimmed()},
    };
    // Only what the user changed is written, so that the other computers re-read the station
    // only when it changed.
    bool read = false;
    const QHash<QString, QString> before = SettingsTable::ReadAll(*storage_, read);
    if (!read) {
        return refuse(unwritten);
    }
    for (const auto& [name, value] : values) {
        const QString key = QLatin1String(name);
        // A key missing from before reads as empty, so an empty new value for an absent key is not
        // written either.
        if (before.value(key) == value) {
            continue;
        }
        // A null text would be stored as NULL, which the table refuses.
        if (!SettingsTable::Set(*storage_, key, value.isNull() ? QStringLiteral("") : value)) {
            return refuse(unwritten);
        }
    }

    // The folders as stored now, read inside the transaction: another computer may have
    // filed a message in a folder the user removed, or removed a folder meanwhile.
    QHash<qint32, QString> stored;
    {
        QSqlQuery q = storage_->Prepare(QStringLiteral("SELECT reference, name FROM folders"));
        if (!MessagesStorage::Exec(q, "reading the folder tree")) {
            return refuse(unwritten);
        }
        while (q.next()) {
            stored.insert(q.value(0).toInt(), q.value(1).toString());
        }
    }
    // Removed means stored in the file but absent from the edited list.
    QVector<qint32> removed;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (std::none_of(folders.cbegin(), folders.cend(),
                         [&](const auto& f) { return f.Reference == it.key(); })) {
            removed << it.key();
        }
    }
    for (qint32 gone : removed) {
        // The count runs inside the same transaction. A failed count (-1) is also nonzero and
        // refuses here.
        const qint64 held = CountFolderMessages({gone});
        if (held != 0) {
            return refuse(QStringLiteral("The folder '%1' now holds messages, so it was not "
                                         "removed; nothing was stored.")
                              .arg(stored.value(gone)));
        }
        QSqlQuery q = storage_->Prepare(QStringLiteral("DELETE FROM folders WHERE reference = ?"));
        q.addBindValue(gone);
        if (!MessagesStorage::Exec(q, "removing a folder")) {
            return refuse(unwritten);
        }
    }

    // New folders (negative references) get theirs as they are stored, parents first.
    QHash<qint32, qint32> made;
    // A new reference not yet inserted maps to 0, which keeps its children waiting.
    const auto real = [&made](qint32 r) { return r < 0 ? made.value(r, 0) : r; };
    QVector<OrlixCategoryTree::Folder> pending = folders;
    // Each pass stores every folder whose parent already has a real reference, and the top-level
    // folder gets parent 0. For example, with -2 under -1 listed before -1 under 3, the first pass
    // skips -2 and inserts -1; the next pass stores -2 under -1's new id. A pass that stores
    // nothing means a parent never appears.
    while (!pending.isEmpty()) {
        const qsizetype before = pending.size();
        for (qsizetype i = 0; i < pending.size();) {
            const auto& f = pending[i];
            const qint32 parent = f.Reference == OrlixCategoryTree::kTopLevel ? 0 : real(f.Parent);
            if (f.Reference != OrlixCategoryTree::kTopLevel && parent == 0) {
                ++i; // its parent is not stored yet
                continue;
            }
            if (f.Reference > 0) {
                // The stored map was read in this transaction, so a positive reference missing
                // from it was deleted elsewhere.
                if (!stored.contains(f.Reference)) {
                    return refuse(QStringLiteral("The folder '%1' was removed on another computer "
                                                 "meanwhile; nothing was stored.")
                                      .arg(f.Name));
                }
                QSqlQuery q = storage_->Prepare(QStringLiteral(
                    "UPDATE folders SET parent = ?, name = ?, position = ? WHERE reference = ?"));
                q.addBindValue(parent);
                q.addBindValue(f.Name.trimmed());
                q.addBindValue(f.Position);
                q.addBindValue(f.Reference);
                if (!MessagesStorage::Exec(q, "storing a folder")) {
                    return refuse(unwritten);
                }
            } else {
                QSqlQuery q = storage_->Prepare(QStringLiteral(
                    "INSERT INTO folders (parent, name, position) VALUES (?, ?, ?)"));
                q.addBindValue(parent);
                q.addBindValue(f.Name.trimmed());
                q.addBindValue(f.Position);
                if (!MessagesStorage::Exec(q, "adding a folder")) {
                    return refuse(unwritten);
                }
                // The temporary negative reference is mapped to the id the insert produced.
                made.insert(f.Reference, q.lastInsertId().toInt());
            }
            pending.removeAt(i);
        }
        if (pending.size() == before) {
            return refuse(QStringLiteral("The folder tree is not whole; nothing was stored."));
        }
    }

    // Null leaves templates untouched. Otherwise every template of the known categories is deleted
    // and the draft is inserted again, positions counting from 0 per category in draft order; for
    // example, categories A, A, B get positions 0, 1, 0.
    if (templates != nullptr) {
        const QStringList categories = TemplateDraft::Categories();
        QSqlQuery clear =
            storage_->Prepare(QStringLiteral("DELETE FROM templates WHERE category IN (%1)")
                                  .arg(placeholders(categories.size())));
        for (const QString& c : categories) {
            clear.addBindValue(c);
        }
        if (!MessagesStorage::Exec(clear, "replacing the templates")) {
            return refuse(unwritten);
        }
        QHash<QString, int> positions;
        for (const TemplateDraft::Template& t : templates->Templates()) {
            QSqlQuery q = storage_->Prepare(QStringLiteral(
                "INSERT INTO templates (category, name, file_name, position) VALUES (?, ?, ?, ?)"));
            q.addBindValue(t.Category);
            q.addBindValue(t.Name);
            q.addBindValue(t.FileName);
            q.addBindValue(positions[t.Category]++);
            if (!MessagesStorage::Exec(q, "storing a template")) {
                return refuse(unwritten);
            }
        }
    }

    DatabaseSettingsVersion written;
    // The counters are read after all writes but before the commit, so the caller's version
    // matches what this transaction leaves for its next comparison.
    if (version != nullptr && !readSettingsVersion(written)) {
        return refuse(unwritten);
    }
    // The commit announces the folders, the station and the templates, here and to the other
    // computers, once the tree and the texts are read again.
    if (!tx.Commit()) {
        return refuse(unwritten);
    }
    // The caller's version changes only once the commit has succeeded.
    if (version != nullptr) {
        *version = written;
    }
    return SettingsStoreOutcome::Stored;
}
