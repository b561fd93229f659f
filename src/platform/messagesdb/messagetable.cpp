/*
 * Reads and writes rows of the messages table and keeps the message_parties index in step with
 * each row's address and number keys. Two fromRow overloads map the same fifteen columns, one from
 * a QSqlQuery and one from a SqliteStatement, and both end in setStored, which hands the message
 * its columns without its bytes. Insert, Update and setColumns write rows. Update writes only
 * while change_count still matches the message's counter, and setColumns raises the counter
 * without comparing it. Every write that can change a key ends by rewriting the parties index
 * through writeParties. Query reads rows unsorted with a sort key per row and sorts them in
 * memory, and it falls back to SQLite's ORDER BY when a key is not an integer.
 */
#include "platform/messagesdb/messagetable.h"

#include "platform/messagesdb/messagesschema.h"
#include "platform/messagesdb/messagesstorage.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/messagesdb/storeddates.h"
#include "platform/mime/mimelimits.h"
#include "platform/system/platformlog.h"
#include "platform/system/sqlitestatement.h"
#include "platform/system/sqltext.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
// The texts are read as their stored UTF-8 bytes (see SqlUtf8Text).
const QString kColumns = QStringLiteral(
    "reference, folder, kind, flags, personal_owner, inherited_value, received_utc, sent_utc,"
    " send_after_utc, CAST(subject AS BLOB), CAST(from_text AS BLOB), CAST(to_text AS BLOB),"
    " CAST(cc_text AS BLOB), CAST(body_text AS BLOB), change_count");

} // namespace

namespace {
// SQLite hands every integer over as a 64-bit one: read as such it needs no conversion.
qint32 storedInt(const QVariant& value) {
    // Converts through 64 bits first and then narrows, so the usual SQLite integer needs no
    // separate 32-bit conversion path.
    return static_cast<qint32>(value.toLongLong());
}
} // namespace

// Column indices follow kColumns: 0 is reference, 1 to 5 are the integer fields, 6 to 8 are the
// dates, 9 to 13 are the UTF-8 texts and 14 is change_count.
void MessageTable::fromRow(OrlixMessage* message, const QSqlQuery& q, const Storage& storage,
                           const Tree& tree) {
    message->SetReference(storedInt(q.value(0)));
    message->SetFolder(storedInt(q.value(1)));
    message->SetKind(storedInt(q.value(2)));
    message->SetFlags(storedInt(q.value(3)));
    message->SetPersonalOwner(storedInt(q.value(4)));
    message->SetInheritedValue(storedInt(q.value(5)));
    message->SetReceivedDate(StoredDates::FromStoredUtc(q.value(6)));
    message->SetSentDate(StoredDates::FromStoredUtc(q.value(7)));
    message->SetSendAfterDate(StoredDates::FromStoredUtc(q.value(8)));
    MessageColumns columns;
    columns.Subject = SqlUtf8Text(q.value(9));
    columns.From = SqlUtf8Text(q.value(10));
    columns.To = SqlUtf8Text(q.value(11));
    columns.Cc = SqlUtf8Text(q.value(12));
    columns.TextBody = SqlUtf8Text(q.value(13));
    // A row holds no parsed address list. With this flag false, AddressKey parses the bytes, and
    // Update leaves the row's party_addresses as it is.
    columns.AddressesKnown = false;
    // This is the counter that Update later puts in its WHERE clause. If it were read wrong, every
    // store would come back ChangedElsewhere.
    message->SetChangeCount(q.value(14).toLongLong());
    setStored(message, std::move(columns), storage, tree);
}

namespace {
// The same values as storedInt and StoredDates::FromStoredUtc make of the Qt driver's
// variants; anything but the usual whole number goes through the variant itself.
qint32 storedInt(const SqliteStatement& row, int column) {
    // The fast path applies when SQLite reports an integer. Any other storage class goes through
    // the variant, so both readers give the same value for the same cell.
    return row.IsInteger(column) ? static_cast<qint32>(row.Int64(column))
                                 : storedInt(row.Value(column));
}
// An integer date is milliseconds since the epoch in UTC: 0 becomes 1970-01-01T00:00:00Z. Any
// other type goes through StoredDates, as in the QSqlQuery reader.
QDateTime storedDate(const SqliteStatement& row, int column) {
    if (row.IsInteger(column)) {
        return QDateTime::fromMSecsSinceEpoch(row.Int64(column), Qt::UTC);
    }
    return StoredDates::FromStoredUtc(row.Value(column));
}
} // namespace

