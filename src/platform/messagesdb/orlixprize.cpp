/*
 * Implements OrlixPrize's detail setters, which store the value and then call touch to raise
 * PrizeEdited(true). Also holds the per-day hour restriction strings and the winner list. Dates
 * are kept in local time. Winners are filled only by LoadWinners, which passes the prize's
 * reference to winnerLoader_. When that loader is unset, a stored prize's winners cannot be
 * loaded.
 */
#include "platform/messagesdb/orlixprize.h"

#include "platform/messagesdb/orlixprizewinner.h"
#include "platform/messagesdb/storeddates.h"

namespace {
QDateTime local(const QDateTime& d) {
    return d.isValid() ? d.toLocalTime() : QDateTime();
}
} // namespace

// Every hour letter from 'A' for hour 0 through 'X' for hour 23, in order; the constructor gives
// this text to each of the 7 days.
const QString OrlixPrize::kAllHours = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX");

OrlixPrize::OrlixPrize() {
    hours_.fill(kAllHours);
}
OrlixPrize::~OrlixPrize() = default;

void OrlixPrize::SetEdited(bool edited) {
    // The signal is raised even when the value is unchanged, so each setter call raises
    // PrizeEdited(true).
    edited_ = edited;
    Q_EMIT PrizeEdited(edited_);
}
void OrlixPrize::SetTitle(const QString& v) {
    title_ = v;
    touch();
}
void OrlixPrize::SetNotes(const QString& v) {
    notes_ = v;
    touch();
}
void OrlixPrize::SetNotesToSupplier(const QString& v) {
    notesToSupplier_ = v;
    touch();
}
void OrlixPrize::SetScript(const QString& v) {
    script_ = v;
    touch();
}
void OrlixPrize::SetStartDate(const QDateTime& v) {
    // Dates are converted to local time when set; an invalid date stays unset.
    startDate_ = local(v);
    touch();
}
void OrlixPrize::SetEndDate(const QDateTime& v) {
    endDate_ = local(v);
    touch();
}
void OrlixPrize::SetAddedDate(const QDateTime& v) {
    addedDate_ = local(v);
    touch();
}
QString OrlixPrize::StartDateText() const {
    return StoredDates::Text(startDate_);
}
QString OrlixPrize::EndDateText() const {
    return StoredDates::Text(endDate_);
}
QString OrlixPrize::AddedDateText() const {
    return StoredDates::Text(addedDate_);
}

QString OrlixPrize::HourRestrictions(int day) const {
    if (day < 1 || day > 7) {
        return {};
    }
    // Day 1 maps to index 0.
    return hours_[static_cast<size_t>(day - 1)];
}

void OrlixPrize::SetHourRestrictions(int day, const QString& text) {
    if (day < 1 || day > 7) {
        return;
    }
    // The text is stored as given. Lowercase letters or letters past 'X' never match HourAllowed.
    hours_[static_cast<size_t>(day - 1)] = text;
    touch();
}

bool OrlixPrize::HourAllowed(int day, int hour) const {
    if (hour < 0 || hour > 23) {
        return false;
    }
    // For example, hour 9 looks for 'J'. A day outside 1..7 yields "", so the result is false.
    return HourRestrictions(day).contains(QChar(65 + hour), Qt::CaseSensitive);
}

void OrlixPrize::SetHour(int day, int hour, bool allowed) {
    if (day < 1 || day > 7 || hour < 0 || hour > 23) {
        return;
    }
    QString& text = hours_[static_cast<size_t>(day - 1)];
    const QChar letter(65 + hour);
    // Removing the letter first means allowing an hour that is already allowed does not duplicate
    // it.
    text.remove(letter, Qt::CaseSensitive);
    if (allowed) {
        // Kept in hour order, so equal patterns read the same.
        qsizetype at = 0;
        // For example, with text "ACD" and hour 1 ('B'), the loop stops at position 1, giving
        // "ABCD".
        while (at < text.size() && text.at(at) < letter) {
            ++at;
        }
        text.insert(at, letter);
    }
    // Only valid input reaches this point; out-of-range input returned earlier without marking an
    // edit.
    touch();
}

void OrlixPrize::SetNumberSupplied(qint32 v) {
    numberSupplied_ = v;
    touch();
}
void OrlixPrize::SetSupplierReference(qint32 v) {
    supplierReference_ = v;
    touch();
}
void OrlixPrize::SetAddedByReference(qint32 v) {
    addedByReference_ = v;
    touch();
}

void OrlixPrize::MakeNew() {
    // Clearing the reference makes the next StorePrize insert. The details and the edited flag are
    // left as they are.
    reference_ = 0;
    changeCount_ = 0;
    winners_.clear();
}

bool OrlixPrize::LoadWinners() {
    if (reference_ <= 0) {
        winners_.clear();
        return true; // a new prize has no winners yet
    }
    if (!winnerLoader_) {
        return false;
    }
    std::vector<std::shared_ptr<OrlixPrizeWinner>> loaded;
    // The loader fills a local vector, so a failed load leaves the previous winners_ in place.
    if (!winnerLoader_(reference_, loaded)) {
        return false;
    }
    winners_ = std::move(loaded);
    return true;
}

std::shared_ptr<OrlixPrizeWinner> OrlixPrize::Winner(int index) const {
    // Winners are indexed from 1; index 1 is element 0.
    if (index < 1 || index > NumberWinners()) {
        return nullptr;
    }
    return winners_[static_cast<size_t>(index - 1)];
}
