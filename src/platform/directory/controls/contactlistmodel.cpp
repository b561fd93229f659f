#include "platform/directory/controls/contactlistmodel.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {
QString lineOf(const ContactListRow& r) {
    if (r.company.isEmpty()) {
        return r.name;
    }
    return r.name + QStringLiteral(" (") + r.company + QLatin1Char(')');
}
} // namespace

ContactListModel::ContactListModel(QObject* parent) : QAbstractListModel(parent) {
    // Asked by the form helpers, which know no directory, before they walk a combo's entries.
    setProperty("findsItemData", true);
}

ContactListModel::~ContactListModel() = default;

bool ContactListModel::narrows(const ContactListing& listing, bool newContactRow) const {
    if (!listing_ || !counted_ || newContactRow != newContactRow_ ||
        listing.UsersOnly() != listing_->UsersOnly()) {
        return false;
    }
    // A longer search; or the same one again (a refresh) when no contact changed since the
    // count, else it may find contacts renamed since.
    const QString& before = listing_->Folded();
    const QString& now = listing.Folded();
    if (now == before) {
        return listing_->CountedAt() && listing_->CountedAt() == listing.Changes();
    }
    return now.size() > before.size() && now.contains(before);
}

void ContactListModel::SetListing(std::unique_ptr<ContactListing> listing, bool newContactRow) {
    if (listing && narrows(*listing, newContactRow)) {
        ++countReads_;
        const qint64 rows = rowsOf(listing->Count());
        if (rows == count_) {
            // The same rows in the same order: the view keeps its layout, its current row and
            // its scrolling. The rows are read again from the new listing as they are shown,
            // in case the directory changed between the two counts.
            listing_ = std::move(listing);
            pages_.clear();
            named_.clear();
            // Not dataChanged: a list view lays every row out again at one.
            Q_EMIT RowsToReadAgain();
            return;
        }
        beginResetModel();
        listing_ = std::move(listing);
        counted_ = true;
        count_ = rows;
        pages_.clear();
        named_.clear();
        endResetModel();
        return;
    }
    beginResetModel();
    listing_ = std::move(listing);
    newContactRow_ = newContactRow;
    counted_ = false;
    count_ = 0;
    pages_.clear();
    named_.clear();
    endResetModel();
}

qint64 ContactListModel::rowsOf(qint64 counted) {
    // A view holds its rows in an int.
    return std::clamp<qint64>(counted, 0, std::numeric_limits<int>::max() - kPageRows);
}

void ContactListModel::count() const {
    if (counted_) {
        return;
    }
    // Counted once per listing, when first asked: a view is told of the rows by the reset, and
    // asks again only after the next one.
    counted_ = true;
    count_ = 0;
    if (listing_) {
        ++countReads_;
        count_ = rowsOf(listing_->Count());
    }
}

int ContactListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    count();
    return int(count_) + leading();
}

const ContactListModel::Page& ContactListModel::page(qint64 number) const {
    auto it = pages_.find(number);
    if (it != pages_.end()) {
        it->second.used = ++uses_;
        return it->second;
    }
    // A neighbour's key finds the page through the name index at once; without one the rows
    // are counted off from the top.
    const ContactListRow* previous = nullptr;
    const ContactListRow* next = nullptr;
    if (const auto before = pages_.find(number - 1);
        before != pages_.end() && before->second.rows.size() == kPageRows) {
        previous = &before->second.rows.back();
    } else if (const auto after = pages_.find(number + 1);
               after != pages_.end() && !after->second.rows.isEmpty() &&
               after->second.rows.front().reference > 0) {
        next = &after->second.rows.front();
    }
    const qint64 first = number * kPageRows;
    const int rows = int(std::min<qint64>(kPageRows, count_ - first));
    Page fresh;
    ++pageReads_;
    fresh.rows = listing_->Rows(first, rows, previous, next);
    fresh.used = ++uses_;
    if (pages_.size() >= std::size_t(kPagesKept)) {
        const auto oldest =
            std::min_element(pages_.begin(), pages_.end(), [](const auto& a, const auto& b) {
                return a.second.used < b.second.used;
            });
        pages_.erase(oldest);
    }
    return pages_.emplace(number, std::move(fresh)).first->second;
}

