// Prizes, winners, hour patterns and the contact history lists of OrlixDatabase.
#include "platform/messagesdb/orlixdatabase.h"

#include "platform/messagesdb/hourpatterndialogs.h"
#include "platform/messagesdb/messagesschema.h"
#include "platform/messagesdb/messagesstorage.h"
#include "platform/messagesdb/messagetable.h"
#include "platform/messagesdb/orlixcategorytree.h"
#include "platform/messagesdb/orlixmessage.h"
#include "platform/messagesdb/orlixprize.h"
#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/messagesdb/prizetable.h"
#include "platform/messagesdb/storeddates.h"
#include "platform/system/displaytext.h"
#include "platform/system/platformlog.h"
#include "platform/ui/dialogservice.h"
#include "platform/ui/messagebox.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVariant>

// Builds an empty prize whose winnerLoader_ holds storage_ only as a weak_ptr, so a prize kept
// around does not keep the storage alive. The loader returns false when the storage is gone or
// closed; otherwise it returns whatever PrizeTable::ReadWinners gives for the reference passed in.
std::shared_ptr<OrlixPrize> OrlixDatabase::makePrize() {
    auto prize = std::make_shared<OrlixPrize>();
    std::weak_ptr<MessagesStorage> weak = storage_;
    prize->winnerLoader_ = [weak](qint32 reference,
                                  std::vector<std::shared_ptr<OrlixPrizeWinner>>& out) {
        const auto storage = weak.lock();
        return storage && storage->IsOpen() && PrizeTable::ReadWinners(*storage, reference, out);
    };
    return prize;
}

std::shared_ptr<OrlixPrize> OrlixDatabase::NewPrize() {
    auto prize = makePrize();
    // The added-by reference is 0 when no currentUser_ callback is set.
    prize->addedByReference_ = currentUser_ ? currentUser_() : 0;
    prize->addedDate_ = QDateTime::currentDateTime();
    return prize;
}

// Returns null in every unsuccessful case: a reference of 0 or below, the database not ready, a
// read error, no such row, or (with withWinners) a failure to load the winners. A null result
// therefore does not tell "absent" from "failed". The prize comes from makePrize, so a later
// LoadWinners call has a loader.
std::shared_ptr<OrlixPrize> OrlixDatabase::GetPrize(qint32 reference, bool withWinners) {
    if (reference <= 0 || !ready("a prize was asked for")) {
        return nullptr;
    }
    auto prize = makePrize();
    bool found = false;
    // ReadPrize reports success and whether a row matched separately, and both must hold.
    if (!PrizeTable::ReadPrize(*storage_, reference, *prize, found) || !found) {
        return nullptr;
    }
    if (withWinners && !prize->LoadWinners()) {
        return nullptr;
    }
    return prize;
}

std::shared_ptr<OrlixPrizeWinner> OrlixDatabase::GetPrizeWinner(qint32 reference) {
    if (reference <= 0 || !ready("a prize winner was asked for")) {
        return nullptr;
    }
    return PrizeTable::ReadWinner(*storage_, reference);
}

// ok stays false unless the read and the winners both succeed. The prize is read into in place, so
// after a failed read it may hold a mix of old and new values.
void OrlixDatabase::ReloadPrize(OrlixPrize& prize, bool& ok) {
    ok = false;
    if (prize.Reference() <= 0 || !ready("a prize was reloaded")) {
        return;
    }
    bool found = false;
    if (!PrizeTable::ReadPrize(*storage_, prize.Reference(), prize, found) || !found) {
        return;
    }
    // A new loader is bound to the present storage_, so a prize first made against another storage
    // instance reads its winners from this one.
    prize.winnerLoader_ = makePrize()->winnerLoader_;
    ok = prize.LoadWinners();
}

// The winner is only built here, not stored. awardedByReference_ is 0 without a currentUser_
// callback.
std::shared_ptr<OrlixPrizeWinner> OrlixDatabase::NewPrizeWinner(const OrlixPrize& prize) {
    auto winner = std::make_shared<OrlixPrizeWinner>();
    winner->prizeReference_ = prize.Reference();
    winner->awardedByReference_ = currentUser_ ? currentUser_() : 0;
    winner->wonDate_ = QDateTime::currentDateTime();
    return winner;
}

