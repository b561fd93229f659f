/*
 * Reads and writes prizes and their winners in the prizes and prize_winners tables through
 * MessagesStorage. Every row carries change_count, which guards against lost updates. An update
 * names the count read with the object and increments it; a mismatch is reported instead of
 * overwritten. An object whose reference is 0 or less is inserted: the new row id becomes its
 * reference and its counter restarts at 0. Inserting a winner is refused once a prize's winners
 * reach number_supplied. Storing a prize raises number_supplied to at least its current winner
 * count. Deleting a prize removes its winners first.
 */
#include "platform/messagesdb/prizetable.h"

#include "platform/messagesdb/messagesstorage.h"
#include "platform/messagesdb/orlixdatabase.h"
#include "platform/messagesdb/orlixprize.h"
#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/messagesdb/storeddates.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// A null QString is bound as an empty string instead, so the stored text columns receive empty
// text for it.
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// This column order fixes the value indexes 0..9 read in ReadWinners, so changing one means
// changing the other.
const QString kWinnerColumns = QStringLiteral(
    "reference, prize, winner_reference, awarded_by_reference, sent_by_reference, notes,"
    " notes_to_supplier, won_utc, sent_utc, change_count");

// The stored counter of a row of table; found false when there is no such row.
bool storedCount(MessagesStorage& storage, const QString& table, qint32 reference, qint64& count,
                 bool& found, const char* what) {
    // found is cleared before any return, so both a failure and a missing row leave it false.
    found = false;
    QSqlQuery q = storage.Prepare(
        QStringLiteral("SELECT change_count FROM %1 WHERE reference = ?").arg(table));
    q.addBindValue(reference);
    if (!MessagesStorage::Exec(q, what)) {
        return false;
    }
    // With no row, found stays false and count is untouched. It still returns true, because a
    // missing row is not an error.
    if (q.next()) {
        found = true;
        count = q.value(0).toLongLong();
    }
    return true;
}
} // namespace

bool PrizeTable::ReadPrize(MessagesStorage& storage, qint32 reference, OrlixPrize& prize,
                           bool& found) {
    found = false;
    QSqlQuery q = storage.Prepare(QStringLiteral(
        "SELECT title, notes, notes_to_supplier, script, start_utc, end_utc, added_utc,"
        " hours_1, hours_2, hours_3, hours_4, hours_5, hours_6, hours_7, number_supplied,"
        " supplier_reference, added_by_reference, change_count FROM prizes WHERE reference = ?"));
    q.addBindValue(reference);
    if (!MessagesStorage::Exec(q, "reading a prize")) {
        return false;
    }
    // With no row, it returns true with found false and the prize untouched.
    if (!q.next()) {
        return true;
    }
    found = true;
    prize.reference_ = reference;
    prize.title_ = q.value(0).toString();
    prize.notes_ = q.value(1).toString();
    prize.notesToSupplier_ = q.value(2).toString();
    prize.script_ = q.value(3).toString();
    prize.startDate_ = StoredDates::FromStored(q.value(4));
    prize.endDate_ = StoredDates::FromStored(q.value(5));
    prize.addedDate_ = StoredDates::FromStored(q.value(6));
    // Columns hours_1..hours_7 sit at value indexes 7..13 and go to days 1..7.
    for (int d = 0; d < 7; ++d) {
        prize.hours_[static_cast<size_t>(d)] = q.value(7 + d).toString();
    }
    prize.numberSupplied_ = q.value(14).toInt();
    prize.supplierReference_ = q.value(15).toInt();
    prize.addedByReference_ = q.value(16).toInt();
    // The count read here is the one StorePrize later compares against the row.
    prize.changeCount_ = q.value(17).toLongLong();
    return true;
}