void MessageTable::fromRow(OrlixMessage* message, const SqliteStatement& row,
                           const Storage& storage, const Tree& tree) {
    message->SetReference(storedInt(row, 0));
    message->SetFolder(storedInt(row, 1));
    message->SetKind(storedInt(row, 2));
    message->SetFlags(storedInt(row, 3));
    message->SetPersonalOwner(storedInt(row, 4));
    message->SetInheritedValue(storedInt(row, 5));
    message->SetReceivedDate(storedDate(row, 6));
    message->SetSentDate(storedDate(row, 7));
    message->SetSendAfterDate(storedDate(row, 8));
    MessageColumns columns;
    // Columns 9 to 13 are selected as BLOBs, and Utf8Text turns their bytes into text.
    columns.Subject = row.Utf8Text(9);
    columns.From = row.Utf8Text(10);
    columns.To = row.Utf8Text(11);
    columns.Cc = row.Utf8Text(12);
    columns.TextBody = row.Utf8Text(13);
    columns.AddressesKnown = false;
    // The same integer fast path and variant fallback as storedInt, but kept at 64 bits.
    message->SetChangeCount(row.IsInteger(14) ? row.Int64(14) : row.Value(14).toLongLong());
    setStored(message, std::move(columns), storage, tree);
}

void MessageTable::setStored(OrlixMessage* message, MessageColumns columns, const Storage& storage,
                             const Tree& tree) {
    // Both readers end here, so a change in how stored state reaches the message needs making in
    // one place only.
    message->setStoredState(storage, std::move(columns), tree);
}

QByteArray MessageTable::StoredBytes(const Storage& storage, qint32 reference) {
    // A missing or closed store gives an empty array, the same as a failed read, a missing row or
    // a row whose mime is empty. Callers cannot tell these cases apart.
    if (!storage || !storage->IsOpen()) {
        return {};
    }
    auto bytes =
        storage->Statement(QStringLiteral("SELECT mime FROM messages WHERE reference = ?"));
    bytes->addBindValue(reference);
    // next() returning false means there is no row with this reference.
    if (!MessagesStorage::Exec(*bytes, "reading a message") || !bytes->next()) {
        return {};
    }
    return bytes->value(0).toByteArray();
}

namespace {
// A null text or byte array would bind as NULL; the columns want empty values.
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
QVariant bytes(const QByteArray& b) {
    return b.isNull() ? QVariant(QByteArray("")) : QVariant(b);
}

void failed(QString* failure, const QString& why) {
    // A failure pointer is optional: callers that pass null still get the outcome, just without
    // the reason.
    if (failure != nullptr) {
        *failure = why;
    }
}

QString addressKey(const QStringList& addresses) {
    // An empty list gives an empty key, not "||", so writeParties adds no address rows for it.
    if (addresses.isEmpty()) {
        return {};
    }
    // Bars go on both ends: {"a@x", "b@y"} becomes "|a@x|b@y|", which writeParties splits back
    // into its two keys.
    return QLatin1Char('|') + addresses.join(QLatin1Char('|')) + QLatin1Char('|');
}

// addresses: the row's key of addresses, or nothing to leave the row's own in place.
void bindFields(QSqlQuery& q, const OrlixMessage& m, const std::optional<QString>& addresses) {
    // The bind order must match Insert's column list and Update's SET list: eight numeric and date
    // fields, five texts, the optional address key and the number key. Callers then append mime
    // and, for Update, reference and counter.
    q.addBindValue(m.Folder());
    q.addBindValue(m.Kind());
    q.addBindValue(m.Flags());
    q.addBindValue(m.PersonalOwner());
    q.addBindValue(m.InheritedValue());
    q.addBindValue(StoredDates::ToStored(m.ReceivedDate()));
    q.addBindValue(StoredDates::ToStored(m.SentDate()));
    q.addBindValue(StoredDates::ToStored(m.SendAfterDate()));
    q.addBindValue(text(m.Subject()));
    q.addBindValue(text(m.FromText()));
    q.addBindValue(text(m.ToText()));
    q.addBindValue(text(m.CcText()));
    q.addBindValue(text(m.BodyText()));
    // With no address key, no placeholder is bound, so Update's SQL must leave out party_addresses
    // in exactly the same case.
    if (addresses) {
        q.addBindValue(text(*addresses));
    }
    q.addBindValue(text(MessageTable::NumberKey(m)));
}
} // namespace