// One query reads every prize together with its winner count through a correlated subquery; for
// example, a prize with three rows in prize_winners gets NumberWon 3. The list is empty when the
// database is not ready or the query fails. The lines are then ordered by SortPrizeLines against
// the current time.
QVector<PrizeListLine> OrlixDatabase::ListPrizes() {
    QVector<PrizeListLine> lines;
    if (!ready("the prizes were listed")) {
        return lines;
    }
    QSqlQuery q = storage_->Prepare(QStringLiteral(
        "SELECT p.reference, p.title, p.start_utc, p.end_utc, p.number_supplied,"
        " (SELECT COUNT(*) FROM prize_winners w WHERE w.prize = p.reference) FROM prizes p"));
    if (!MessagesStorage::Exec(q, "listing the prizes")) {
        // As for a list of messages: read again after the first look that can read the file.
        storage_->Watch().Again(MessagesStorage::PrizesKind);
        return lines;
    }
    while (q.next()) {
        PrizeListLine line;
        line.Reference = q.value(0).toInt();
        line.Title = q.value(1).toString();
        line.StartDate = StoredDates::FromStored(q.value(2));
        line.EndDate = StoredDates::FromStored(q.value(3));
        line.NumberSupplied = q.value(4).toInt();
        line.NumberWon = q.value(5).toInt();
        lines.append(line);
    }
    SortPrizeLines(lines, QDateTime::currentDateTime());
    return lines;
}

// Collapses every outcome other than Stored to false and asks for no change count.
void OrlixDatabase::StorePrize(OrlixPrize& prize, bool& ok) {
    ok = StorePrize(prize, nullptr) == StoreOutcome::Stored;
}

// reference_, numberSupplied_ and changeCount_ are saved first. If the table write or the commit
// fails, they are put back so the object matches the file again. For example, a new prize with
// reference 0 that got an id before a failed commit returns to 0.
StoreOutcome OrlixDatabase::StorePrize(OrlixPrize& prize, qint64* storedChangeCount) {
    if (!ready("a prize was stored")) {
        return StoreOutcome::Failed;
    }
    const qint32 before = prize.reference_;
    const qint32 supplied = prize.numberSupplied_;
    const qint64 count = prize.changeCount_;
    MessagesTransaction tx(*storage_);
    StoreOutcome outcome = StoreOutcome::Failed;
    if (tx.Active()) {
        outcome = PrizeTable::StorePrize(*storage_, prize, storedChangeCount);
        // When the commit fails after a successful write, the result becomes Failed. Other
        // outcomes from PrizeTable are passed on as they are, with tx going out of scope
        // uncommitted.
        if (outcome == StoreOutcome::Stored && !tx.Commit()) {
            outcome = StoreOutcome::Failed;
        }
    }
    if (outcome != StoreOutcome::Stored) {
        prize.reference_ = before;
        prize.numberSupplied_ = supplied;
        prize.changeCount_ = count;
        return outcome;
    }
    // A prize not made through makePrize gets a loader once it is stored, so that LoadWinners
    // works on it.
    if (!prize.winnerLoader_) {
        prize.winnerLoader_ = makePrize()->winnerLoader_;
    }
    return outcome;
}

// ok is true only if the transaction starts, the delete runs, a row matched and the commit
// succeeds. Deleting an unknown reference gives false, and the short-circuit skips the commit.
void OrlixDatabase::DeletePrize(qint32 reference, bool& ok) {
    ok = false;
    if (reference <= 0 || !ready("a prize was deleted")) {
        return;
    }
    MessagesTransaction tx(*storage_);
    bool found = false;
    ok =
        tx.Active() && PrizeTable::DeletePrize(*storage_, reference, found) && found && tx.Commit();
}