StoreOutcome PrizeTable::StorePrize(MessagesStorage& storage, OrlixPrize& prize,
                                    qint64* storedChangeCount) {
    const bool insert = prize.reference_ <= 0;
    if (!insert) {
        // Written over silently, another computer's save since this prize was read would be
        // lost.
        qint64 stored = 0;
        bool found = false;
        // This pre-check separates Gone and ChangedElsewhere from a plain failure; the UPDATE's
        // WHERE change_count still guards the write itself.
        if (!storedCount(storage, QStringLiteral("prizes"), prize.reference_, stored, found,
                         "reading a prize's change counter")) {
            return StoreOutcome::Failed;
        }
        if (!found) {
            return StoreOutcome::Gone;
        }
        // For example, if the prize was read at count 3 and another computer stored it, making 4,
        // the result is ChangedElsewhere. The 4 is handed back so the caller can SetChangeCount(4)
        // and overwrite deliberately.
        if (stored != prize.changeCount_) {
            if (storedChangeCount != nullptr) {
                *storedChangeCount = stored;
            }
            return StoreOutcome::ChangedElsewhere;
        }
        // Another studio may have allocated more since this prize was read: the number
        // supplied never falls below what has been given away.
        QSqlQuery won =
            storage.Prepare(QStringLiteral("SELECT COUNT(*) FROM prize_winners WHERE prize = ?"));
        won.addBindValue(prize.reference_);
        if (!MessagesStorage::Exec(won, "counting a prize's winners") || !won.next()) {
            return StoreOutcome::Failed;
        }
        const qint32 count = won.value(0).toInt();
        // For example, if this object says 5 supplied but 6 winners are stored, 6 is written and
        // the object itself is updated to 6.
        if (prize.numberSupplied_ < count) {
            prize.numberSupplied_ = count;
        }
    }
    QSqlQuery q = storage.Prepare(
        insert ? QStringLiteral("INSERT INTO prizes (title, notes, notes_to_supplier, script,"
                                " start_utc, end_utc, added_utc, hours_1, hours_2, hours_3,"
                                " hours_4, hours_5, hours_6, hours_7, number_supplied,"
                                " supplier_reference, added_by_reference)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
               : QStringLiteral("UPDATE prizes SET title = ?, notes = ?, notes_to_supplier = ?,"
                                " script = ?, start_utc = ?, end_utc = ?, added_utc = ?,"
                                " hours_1 = ?, hours_2 = ?, hours_3 = ?, hours_4 = ?, hours_5 = ?,"
                                " hours_6 = ?, hours_7 = ?, number_supplied = ?,"
                                " supplier_reference = ?, added_by_reference = ?,"
                                " change_count = change_count + 1"
                                " WHERE reference = ? AND change_count = ?"));
    q.addBindValue(text(prize.title_));
    q.addBindValue(text(prize.notes_));
    q.addBindValue(text(prize.notesToSupplier_));
    q.addBindValue(text(prize.script_));
    q.addBindValue(StoredDates::ToStored(prize.startDate_));
    q.addBindValue(StoredDates::ToStored(prize.endDate_));
    q.addBindValue(StoredDates::ToStored(prize.addedDate_));
    // std::array iterates days 1..7, which matches the hours_1..hours_7 placeholders.
    for (const QString& day : prize.hours_) {
        q.addBindValue(text(day));
    }
    q.addBindValue(prize.numberSupplied_);
    q.addBindValue(prize.supplierReference_);
    q.addBindValue(prize.addedByReference_);
    // The two WHERE placeholders, reference then count, come last in the UPDATE.
    if (!insert) {
        q.addBindValue(prize.reference_);
        q.addBindValue(prize.changeCount_);
    }
    if (!MessagesStorage::Exec(q, "storing a prize")) {
        return StoreOutcome::Failed;
    }
    if (insert) {
        // An id outside 1..2147483647 cannot be held in the qint32 reference, so the store is
        // reported as Failed.
        const qint64 reference = q.lastInsertId().toLongLong();
        if (reference <= 0 || reference > 0x7FFFFFFF) {
            return StoreOutcome::Failed;
        }
        prize.reference_ = static_cast<qint32>(reference);
        // The object's counter restarts at 0 for the new row.
        prize.changeCount_ = 0;
        return StoreOutcome::Stored;
    }
    // Zero affected rows means the row's count or existence changed between the check and the
    // update; this is reported as Failed, not ChangedElsewhere.
    if (q.numRowsAffected() != 1) {
        return StoreOutcome::Failed;
    }
    // This mirrors change_count + 1, so a second store without re-reading still matches the row.
    ++prize.changeCount_;
    return StoreOutcome::Stored;
}

bool PrizeTable::DeletePrize(MessagesStorage& storage, qint32 reference, bool& found) {
    found = false;
    // Its winners go with it, whether or not the connection enforces the foreign key.
    QSqlQuery winners =
        storage.Prepare(QStringLiteral("DELETE FROM prize_winners WHERE prize = ?"));
    winners.addBindValue(reference);
    if (!MessagesStorage::Exec(winners, "deleting a prize's winners")) {
        return false;
    }
    QSqlQuery q = storage.Prepare(QStringLiteral("DELETE FROM prizes WHERE reference = ?"));
    q.addBindValue(reference);
    if (!MessagesStorage::Exec(q, "deleting a prize")) {
        return false;
    }
    // found reflects only the prize row; any winners were already deleted even when it is false.
    found = q.numRowsAffected() == 1;
    return true;
}

bool PrizeTable::ReadWinners(MessagesStorage& storage, qint32 prize,
                             std::vector<std::shared_ptr<OrlixPrizeWinner>>& out) {
    // out is cleared first, so a failed query leaves it empty.
    out.clear();
    QSqlQuery q = storage.Prepare(QStringLiteral("SELECT ") + kWinnerColumns +
                                  QStringLiteral(" FROM prize_winners WHERE prize = ?"
                                                 " ORDER BY reference"));
    q.addBindValue(prize);
    if (!MessagesStorage::Exec(q, "reading a prize's winners")) {
        return false;
    }
    // ORDER BY reference gives the order that Winner(index) reports.
    while (q.next()) {
        auto w = std::make_shared<OrlixPrizeWinner>();
        w->reference_ = q.value(0).toInt();
        w->prizeReference_ = q.value(1).toInt();
        w->winnerReference_ = q.value(2).toInt();
        w->awardedByReference_ = q.value(3).toInt();
        w->sentByReference_ = q.value(4).toInt();
        w->notes_ = q.value(5).toString();
        w->notesToSupplier_ = q.value(6).toString();
        w->wonDate_ = StoredDates::FromStored(q.value(7));
        w->sentDate_ = StoredDates::FromStored(q.value(8));
        w->changeCount_ = q.value(9).toLongLong();
        out.push_back(std::move(w));
    }
    return true;
}

std::shared_ptr<OrlixPrizeWinner> PrizeTable::ReadWinner(MessagesStorage& storage,
                                                         qint32 reference) {
    // Looks up the winner's prize, then reads all of that prize's winners and picks this one,
    // reusing ReadWinners' column mapping.
    QSqlQuery q =
        storage.Prepare(QStringLiteral("SELECT prize FROM prize_winners WHERE reference = ?"));
    q.addBindValue(reference);
    // A failed query and a missing row both yield null.
    if (!MessagesStorage::Exec(q, "reading a prize winner") || !q.next()) {
        return nullptr;
    }
    std::vector<std::shared_ptr<OrlixPrizeWinner>> all;
    if (!ReadWinners(storage, q.value(0).toInt(), all)) {
        return nullptr;
    }
    for (auto& w : all) {
        if (w->Reference() == reference) {
            return w;
        }
    }
    return nullptr;
}

bool PrizeTable::StoreWinner(MessagesStorage& storage, OrlixPrizeWinner& winner, QString& why,
                             PrizeWinnerRefusal& refusal, qint64* storedChangeCount) {
    // Failed is the default, so every false return that names no other reason reports Failed. None
    // is set only on success.
    refusal = PrizeWinnerRefusal::Failed;
    const bool insert = winner.reference_ <= 0;
    if (!insert) {
        qint64 stored = 0;
        bool found = false;
        if (!storedCount(storage, QStringLiteral("prize_winners"), winner.reference_, stored, found,
                         "reading a prize winner's change counter")) {
            why = QStringLiteral("the winner could not be read");
            return false;
        }
        if (!found) {
            refusal = PrizeWinnerRefusal::Gone;
            why = QStringLiteral("winner %1 is no longer stored").arg(winner.reference_);
            return false;
        }
        if (stored != winner.changeCount_) {
            if (storedChangeCount != nullptr) {
                *storedChangeCount = stored;
            }
            refusal = PrizeWinnerRefusal::ChangedElsewhere;
            why = QStringLiteral("winner %1 was changed elsewhere since it was read")
                      .arg(winner.reference_);
            return false;
        }
    }
    // The cap is checked only on insert; updates are not checked against it.
    if (insert) {
        // One query returns both number_supplied and the current winner count. No row means the
        // prize does not exist.
        QSqlQuery cap = storage.Prepare(QStringLiteral(
            "SELECT p.number_supplied, (SELECT COUNT(*) FROM prize_winners w WHERE w.prize ="
            " p.reference) FROM prizes p WHERE p.reference = ?"));
        cap.addBindValue(winner.prizeReference_);
        if (!MessagesStorage::Exec(cap, "counting a prize's winners")) {
            why = QStringLiteral("the prize could not be read");
            return false;
        }
        if (!cap.next()) {
            refusal = PrizeWinnerRefusal::PrizeMissing;
            why = QStringLiteral("prize %1 does not exist").arg(winner.prizeReference_);
            return false;
        }
        const qint32 supplied = cap.value(0).toInt();
        const qint32 won = cap.value(1).toInt();
        // ZeroSupplied is tested before the count. For example, supplied 3 with 3 won gives
        // FullyAllocated, while supplied 3 with 2 won lets the insert go ahead.
        if (supplied < 1) {
            refusal = PrizeWinnerRefusal::ZeroSupplied;
            why = QStringLiteral("none of prize %1 are supplied").arg(winner.prizeReference_);
            return false;
        }
        if (won >= supplied) {
            refusal = PrizeWinnerRefusal::FullyAllocated;
            why = QStringLiteral("all %1 of prize %2 are allocated already")
                      .arg(supplied)
                      .arg(winner.prizeReference_);
            return false;
        }
    }
    QSqlQuery q = storage.Prepare(
        insert ? QStringLiteral("INSERT INTO prize_winners (prize, winner_reference,"
                                " awarded_by_reference, sent_by_reference, notes,"
                                " notes_to_supplier, won_utc, sent_utc)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
               : QStringLiteral("UPDATE prize_winners SET prize = ?, winner_reference = ?,"
                                " awarded_by_reference = ?, sent_by_reference = ?, notes = ?,"
                                " notes_to_supplier = ?, won_utc = ?, sent_utc = ?,"
                                " change_count = change_count + 1"
                                " WHERE reference = ? AND change_count = ?"));
    // The binding order matches the column order of both statements; UPDATE adds reference and
    // count after these.
    q.addBindValue(winner.prizeReference_);
    q.addBindValue(winner.winnerReference_);
    q.addBindValue(winner.awardedByReference_);
    q.addBindValue(winner.sentByReference_);
    q.addBindValue(text(winner.notes_));
    q.addBindValue(text(winner.notesToSupplier_));
    q.addBindValue(StoredDates::ToStored(winner.wonDate_));
    q.addBindValue(StoredDates::ToStored(winner.sentDate_));
    if (!insert) {
        q.addBindValue(winner.reference_);
        q.addBindValue(winner.changeCount_);
    }
    if (!MessagesStorage::Exec(q, "storing a prize winner")) {
        why = QStringLiteral("the winner could not be written");
        return false;
    }
    if (insert) {
        // The same qint32 range check as for prizes applies; out of range returns false with
        // refusal still Failed.
        const qint64 reference = q.lastInsertId().toLongLong();
        if (reference <= 0 || reference > 0x7FFFFFFF) {
            return false;
        }
        winner.reference_ = static_cast<qint32>(reference);
        winner.changeCount_ = 0;
        refusal = PrizeWinnerRefusal::None;
        return true;
    }
    // Zero affected rows means the row changed or vanished after the counter check.
    if (q.numRowsAffected() != 1) {
        why = QStringLiteral("winner %1 could not be written").arg(winner.reference_);
        return false;
    }
    ++winner.changeCount_;
    refusal = PrizeWinnerRefusal::None;
    return true;
}

bool PrizeTable::DeleteWinner(MessagesStorage& storage, qint32 reference, bool& found) {
    found = false;
    // Deleting a winner frees a slot under the cap, since the winner count is recounted at each
    // insert.
    QSqlQuery q = storage.Prepare(QStringLiteral("DELETE FROM prize_winners WHERE reference = ?"));
    q.addBindValue(reference);
    if (!MessagesStorage::Exec(q, "deleting a prize winner")) {
        return false;
    }
    found = q.numRowsAffected() == 1;
    return true;
}

qint32 PrizeTable::CountWon(MessagesStorage& storage, qint32 contact) {
    // A non-positive contact returns 0 without running a query.
    if (contact <= 0) {
        return 0;
    }
    QSqlQuery q = storage.Prepare(
        QStringLiteral("SELECT COUNT(*) FROM prize_winners WHERE winner_reference = ?"));
    q.addBindValue(contact);
    // A failed query also returns 0, which cannot be told apart from no prizes won.
    if (!MessagesStorage::Exec(q, "counting prizes won") || !q.next()) {
        return 0;
    }
    return q.value(0).toInt();
}