QString MessageTable::Digits(const QString& number) {
    QString digits;
    // Only ASCII 0 to 9 are kept: "+1 555-0100" gives "15550100", and a part with no digits gives
    // "".
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        }
    }
    return digits;
}

QString MessageTable::AddressKey(const OrlixMessage& message) {
    const MessageColumns& columns = message.Columns();
    // Columns read from a row carry no addresses, so the key is built from the parsed message
    // bytes, which MessageBytes may first have to fetch.
    if (!columns.AddressesKnown) {
        return addressKey(ReadMessageColumns(message.MessageBytes()).Addresses);
    }
    return addressKey(columns.Addresses);
}

QString MessageTable::NumberKey(const OrlixMessage& message) {
    return NumberKey(message.Kind(), message.FromText(), message.ToText());
}

QString MessageTable::NumberKey(qint32 kind, const QString& from, const QString& to) {
    // Only SMS messages get a number key; every other kind gets an empty one.
    if (kind != OrlixMessage::KindSms) {
        return {};
    }
    QStringList numbers;
    for (const QString& field : {from, to}) {
        // From and To are split on commas. For example, from "+1 555-0100" and to "555 0199, x"
        // give "|15550100|5550199|", and "x" is dropped because it has no digits.
        for (const QString& part : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString digits = Digits(part);
            if (!digits.isEmpty()) {
                numbers << digits;
            }
        }
    }
    if (numbers.isEmpty()) {
        return {};
    }
    return QLatin1Char('|') + numbers.join(QLatin1Char('|')) + QLatin1Char('|');
}

namespace {
// Past this size a message is read only in part: stored, it would come back cut.
bool tooLarge(const QByteArray& bytes) {
    // A message of exactly kMaxMessageBytes is still stored; only larger ones are refused.
    if (bytes.size() <= mime::kMaxMessageBytes) {
        return false;
    }
    PlatformLog(QStringLiteral("Messages database: a message of %1 bytes is larger than a "
                               "message may be (%2 bytes) and was not stored")
                    .arg(bytes.size())
                    .arg(mime::kMaxMessageBytes));
    return true;
}
} // namespace