void OrlixDatabase::StorePrizeWinner(OrlixPrizeWinner& winner, bool& ok, PrizeWinnerRefusal* why,
                                     qint64* storedChangeCount) {
    ok = false;
    PrizeWinnerRefusal refusal = PrizeWinnerRefusal::Failed;
    // The guard copies refusal into why on every return path. On the early returns the reported
    // value stays Failed.
    const auto tell = qScopeGuard([&] {
        if (why != nullptr) {
            *why = refusal;
        }
    });
    if (!ready("a prize winner was stored")) {
        return;
    }
    const qint32 before = winner.reference_;
    const qint64 count = winner.changeCount_;
    MessagesTransaction tx(*storage_);
    if (!tx.Active()) {
        return;
    }
    QString text;
    if (!PrizeTable::StoreWinner(*storage_, winner, text, refusal, storedChangeCount) ||
        !tx.Commit()) {
        // A failed commit after a successful table write, or a refusal reported as None, becomes
        // Failed, so a caller never sees None together with ok false.
        if (refusal == PrizeWinnerRefusal::None) {
            refusal = PrizeWinnerRefusal::Failed;
        }
        // The reference and change count are restored for the same reason as in StorePrize.
        winner.reference_ = before;
        winner.changeCount_ = count;
        PlatformLog(
            QStringLiteral("Messages database: a prize winner was not stored: %1")
                .arg(text.isEmpty() ? QStringLiteral("the change could not be saved") : text));
        return;
    }
    ok = true;
}

void OrlixDatabase::DeletePrizeWinner(qint32 reference, bool& ok) {
    ok = false;
    if (reference <= 0 || !ready("a prize winner was deleted")) {
        return;
    }
    MessagesTransaction tx(*storage_);
    bool found = false;
    ok = tx.Active() && PrizeTable::DeleteWinner(*storage_, reference, found) && found &&
         tx.Commit();
}

// Returns 0 when the database is not ready, which reads the same as a contact with no wins.
qint32 OrlixDatabase::CountPrizesWon(qint32 contact) {
    if (!ready("prizes won were counted")) {
        return 0;
    }
    return PrizeTable::CountWon(*storage_, contact);
}

void OrlixDatabase::StoreHourRestrictions(const QString& pattern, QWidget* owner, bool& ok) {
    ok = false;
    // The pattern must split on '.' into exactly 7 parts, which means six dots; any other count
    // returns false before any dialog opens.
    if (!ready("an hour pattern was stored") || pattern.split(QLatin1Char('.')).size() != 7) {
        return;
    }
    DialogInstance<HourPatternNameDialog> ask(owner);
    // The instance is tested again after the dialog ran, before Name is read from it.
    if (RunDialog(*ask.get()) != QDialog::Accepted || !ask) {
        return;
    }
    const QString name = ask->Name();
    if (name.isEmpty()) {
        return;
    }
    // An existing pattern is found by its trimmed, case-folded name. Replacing it needs an
    // explicit Yes; No or closing the box leaves ok false.
    if (!HourPattern(name).isEmpty() &&
        MsgBox(QStringLiteral("Hours named '%1' are already kept. Do you want to replace them?")
                   .arg(name),
               MsgIcon::Question, MsgButtons::YesNo, 1, owner) != MsgResult::Yes) {
        return;
    }
    ok = KeepHourPattern(name, pattern);
}

// The chooser gets the kept names and a callback to DeleteHourPattern, so patterns can be deleted
// from inside the dialog. The result is the pattern text of the chosen name, or empty on cancel,
// no choice or an unknown name.
QString OrlixDatabase::ChooseHourRestrictions(QWidget* owner) {
    if (!ready("hour patterns were chosen from")) {
        return QString();
    }
    DialogInstance<HourPatternChooser> chooser(
        HourPatternNames(), [this](const QString& name) { return DeleteHourPattern(name); }, owner);
    if (RunDialog(*chooser.get()) != QDialog::Accepted || !chooser) {
        return QString();
    }
    const QString name = chooser->Chosen();
    return name.isEmpty() ? QString() : HourPattern(name);
}

namespace {
// Collects the first column of every row. A failed query gives an empty list, just like an empty
// table.
QStringList column(MessagesStorage& storage, const QString& sql, const char* what) {
    QStringList values;
    QSqlQuery q = storage.Prepare(sql);
    if (MessagesStorage::Exec(q, what)) {
        while (q.next()) {
            values << q.value(0).toString();
        }
    }
    return values;
}
} // namespace