const ContactListRow* ContactListModel::row(qint64 listed) const {
    count();
    if (!listing_ || listed < 0 || listed >= count_) {
        return nullptr;
    }
    const qint64 number = listed / kPageRows;
    if (!pages_.contains(number)) {
        if (const auto found = named_.find(listed); found != named_.end()) {
            return &found->second;
        }
    }
    const Page& p = page(number);
    const qint64 at = listed % kPageRows;
    return at < p.rows.size() ? &p.rows[qsizetype(at)] : nullptr;
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const bool isNewEntry = newContactRow_ && index.row() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (isNewEntry) {
            return QCoreApplication::translate("uContactsList", "<New Contact>");
        }
        if (const ContactListRow* r = row(index.row() - leading())) {
            return namesOnly_ ? r->name : lineOf(*r);
        }
        return QString();
    case ReferenceRole:
        return ReferenceAt(index.row());
    case NewEntryRole:
        return isNewEntry;
    default:
        return {};
    }
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ContactListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row != 0 || count != rowCount()) {
        return false;
    }
    SetListing(nullptr, false);
    return true;
}

qint32 ContactListModel::ReferenceAt(int row) const {
    if (newContactRow_ && row == 0) {
        return 0;
    }
    const ContactListRow* r = this->row(row - leading());
    return r != nullptr ? r->reference : 0;
}

int ContactListModel::RowOf(qint32 reference) const {
    count();
    if (!listing_ || reference <= 0) {
        return -1;
    }
    const qint64 listed = listing_->RowOf(reference);
    // Added since the count: not among the rows the view knows.
    if (listed < 0 || listed >= count_) {
        return -1;
    }
    return int(listed) + leading();
}

int ContactListModel::FirstBeginningWith(const QString& text, int from) const {
    count();
    if (!listing_ || count_ == 0) {
        return -1;
    }
    const qint64 start = std::clamp<qint64>(from - leading(), 0, count_ - 1);
    const qint64 found = listing_->FirstBeginningWith(text, start, row(start));
    if (found < 0 || found >= count_) {
        return -1;
    }
    return int(found) + leading();
}

QModelIndexList ContactListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                        int hits, Qt::MatchFlags flags) const {
    const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
    const bool wrap = flags.testFlag(Qt::MatchWrap);
    const int from = start.isValid() ? start.row() : 0;
    const auto kept = [&](int row) { return row >= 0 && (wrap || row >= from); };
    if (start.parent().isValid() || flags.testFlag(Qt::MatchRecursive)) {
        return QAbstractListModel::match(start, role, value, hits, flags);
    }
    count();
    if (role == ReferenceRole && how == Qt::MatchExactly) {
        const int row = RowOf(value.toInt());
        return kept(row) && hits != 0 ? QModelIndexList{index(row)} : QModelIndexList{};
    }
    if (namesOnly_ && listing_ && (role == Qt::DisplayRole || role == Qt::EditRole) &&
        (how == Qt::MatchFixedString || how == Qt::MatchExactly)) {
        const QString text = value.toString();
        const Qt::CaseSensitivity cs = how == Qt::MatchExactly || flags & Qt::MatchCaseSensitive
                                           ? Qt::CaseSensitive
                                           : Qt::CaseInsensitive;
        // A name is shared by few contacts: those of its folded form are compared here.
        constexpr int kNamesakesMost = 1000;
        QModelIndexList found;
        for (const auto& [listed, named] : listing_->RowsNamed(text, kNamesakesMost)) {
            const int row = int(listed) + leading();
            if (listed >= 0 && listed < count_ && kept(row) && named.name.compare(text, cs) == 0) {
                if (named_.size() >= std::size_t(kPageRows)) {
                    named_.clear();
                }
                named_.insert_or_assign(listed, named);
                found << index(row);
                if (hits > 0 && found.size() >= hits) {
                    break;
                }
            }
        }
        return found;
    }
    return QAbstractListModel::match(start, role, value, hits, flags);
}