bool MessageTable::Insert(const Storage& storage, OrlixMessage& message) {
    const QByteArray stored = message.MessageBytes();
    // The size check comes before the statement is prepared, so nothing is written for a refused
    // message.
    if (tooLarge(stored)) {
        return false;
    }
    QSqlQuery q = storage->Prepare(QStringLiteral(
        "INSERT INTO messages (folder, kind, flags, personal_owner, inherited_value,"
        " received_utc, sent_utc, send_after_utc, subject, from_text, to_text, cc_text,"
        " body_text, party_addresses, party_numbers, mime)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // On a new message, AddressKey parses the bytes when the columns do not already hold the
    // addresses.
    bindFields(q, message, AddressKey(message));
    q.addBindValue(bytes(stored));
    if (!MessagesStorage::Exec(q, "storing a new message")) {
        return false;
    }
    const qint64 reference = q.lastInsertId().toLongLong();
    // References are qint32, so the new rowid must lie between 1 and 0x7FFFFFFF to be kept.
    if (reference <= 0 || reference > 0x7FFFFFFF) {
        return false;
    }
    // The reference is set before writeParties so that the index rows point at the new row.
    message.SetReference(static_cast<qint32>(reference));
    return writeParties(storage, message.Reference(), AddressKey(message), NumberKey(message));
}

StoreOutcome MessageTable::Update(const Storage& storage, const OrlixMessage& message,
                                  qint64* storedChangeCount, QString* failure) {
    // Bytes that were never read are unchanged: the row keeps its own.
    const bool withBytes = !message.bytesUnread();
    // When the bytes are not written, the array is empty, so tooLarge always passes.
    const QByteArray stored = withBytes ? message.MessageBytes() : QByteArray();
    if (tooLarge(stored)) {
        failed(failure, QStringLiteral("The message is larger than a message may be"));
        return StoreOutcome::Failed;
    }
    // Columns read with the row are those of the bytes stored: the row's key of addresses
    // stays, rather than one made of columns that do not hold the addresses.
    const bool addressesKnown = message.Columns().AddressesKnown;
    // The statement is assembled from pieces, so its placeholder count varies. With unknown
    // addresses and unread bytes it has 13 fields, party_numbers and the two WHERE values, 16 in
    // all; with both parts included it has 18.
    QSqlQuery q = storage->Prepare(
        QStringLiteral("UPDATE messages SET folder = ?, kind = ?, flags = ?, personal_owner = ?,"
                       " inherited_value = ?, received_utc = ?, sent_utc = ?, send_after_utc = ?,"
                       " subject = ?, from_text = ?, to_text = ?, cc_text = ?, body_text = ?,") +
        (addressesKnown ? QStringLiteral(" party_addresses = ?,") : QString()) +
        QStringLiteral(" party_numbers = ?") +
        (withBytes ? QStringLiteral(", mime = ?") : QString()) +
        QStringLiteral(
            ", change_count = change_count + 1 WHERE reference = ? AND change_count = ?"));
    bindFields(q, message,
               addressesKnown ? std::optional<QString>(AddressKey(message)) : std::nullopt);
    if (withBytes) {
        q.addBindValue(bytes(stored));
    }
    // Matching both reference and counter makes the statement affect no row when the row was
    // changed or removed since it was read.
    q.addBindValue(message.Reference());
    q.addBindValue(message.ChangeCount());
    if (!MessagesStorage::Exec(q, "storing a message")) {
        failed(failure, QStringLiteral("The messages database could not store it"));
        return StoreOutcome::Failed;
    }
    // No row affected: a second read of the counter tells a removed row (Gone) from a changed one
    // (ChangedElsewhere).
    if (q.numRowsAffected() != 1) {
        // Written over, another computer's store would be lost: which one it was decides what
        // the window asks.
        const std::optional<qint64> current = ChangeCount(storage, message.Reference());
        if (!current) {
            failed(failure, QStringLiteral("The message is no longer stored"));
            return StoreOutcome::Gone;
        }
        // Only the ChangedElsewhere case hands the counter back; on Gone or a failure,
        // storedChangeCount is left untouched.
        if (storedChangeCount != nullptr) {
            *storedChangeCount = *current;
        }
        failed(failure, QStringLiteral("The message was changed on another computer since it "
                                       "was read"));
        return StoreOutcome::ChangedElsewhere;
    }
    // The index is rebuilt even when the addresses were not rewritten. AddressKey then parses the
    // bytes, so the index follows the message's actual addresses.
    if (!writeParties(storage, message.Reference(), AddressKey(message), NumberKey(message))) {
        failed(failure, QStringLiteral("The messages database could not store it"));
        return StoreOutcome::Failed;
    }
    return StoreOutcome::Stored;
}

std::optional<qint64> MessageTable::ChangeCount(const Storage& storage, qint32 reference) {
    QSqlQuery q =
        storage->Prepare(QStringLiteral("SELECT change_count FROM messages WHERE reference = ?"));
    q.addBindValue(reference);
    // A failed read and a missing row both give nullopt, so Update reports either one as Gone.
    if (!MessagesStorage::Exec(q, "reading a message's change counter") || !q.next()) {
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

bool MessageTable::setColumns(const Storage& storage, qint32 reference, const QString& sets,
                              const QVariantList& values, bool& found, qint64* countBefore) {
    found = false;
    // Reading the counter first tells a missing row apart from a failure: no row returns true with
    // found false, and nothing is updated.
    const std::optional<qint64> before = ChangeCount(storage, reference);
    if (!before) {
        return true;
    }
    // The counter is raised but never compared, so these partial changes apply whatever the row's
    // counter was.
    QSqlQuery q = storage->Prepare(QStringLiteral("UPDATE messages SET ") + sets +
                                   QStringLiteral(", change_count = change_count + 1"
                                                  " WHERE reference = ?"));
    for (const QVariant& value : values) {
        q.addBindValue(value);
    }
    q.addBindValue(reference);
    if (!MessagesStorage::Exec(q, "changing a message")) {
        return false;
    }
    found = q.numRowsAffected() == 1;
    // countBefore is filled only after the update ran. A missing row or a failed statement leaves
    // it untouched.
    if (countBefore != nullptr) {
        *countBefore = *before;
    }
    return true;
}

bool MessageTable::ChangeFlags(const Storage& storage, qint32 reference, qint32 set, qint32 clear,
                               bool& found, qint64* countBefore) {
    // The clear mask is applied after the set mask, so clear wins where they overlap. For example,
    // flags 0101 with set 0010 and clear 0100 gives (0111) & ~0100 = 0011.
    return setColumns(storage, reference, QStringLiteral("flags = (flags | ?) & ~?"), {set, clear},
                      found, countBefore);
}

bool MessageTable::MarkSent(const Storage& storage, qint32 reference, const QDateTime& sentAt,
                            qint32 folder, bool& found) {
    // The flag is cast to int so that QVariant binds it as a plain integer.
    return setColumns(
        storage, reference, QStringLiteral("sent_utc = ?, flags = flags & ~?, folder = ?"),
        {StoredDates::ToStored(sentAt), static_cast<int>(OrlixMessage::FlagToBeSent), folder},
        found, nullptr);
}

bool MessageTable::MendDerivedColumns(const Storage& storage, qint32 reference, qint32 kind,
                                      const QByteArray& stored) {
    // A row with no bytes is left as it is and counts as mended.
    if (stored.isEmpty()) {
        return true;
    }
    // Every derived column and both keys are rebuilt from the bytes. change_count is not raised.
    const MessageColumns columns = ReadMessageColumns(stored);
    const QString addresses = addressKey(columns.Addresses);
    const QString numbers = NumberKey(kind, columns.From, columns.To);
    QSqlQuery q = storage->Prepare(QStringLiteral(
        "UPDATE messages SET subject = ?, from_text = ?, to_text = ?, cc_text = ?,"
        " body_text = ?, party_addresses = ?, party_numbers = ? WHERE reference = ?"));
    // The bind order is the SET order: five texts, then the address key and the number key, then
    // the reference.
    for (const QString* column : {&columns.Subject, &columns.From, &columns.To, &columns.Cc,
                                  &columns.TextBody, &addresses, &numbers}) {
        q.addBindValue(text(*column));
    }
    q.addBindValue(reference);
    return MessagesStorage::Exec(q, "mending a message's columns") &&
           writeParties(storage, reference, addresses, numbers);
}

QString MessageTable::PartiesWhere(const QStringList& addresses, const QStringList& numbers,
                                   qint32 user, QVariantList& values) {
    // Each key adds one "(kind = ? AND key = ?)" term, addresses first and then numbers, and
    // values receive kind and key in the same order.
    QStringList terms;
    const std::pair<MessagePartyKind, const QStringList*> keys[] = {
        {MessagePartyKind::Address, &addresses}, {MessagePartyKind::Number, &numbers}};
    for (const auto& [kind, list] : keys) {
        for (const QString& key : *list) {
            terms << QStringLiteral("(kind = ? AND key = ?)");
            values << static_cast<int>(kind) << key;
        }
    }
    // The user is bound last, after every key pair, to match the one placeholder that follows the
    // subquery. For example, one address and one number give the values [Address, "a@x", Number,
    // "15550100", user].
    values << user;
    return QStringLiteral("reference IN (SELECT message FROM message_parties WHERE ") +
           terms.join(QStringLiteral(" OR ")) +
           QStringLiteral(") AND (personal_owner = 0 OR personal_owner = ?)");
}

bool MessageTable::removeParties(const Storage& storage, qint32 reference) {
    // Removes every index row of the reference. Delete uses it too, whether or not a message row
    // was found.
    QSqlQuery q = storage->Prepare(QStringLiteral("DELETE FROM message_parties WHERE message = ?"));
    q.addBindValue(reference);
    return MessagesStorage::Exec(q, "forgetting a message's parties");
}

bool MessageTable::writeParties(const Storage& storage, qint32 reference, const QString& addresses,
                                const QString& numbers) {
    // The old keys are dropped first, so a key the message no longer has does not keep matching
    // it.
    if (!removeParties(storage, reference)) {
        return false;
    }
    // One prepared statement is rebound for each key. INSERT OR IGNORE skips any row the table's
    // constraints reject instead of failing the whole write.
    QSqlQuery q = storage->Prepare(QStringLiteral(
        "INSERT OR IGNORE INTO message_parties (kind, key, message) VALUES (?, ?, ?)"));
    const std::pair<MessagePartyKind, const QString*> keys[] = {
        {MessagePartyKind::Address, &addresses}, {MessagePartyKind::Number, &numbers}};
    for (const auto& [kind, joined] : keys) {
        // As the upgrade reads them: the keys between the bars, the empty ones left out.
        for (const QString& key : joined->split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            q.addBindValue(static_cast<int>(kind));
            q.addBindValue(key);
            q.addBindValue(reference);
            if (!MessagesStorage::Exec(q, "keeping a message's parties")) {
                return false;
            }
        }
    }
    return true;
}

std::unique_ptr<OrlixMessage> MessageTable::Load(const Storage& storage, qint32 reference,
                                                 const Tree& tree) {
    // References start at 1, so zero or a negative value returns null without a query. A failed
    // read or a missing row also returns null.
    if (reference <= 0) {
        return nullptr;
    }
    auto q = storage->Statement(QStringLiteral("SELECT ") + kColumns +
                                QStringLiteral(" FROM messages WHERE reference = ?"));
    q->addBindValue(reference);
    if (!MessagesStorage::Exec(*q, "reading a message") || !q->next()) {
        return nullptr;
    }
    auto message = std::make_unique<OrlixMessage>();
    fromRow(message.get(), *q, storage, tree);
    return message;
}

namespace {
// The list's order: newest first by the first date set, the newest row first among equals.
const QString kOrderKey = QLatin1String(kMessageOrderKey);
// The reference breaks ties between equal dates, so two rows never compare equal and the order is
// the same on every read.
const QString kOrder =
    QStringLiteral(" ORDER BY ") + kOrderKey + QStringLiteral(" DESC, reference DESC");

QString filtered(const QString& where) {
    // An empty condition adds no WHERE clause, so every row matches.
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
}

// The newest limit rows of the filter, picked by their references alone, so that only the
// ones picked are read whole; a folder's rows are picked through the index in its order.
QString newest(const QString& where, int limit) {
    // With limit 50 the inner query picks 50 references by kOrder and the outer query reads those
    // rows. IN gives the outer rows no order of their own.
    return QStringLiteral(" FROM messages WHERE reference IN (SELECT reference FROM messages") +
           filtered(where) + kOrder + QStringLiteral(" LIMIT ") + QString::number(limit) +
           QLatin1Char(')');
}

// The same rows in no particular order, each with its sort key last. SQLite sorts whole
// rows: on a busy day's list the sort of ten thousand rows spilled to a temporary file and
// cost half the query, where sorting their keys here costs next to nothing.
QString unorderedSql(const QString& where, int limit) {
    // The order key goes after the fifteen kColumns, at index kOrderKeyColumn, where read looks
    // for it.
    const QString select = QStringLiteral("SELECT ") + kColumns + QStringLiteral(", ") + kOrderKey;
    return select +
           (limit > 0 ? newest(where, limit) : QStringLiteral(" FROM messages") + filtered(where));
}
// kColumns occupies indices 0 to 14, so the appended order key is column 15.
constexpr int kOrderKeyColumn = 15;
} // namespace

QString MessageTable::QuerySql(const QString& where, int limit) {
    const QString select = QStringLiteral("SELECT ") + kColumns;
    if (limit > 0) {
        // The outer ORDER BY is needed because IN (...) keeps none of the inner query's order.
        return select + newest(where, limit) + kOrder;
    }
    return select + QStringLiteral(" FROM messages") + filtered(where) + kOrder;
}

MessageTable::ReadResult MessageTable::read(const Storage& storage, const QString& sql,
                                            const QVariantList& values, const Tree& tree,
                                            std::vector<std::shared_ptr<OrlixMessage>>& out,
                                            std::vector<SortKey>* keys) {
    // Returns Failed on a prepare, bind or first-step error. NotOrdered returns at once, leaving
    // the rows and keys read so far in out and keys.
    auto q = storage->Rows(sql);
    const auto failed = [&q] {
        PlatformLog(
            QStringLiteral("Messages database: listing messages failed: %1").arg(q->Error()));
        return ReadResult::Failed;
    };
    if (!q->Prepared() || !q->Bind(values)) {
        return failed();
    }
    // As a Qt query's exec, the first step decides whether the list can be read at all.
    bool more = q->Next();
    if (q->Failed()) {
        return failed();
    }
    while (more) {
        if (keys != nullptr) {
            // The reference in column 0 must be an integer too, because it is the tie-break in
            // Query's sort.
            if (!q->IsInteger(kOrderKeyColumn) || !q->IsInteger(0)) {
                // A date that is not a whole number (another program's row): SQLite's own
                // order of mixed types decides.
                return ReadResult::NotOrdered;
            }
            // The key is pushed before the row, so keys[i] always pairs with the row at the same
            // index.
            keys->push_back({q->Int64(kOrderKeyColumn), q->Int64(0)});
        }
        // Made shared here: the lists hold them so, and one allocation serves both.
        auto message = std::make_shared<OrlixMessage>();
        fromRow(message.get(), *q, storage, tree);
        out.push_back(std::move(message));
        more = q->Next();
    }
    if (q->Failed()) {
        // The rows read so far stay the list, as they did when the Qt driver read them.
        PlatformLog(
            QStringLiteral("Messages database: listing messages stopped: %1").arg(q->Error()));
    }
    return ReadResult::Read;
}

// The first pass reads into local vectors, so Failed or NotOrdered leave out as it was. NotOrdered
// then reruns the ordered statement straight into out.
bool MessageTable::Query(const Storage& storage, const QString& where, const QVariantList& values,
                         const Tree& tree, std::vector<std::shared_ptr<OrlixMessage>>& out,
                         int limit) {
    std::vector<std::shared_ptr<OrlixMessage>> rows;
    std::vector<SortKey> keys;
    switch (read(storage, unorderedSql(where, limit), values, tree, rows, &keys)) {
    case ReadResult::Failed:
        return false;
    case ReadResult::NotOrdered:
        return read(storage, QuerySql(where, limit), values, tree, out, nullptr) ==
               ReadResult::Read;
    case ReadResult::Read:
        break;
    }
    // Sorting indices keeps each key with its row. For example, keys (200,3), (300,1) and (200,7)
    // at indices 0, 1 and 2 give the order 1, 2, 0.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // References are unique: the order is total, as the statement's ORDER BY makes it.
    std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return keys[a].Date != keys[b].Date ? keys[a].Date > keys[b].Date
                                            : keys[a].Reference > keys[b].Reference;
    });
    // out is appended to, not cleared, so rows already there stay in front.
    out.reserve(out.size() + rows.size());
    for (const std::size_t i : order) {
        out.push_back(std::move(rows[i]));
    }
    return true;
}

bool MessageTable::Delete(const Storage& storage, qint32 reference, bool& found) {
    // found is false until the delete has run; a missing row is no failure.
    found = false;
    QSqlQuery q = storage->Prepare(QStringLiteral("DELETE FROM messages WHERE reference = ?"));
    q.addBindValue(reference);
    if (!MessagesStorage::Exec(q, "deleting a message")) {
        return false;
    }
    found = q.numRowsAffected() == 1;
    // Index rows are removed even when no message row was found. The result is false only when one
    // of the statements fails.
    return removeParties(storage, reference);
}

bool MessageTable::Move(const Storage& storage, qint32 reference, qint32 folder, bool& found) {
    return setColumns(storage, reference, QStringLiteral("folder = ?"), {folder}, found, nullptr);
}

qint32 MessageTable::Copy(const Storage& storage, qint32 reference, qint32 folder) {
    // The row is copied inside SQLite, mime included, with only the folder replaced. change_count
    // is not in the column list.
    QSqlQuery q = storage->Prepare(QStringLiteral(
        "INSERT INTO messages (folder, kind, flags, personal_owner, inherited_value,"
        " received_utc, sent_utc, send_after_utc, subject, from_text, to_text, cc_text,"
        " body_text, party_addresses, party_numbers, mime)"
        " SELECT ?, kind, flags, personal_owner, inherited_value, received_utc, sent_utc,"
        " send_after_utc, subject, from_text, to_text, cc_text, body_text, party_addresses,"
        " party_numbers, mime FROM messages WHERE reference = ?"));
    q.addBindValue(folder);
    q.addBindValue(reference);
    // A missing source inserts nothing, so checking that one row was affected covers that case
    // too.
    if (!MessagesStorage::Exec(q, "copying a message") || q.numRowsAffected() != 1) {
        return 0;
    }
    const qint64 copy = q.lastInsertId().toLongLong();
    if (copy <= 0 || copy > 0x7FFFFFFF) {
        return 0;
    }
    // The copy's index is taken from the source's index rows rather than rebuilt from its keys.
    QSqlQuery parties = storage->Prepare(
        QStringLiteral("INSERT OR IGNORE INTO message_parties (kind, key, message)"
                       " SELECT kind, key, ? FROM message_parties WHERE message = ?"));
    parties.addBindValue(copy);
    parties.addBindValue(reference);
    return MessagesStorage::Exec(parties, "keeping a copy's parties") ? static_cast<qint32>(copy)
                                                                      : 0;
}