// Both this list and HourPatternNames are ordered by reference, so entry i of one matches entry i
// of the other while the table stays unchanged between the two calls.
QStringList OrlixDatabase::HourPatterns() {
    if (!ready("hour patterns were listed")) {
        return {};
    }
    return column(*storage_, QStringLiteral("SELECT pattern FROM hour_patterns ORDER BY reference"),
                  "listing hour patterns");
}

QStringList OrlixDatabase::HourPatternNames() {
    if (!ready("hour pattern names were listed")) {
        return {};
    }
    return column(*storage_, QStringLiteral("SELECT name FROM hour_patterns ORDER BY reference"),
                  "listing hour pattern names");
}

// The lookup uses name_key, the trimmed and case-folded name, so "Morning " and "morning" find the
// same row.
QString OrlixDatabase::HourPattern(const QString& name) {
    if (name.trimmed().isEmpty() || !ready("an hour pattern was read")) {
        return QString();
    }
    QSqlQuery q =
        storage_->Prepare(QStringLiteral("SELECT pattern FROM hour_patterns WHERE name_key = ?"));
    q.addBindValue(name.trimmed().toCaseFolded());
    if (MessagesStorage::Exec(q, "reading an hour pattern") && q.next()) {
        return q.value(0).toString();
    }
    return QString();
}

// The name is trimmed and limited to kMaxName characters. The row is updated by name_key first,
// and a new one is inserted only when no row was affected, both inside one transaction. The stored
// name keeps the user's case, while name_key is folded. Any early false leaves tx uncommitted.
bool OrlixDatabase::KeepHourPattern(const QString& name, const QString& pattern) {
    const QString kept = name.trimmed();
    if (kept.isEmpty() || kept.size() > HourPatternNameDialog::kMaxName ||
        pattern.split(QLatin1Char('.')).size() != 7 || !ready("an hour pattern was kept")) {
        return false;
    }
    MessagesTransaction tx(*storage_);
    QSqlQuery update = storage_->Prepare(
        QStringLiteral("UPDATE hour_patterns SET name = ?, pattern = ? WHERE name_key = ?"));
    update.addBindValue(kept);
    update.addBindValue(pattern);
    update.addBindValue(kept.toCaseFolded());
    if (!tx.Active() || !MessagesStorage::Exec(update, "replacing an hour pattern")) {
        return false;
    }
    if (update.numRowsAffected() < 1) {
        QSqlQuery insert = storage_->Prepare(
            QStringLiteral("INSERT INTO hour_patterns (name, name_key, pattern) VALUES (?, ?, ?)"));
        insert.addBindValue(kept);
        insert.addBindValue(kept.toCaseFolded());
        insert.addBindValue(pattern);
        if (!MessagesStorage::Exec(insert, "keeping an hour pattern")) {
            return false;
        }
    }
    return tx.Commit();
}

// Returns false when no row matched, so deleting an unknown name reports failure and does not
// commit.
bool OrlixDatabase::DeleteHourPattern(const QString& name) {
    if (name.trimmed().isEmpty() || !ready("an hour pattern was deleted")) {
        return false;
    }
    MessagesTransaction tx(*storage_);
    QSqlQuery q = storage_->Prepare(QStringLiteral("DELETE FROM hour_patterns WHERE name_key = ?"));
    q.addBindValue(name.trimmed().toCaseFolded());
    return tx.Active() && MessagesStorage::Exec(q, "deleting an hour pattern") &&
           q.numRowsAffected() > 0 && tx.Commit();
}

QVector<ContactListLine> OrlixDatabase::ContactMessageLines(const QString& emails,
                                                            const QString& numbers) {
    QVector<ContactListLine> lines;
    if (!ready("a contact's messages were listed")) {
        return lines;
    }
    // Each key a contact may have written from or to, looked up in the parties index: the stored
    // keys are lower case already, addresses as they are, numbers as their digits.
    QStringList addresses;
    for (const QString& email : emails.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString address = email.trimmed().toLower();
        if (!address.isEmpty()) {
            addresses << address;
        }
    }
    QStringList digits;
    for (const QString& number : numbers.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString d = MessageTable::Digits(number);
        if (!d.isEmpty()) {
            digits << d;
        }
    }
    if (addresses.isEmpty() && digits.isEmpty()) {
        return lines;
    }
    // Personal messages are shown only to their owner.
    const qint32 user = currentUser_ ? currentUser_() : 0;
    QVariantList values;
    const QString where = MessageTable::PartiesWhere(addresses, digits, user, values);
    std::vector<std::shared_ptr<OrlixMessage>> rows;
    if (!MessageTable::Query(storage_, where, values, tree_, rows)) {
        return lines;
    }
    // Each key is "m" plus the reference, so message 42 gives "m42". A missing subject falls back
    // to the first 60 characters of the simplified body. The date is the sent date when valid,
    // otherwise the received date, and the third text is the folder name.
    for (const auto& m : rows) {
        QString subject = m->Subject();
        if (subject.isEmpty()) {
            subject = m->BodyText().simplified().left(60);
        }
        const QString when = m->SentDate().isValid() ? m->SentDateText() : m->ReceivedDateText();
        lines.push_back({QStringLiteral("m") + QString::number(m->Reference()),
                         {subject, when, tree_->FolderName(m->Folder())}});
    }
    return lines;
}

// Supplied prizes come first, keyed "p" plus the prize reference, then wins keyed "w" plus the
// winner reference, each group ordered by reference. A win without date text shows just "Won". A
// failing query only leaves its own group out.
QVector<ContactListLine> OrlixDatabase::ContactPrizeLines(qint32 contact) {
    QVector<ContactListLine> lines;
    if (contact <= 0 || !ready("a contact's prizes were listed")) {
        return lines;
    }
    QSqlQuery supplied = storage_->Prepare(QStringLiteral(
        "SELECT reference, title FROM prizes WHERE supplier_reference = ? ORDER BY reference"));
    supplied.addBindValue(contact);
    if (MessagesStorage::Exec(supplied, "listing a contact's prizes")) {
        while (supplied.next()) {
            lines.push_back({QStringLiteral("p") + supplied.value(0).toString(),
                             {supplied.value(1).toString(), QStringLiteral("Supplied")}});
        }
    }
    QSqlQuery won = storage_->Prepare(QStringLiteral(
        "SELECT w.reference, p.title, w.won_utc FROM prize_winners w JOIN prizes p ON p.reference"
        " = w.prize WHERE w.winner_reference = ? ORDER BY w.reference"));
    won.addBindValue(contact);
    if (MessagesStorage::Exec(won, "listing a contact's wins")) {
        while (won.next()) {
            const QString date = StoredDates::Text(StoredDates::FromStored(won.value(2)));
            lines.push_back(
                {QStringLiteral("w") + won.value(0).toString(),
                 {won.value(1).toString(),
                  date.isEmpty() ? QStringLiteral("Won") : QStringLiteral("Won ") + date}});
        }
    }
    return lines;
}

namespace {
// Appends items without clearing the list. The key sits in column 0 under Qt::UserRole, where its
// first letter tells messages, prizes and wins apart.
void fill(QTreeWidget* list, const QVector<ContactListLine>& lines) {
    if (list == nullptr) {
        return;
    }
    for (const ContactListLine& line : lines) {
        auto* item = new QTreeWidgetItem(list, line.Texts); // owned by the list
        item->setData(0, Qt::UserRole, line.Key);
    }
}
} // namespace

void OrlixDatabase::FillContactMessages(QTreeWidget* list, const QString& emails,
                                        const QString& numbers) {
    QVector<ContactListLine> lines = ContactMessageLines(emails, numbers);
    // A subject is the listener's: one isolated field, so that it cannot run into the date.
    for (ContactListLine& line : lines) {
        if (!line.Texts.isEmpty()) {
            // Only the first text, the subject, passes through DisplayText::Field.
            line.Texts.front() = DisplayText::Field(line.Texts.front());
        }
    }
    fill(list, lines);
}

void OrlixDatabase::FillContactPrizes(QTreeWidget* list, qint32 contact) {
    // Prize lines go in as they are, without DisplayText::Field.
    fill(list, ContactPrizeLines(contact));
}
