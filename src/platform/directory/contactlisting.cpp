#include "platform/directory/contactlisting.h"

#include "platform/directory/contactordersamples.h"
#include "platform/directory/contacttext.h"
#include "platform/directory/directorystorage.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {
constexpr const char* kContext = "listing contacts";
// A page of held references is read in one statement of this many references, the unused ones
// bound as 0 (no contact's), so that one prepared statement serves every page.
constexpr int kReferencesAtOnce = 256;

const QString kRowColumns = QStringLiteral("reference, name, company, name_fold");
const QString kOrder = QStringLiteral(" ORDER BY name_fold, reference");
// The held results are sorted once they are found: through the name index in order, the
// planner would walk the whole directory for them.
const QString kHeldOrder = QStringLiteral(" ORDER BY +name_fold, reference");

ContactListRow readRow(const SqliteStatement& row) {
    return ContactListRow{static_cast<qint32>(row.Int64(0)), row.Text(1), row.Text(2), row.Text(3)};
}

QString whereOf(const QString& condition) {
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}
} // namespace

ContactListing::ContactListing(std::shared_ptr<DirectoryStorage> storage, bool usersOnly,
                               QString search, qint64 heldMost, quint64 countedApartFrom,
                               std::shared_ptr<ContactOrderSamples> samples)
    : storage_(std::move(storage)), usersOnly_(usersOnly), search_(std::move(search)),
      heldMost_(heldMost), countedApartFrom_(countedApartFrom), samples_(std::move(samples)),
      fold_(ContactText::Fold(search_)) {}

ContactListing::~ContactListing() = default;

QString ContactListing::where() const {
    QStringList terms;
    if (usersOnly_) {
        terms << QStringLiteral("login_name IS NOT NULL");
    }
    if (!fold_.isEmpty()) {
        // As FindContacts: the trigram index gives the candidates of a part of three characters
        // or more, instr keeps exactly what a scan finds.
        if (!usersOnly_ && fold_.toUcs4().size() >= 3) {
            terms << QStringLiteral("reference IN (SELECT rowid FROM contacts_name_search"
                                    " WHERE contacts_name_search MATCH ?)");
        }
        terms << QStringLiteral("instr(name_fold, ?) > 0");
    }
    return terms.join(QStringLiteral(" AND "));
}

QVariantList ContactListing::whereValues() const {
    QVariantList values;
    if (!fold_.isEmpty()) {
        if (!usersOnly_ && fold_.toUcs4().size() >= 3) {
            values << QStringLiteral("name_fold : \"") +
                          QString(fold_).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
        }
        values << fold_;
    }
    return values;
}

// The walked rows' own condition joined to more: the name index read in order, each row's
// folded name tested, so that a page costs the rows walked to fill it.
QString ContactListing::conjoined(const QString& more) const {
    QStringList terms;
    if (!fold_.isEmpty()) {
        terms << QStringLiteral("instr(name_fold, ?) > 0");
    }
    if (!more.isEmpty()) {
        terms << more;
    }
    return whereOf(terms.join(QStringLiteral(" AND ")));
}

qint64 ContactListing::Count() {
    const qint64 count = countOnce();
    if (count < 0 && storage_ && storage_->IsOpen()) {
        // A count that met another computer's lock would leave the list empty until the next
        // change, and the holder may change nothing: the first look that can read the file
        // announces the contacts again, so every list of them is counted again.
        storage_->Watch().Again(DirectoryStorage::ContactsKind);
    }
    return count;
}

qint64 ContactListing::countOnce() {
    counted_ = false;
    held_ = false;
    references_.clear();
    known_.clear();
    count_ = 0;
    countedAt_.reset();
    if (!storage_ || !storage_->IsOpen()) {
        return -1;
    }
    // Read before the count: a change made while counting shows as one made since.
    countedAt_ = Changes();
    qint64 count = -1;
    if (!usersOnly_) {
        // A part of three characters or more is counted in the trigram index alone: its
        // phrase of the part's trigrams matches exactly the names holding the part, so the
        // rows themselves (scattered over the whole file) need not be read to count them.
        const bool trigrams = fold_.toUcs4().size() >= 3;
        if (!fold_.isEmpty()) {
            count = countInParts(trigrams);
        } else if (samples_) {
            // Counting a large directory walks the whole table: once per change of the
            // contacts serves every list of them opened meanwhile.
            count = samples_->Total(*storage_).value_or(-1);
        } else if (!storage_->ReadRows(
                       QStringLiteral("SELECT count(*) FROM contacts"), {}, kContext,
                       [&count](const SqliteStatement& row) { count = row.Int64(0); })) {
            return -1;
        }
        if (count < 0) {
            return -1;
        }
        if (fold_.isEmpty() || count > heldMost_) {
            counted_ = true;
            count_ = count;
            return count;
        }
    }
    // The users (a few), or a search's few rows: their references in order, once.
    std::vector<qint32> references;
    if (!storage_->ReadRows(QStringLiteral("SELECT reference FROM contacts") + whereOf(where()) +
                                kHeldOrder,
                            whereValues(), kContext, [&references](const SqliteStatement& row) {
                                references.push_back(static_cast<qint32>(row.Int64(0)));
                            })) {
        return -1;
    }
    references_ = std::move(references);
    held_ = true;
    counted_ = true;
    return qint64(references_.size());
}

qint64 ContactListing::countInParts(bool trigrams) {
    // A large directory is counted in parts at once, each on a reader of its own. The trigram
    // index is cut into ranges of references. Every name is tested in the name index, cut
    // into ranges of names: the cuts are the names of contacts spread evenly over the
    // references, which are in no order of name, so the ranges hold about as many names each.
    static const QString kTrigramSql =
        QStringLiteral("SELECT count(*) FROM contacts_name_search"
                       " WHERE contacts_name_search MATCH ? AND rowid BETWEEN ? AND ?");
    static const QString kNameSql = QStringLiteral("SELECT count(*) FROM contacts"
                                                   " WHERE name_fold >= ? AND name_fold < ?"
                                                   " AND instr(name_fold, ?) > 0");
    const DirectoryReadTransaction reading(*storage_);
    qint64 first = 0;
    qint64 last = 0;
    if (!storage_->ReadRows(QStringLiteral("SELECT (SELECT min(reference) FROM contacts),"
                                           " (SELECT max(reference) FROM contacts)"),
                            {}, kContext, [&](const SqliteStatement& row) {
                                first = row.Int64(0);
                                last = row.Int64(1);
                            })) {
        return -1;
    }
    // Unsigned: references written by hand may lie further apart than a qint64 holds.
    const quint64 span = quint64(last) - quint64(first);
    const bool apart = span >= countedApartFrom_;
    std::vector<QVariantList> parts;
    if (trigrams) {
        const QVariant phrase = whereValues().front();
        const quint64 count = apart ? kCountParts : 1;
        const quint64 step = span / count; // the last range takes what the division leaves
        for (quint64 i = 0; i < count; ++i) {
            const quint64 from = quint64(first) + step * i;
            parts.push_back(
                {phrase, qint64(from), i + 1 == count ? last : qint64(from + step - 1)});
        }
    } else {
        QStringList cuts;
        if (apart) {
            constexpr quint64 kSamples = kCountParts * 4;
            for (quint64 i = 1; i < kSamples; ++i) {
                storage_->ReadRows(
                    QStringLiteral("SELECT name_fold FROM contacts WHERE reference >= ?"
                                   " ORDER BY reference LIMIT 1"),
                    {qint64(quint64(first) + span / kSamples * i)}, kContext,
                    [&cuts](const SqliteStatement& row) { cuts << row.Text(0); });
            }
            std::sort(cuts.begin(), cuts.end(),
                      [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
            QStringList every;
            for (qsizetype i = 3; i < cuts.size(); i += 4) {
                if (every.isEmpty() || every.back() != cuts[i]) {
                    every << cuts[i];
                }
            }
            cuts = every;
        }
        // Every stored name sorts from the empty text to below any bytes (SQLite orders texts
        // before blobs): the first range's floor and the last's ceiling.
        QVariant from = QString(QLatin1String(""));
        for (const QString& cut : cuts) {
            parts.push_back({from, cut, fold_});
            from = cut;
        }
        parts.push_back({from, QByteArray(1, '\xff'), fold_});
    }
    std::vector<qint64> counts(parts.size(), 0);
    if (!storage_->ReadRowsInParts(trigrams ? kTrigramSql : kNameSql, parts, kContext,
                                   [&counts](int part, const SqliteStatement& row) {
                                       counts[std::size_t(part)] = row.Int64(0);
                                   })) {
        return -1;
    }
    qint64 count = 0;
    for (const qint64 c : counts) {
        count += c;
    }
    return count;
}

std::optional<qint64> ContactListing::Changes() const {
    std::optional<qint64> value;
    if (storage_ && storage_->IsOpen()) {
        storage_->ReadRows(QStringLiteral("SELECT value FROM change_counters"
                                          " WHERE name = 'contacts'"),
                           {}, kContext,
                           [&value](const SqliteStatement& row) { value = row.Int64(0); });
    }
    return value;
}

QList<ContactListRow> ContactListing::rowsOf(const std::vector<qint32>& references) {
    static const QString kSql = QStringLiteral("SELECT ") + kRowColumns +
                                QStringLiteral(" FROM contacts WHERE reference IN (") +
                                QStringLiteral("?, ").repeated(kReferencesAtOnce - 1) +
                                QStringLiteral("?)");
    QHash<qint32, ContactListRow> found;
    for (std::size_t at = 0; at < references.size(); at += kReferencesAtOnce) {
        QVariantList values;
        for (int i = 0; i < kReferencesAtOnce; ++i) {
            values << (at + std::size_t(i) < references.size() ? references[at + std::size_t(i)]
                                                               : 0);
        }
        storage_->ReadRows(kSql, values, kContext, [&found](const SqliteStatement& row) {
            ContactListRow r = readRow(row);
            found.insert(r.reference, std::move(r));
        });
    }
    QList<ContactListRow> rows;
    rows.reserve(qsizetype(references.size()));
    for (const qint32 reference : references) {
        // Removed since the count: an empty row that selects nothing.
        rows << found.value(reference);
    }
    return rows;
}

QList<ContactListRow> ContactListing::walk(const ContactListRow* key, bool after, qint64 skip,
                                           int count, bool inclusive) {
    QList<ContactListRow> rows;
    if (count <= 0) {
        return rows;
    }
    const auto add = [&rows](const SqliteStatement& row) { rows << readRow(row); };
    QVariantList values;
    if (!fold_.isEmpty()) {
        values << fold_;
    }
    QString from;
    if (key != nullptr) {
        from = after ? (inclusive ? QStringLiteral("(name_fold, reference) >= (?, ?)")
                                  : QStringLiteral("(name_fold, reference) > (?, ?)"))
                     : QStringLiteral("(name_fold, reference) < (?, ?)");
        values << key->fold << key->reference;
    }
    values << count << std::max<qint64>(skip, 0);
    storage_->ReadRows(
        QStringLiteral("SELECT ") + kRowColumns + QStringLiteral(" FROM contacts") +
            conjoined(from) +
            (after ? kOrder : QStringLiteral(" ORDER BY name_fold DESC, reference DESC")) +
            QStringLiteral(" LIMIT ? OFFSET ?"),
        values, kContext, add);
    if (!after) {
        std::reverse(rows.begin(), rows.end());
    }
    return rows;
}

void ContactListing::learn(qint64 row, const ContactListRow& at) {
    if (at.reference <= 0 || row < 0) {
        return;
    }
    // A few hundred keys are plenty to start near any row a view reaches.
    constexpr std::size_t kKnownMost = 512;
    if (known_.size() >= kKnownMost) {
        known_.clear();
    }
    known_[row] = Known{at.fold, at.fold.toUtf8(), at.reference};
}

ContactListing::Bounds ContactListing::knownAround(const QString& fold, qint32 reference) const {
    const QByteArray order = fold.toUtf8();
    Bounds bounds;
    for (const auto& [row, key] : known_) {
        const int c = key.order.compare(order);
        if (c == 0 && key.reference == reference) {
            bounds.at = row;
            return bounds;
        }
        if (c < 0 || (c == 0 && key.reference < reference)) {
            if (!bounds.below || row > bounds.below->first) {
                bounds.below.emplace(row, key);
            }
        } else if (!bounds.above || row < bounds.above->first) {
            bounds.above.emplace(row, key);
        }
    }
    return bounds;
}

QList<ContactListRow> ContactListing::Rows(qint64 first, int count, const ContactListRow* previous,
                                           const ContactListRow* next) {
    if (!counted_ || first < 0 || count <= 0 || !storage_ || !storage_->IsOpen()) {
        return {};
    }
    if (held_) {
        const auto from = std::size_t(std::min<qint64>(first, qint64(references_.size())));
        const auto to = std::min(references_.size(), from + std::size_t(count));
        return rowsOf(std::vector<qint32>(references_.begin() + qsizetype(from),
                                          references_.begin() + qsizetype(to)));
    }
    QList<ContactListRow> rows;
    if (previous != nullptr) {
        rows = walk(previous, true, 0, count);
    } else if (next != nullptr) {
        rows = walk(next, false, 0, count);
    } else {
        // The road that counts off the fewest rows: from the top, from the end, or from a
        // row whose key is known.
        const qint64 last = first + count; // one past
        qint64 cost = first;
        std::function<QList<ContactListRow>()> road = [&] {
            return walk(nullptr, true, first, count);
        };
        if (const qint64 fromEnd = std::max<qint64>(0, count_ - last); fromEnd < cost) {
            cost = fromEnd;
            road = [&, fromEnd] { return walk(nullptr, false, fromEnd, count); };
        }
        for (const auto& [row, key] : known_) {
            const qint64 between = row < first ? first - row - 1 : row >= last ? row - last : 0;
            if (between < cost) {
                cost = between;
                const ContactListRow at{key.reference, QString(), QString(), key.fold};
                const qint64 known = row;
                road = [&, at, known, between] {
                    if (known < first) {
                        return walk(&at, true, between, count);
                    }
                    if (known >= last) {
                        return walk(&at, false, between, count);
                    }
                    return walk(&at, false, 0, int(known - first)) +
                           walk(&at, true, 0, int(last - known), true);
                };
            }
        }
        rows = road();
    }
    if (!rows.isEmpty()) {
        learn(first, rows.front());
        learn(first + rows.size() - 1, rows.back());
    }
    return rows;
}

qint64 ContactListing::rowOfKey(const QString& fold, qint32 reference) {
    Bounds bounds = knownAround(fold, reference);
    if (bounds.at >= 0) {
        return bounds.at;
    }
    // Every contact listed: the directory's sampled keys are rows of this list too. They are
    // read (one walk of the whole index) only for a key found far from every known row, and
    // serve every later one until the contacts change.
    const bool sampled = samples_ && fold_.isEmpty() && !usersOnly_;
    const auto nearSamples = [&](bool read) {
        const ContactOrderSamples::Around near = samples_->Near(*storage_, fold, reference, read);
        const auto known = [](const ContactOrderSamples::Key& k) {
            return std::pair<qint64, Known>{k.row, Known{k.fold, k.fold.toUtf8(), k.reference}};
        };
        if (near.below && near.above && near.below->row == near.above->row) {
            bounds.at = near.below->row;
            return;
        }
        if (near.below && (!bounds.below || near.below->row > bounds.below->first)) {
            bounds.below = known(*near.below);
        }
        if (near.above && (!bounds.above || near.above->row < bounds.above->first)) {
            bounds.above = known(*near.above);
        }
    };
    if (sampled) {
        nearSamples(false);
    }
    // The rows between the key and the nearest known row below it (else the top), and those
    // between it and the nearest known row above it (else the end), are counted in turn, a
    // few at first and four times as many at each turn, until one side is counted whole: a
    // key near either end, or near any row already read, costs the few rows between, where
    // counting from the top alone walked the index up to it.
    const auto side = [&](bool down, qint64 most) {
        QVariantList values;
        if (!fold_.isEmpty()) {
            values << fold_;
        }
        const std::optional<std::pair<qint64, Known>>& known = down ? bounds.below : bounds.above;
        QString range = down ? QStringLiteral("(name_fold, reference) < (?, ?)")
                             : QStringLiteral("(name_fold, reference) >= (?, ?)");
        values << fold << reference;
        if (known) {
            range += down ? QStringLiteral(" AND (name_fold, reference) >= (?, ?)")
                          : QStringLiteral(" AND (name_fold, reference) < (?, ?)");
            values << known->second.fold << known->second.reference;
        }
        values << most;
        qint64 rows = -1;
        storage_->ReadRows(
            QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM contacts") + conjoined(range) +
                (down ? QStringLiteral(" ORDER BY name_fold DESC, reference DESC") : kOrder) +
                QStringLiteral(" LIMIT ?)"),
            values, kContext, [&rows](const SqliteStatement& row) { rows = row.Int64(0); });
        return rows;
    };
    // Beyond twice the samples' spacing on each side, reading them costs less than counting
    // on: a list asks for many rows once it asks for a far one.
    const qint64 unsampledMost = sampled ? 2 * samples_->Every() : 0;
    bool samplesRead = !sampled;
    qint64 row = bounds.at;
    for (qint64 most = 256; row < 0; most *= 4) {
        if (most > unsampledMost && !samplesRead) {
            samplesRead = true;
            nearSamples(true);
            most = 256;
            if (bounds.at >= 0) {
                row = bounds.at;
                break;
            }
        }
        const qint64 before = side(true, most);
        if (before < 0) {
            return -1;
        }
        if (before < most) {
            row = bounds.below ? bounds.below->first + before : before;
            break;
        }
        const qint64 from = side(false, most);
        if (from < 0) {
            return -1;
        }
        if (from < most) {
            row = (bounds.above ? bounds.above->first : count_) - from;
            break;
        }
    }
    // Counted from the end of a directory that lost rows since the count.
    row = std::max<qint64>(row, 0);
    learn(row, ContactListRow{reference, QString(), QString(), fold});
    return row;
}

qint64 ContactListing::RowOf(qint32 reference) {
    if (!counted_ || reference <= 0 || !storage_ || !storage_->IsOpen()) {
        return -1;
    }
    if (held_) {
        const auto it = std::find(references_.begin(), references_.end(), reference);
        return it == references_.end() ? -1 : qint64(it - references_.begin());
    }
    QVariantList values;
    if (!fold_.isEmpty()) {
        values << fold_;
    }
    values << reference;
    QString fold;
    bool found = false;
    storage_->ReadRows(QStringLiteral("SELECT name_fold FROM contacts") +
                           conjoined(QStringLiteral("reference = ?")),
                       values, kContext, [&](const SqliteStatement& row) {
                           fold = row.Text(0);
                           found = true;
                       });
    return found ? rowOfKey(fold, reference) : -1;
}

qint64 ContactListing::FirstBeginningWith(const QString& prefix, qint64 from,
                                          const ContactListRow* at) {
    const QString begins = ContactText::Fold(prefix);
    if (!counted_ || begins.isEmpty() || !storage_ || !storage_->IsOpen()) {
        return -1;
    }
    // Every folded name that begins with the prefix sorts from the prefix itself to the prefix
    // followed by the last character there is.
    const QString range = QStringLiteral("name_fold >= ? AND name_fold < ?");
    const QString beyond = begins + QString::fromUcs4(U"\U0010FFFF");
    if (held_) {
        QSet<qint32> beginning;
        const QString condition = where();
        storage_->ReadRows(QStringLiteral("SELECT reference FROM contacts WHERE ") + range +
                               (condition.isEmpty() ? QString() : QStringLiteral(" AND ")) +
                               condition,
                           QVariantList{begins, beyond} + whereValues(), kContext,
                           [&beginning](const SqliteStatement& row) {
                               beginning.insert(static_cast<qint32>(row.Int64(0)));
                           });
        const auto size = qint64(references_.size());
        for (qint64 i = 0; i < size; ++i) {
            const qint64 row = (std::clamp<qint64>(from, 0, size) + i) % size;
            if (beginning.contains(references_[std::size_t(row)])) {
                return row;
            }
        }
        return -1;
    }
    ContactListRow here;
    if (at == nullptr && from > 0) {
        const QList<ContactListRow> rows = Rows(from, 1, nullptr, nullptr);
        if (!rows.isEmpty()) {
            here = rows.front();
            at = &here;
        }
    }
    const auto first = [&](const ContactListRow* after) {
        QVariantList values;
        if (!fold_.isEmpty()) {
            values << fold_;
        }
        values << begins << beyond;
        QString condition = range;
        if (after != nullptr) {
            condition += QStringLiteral(" AND (name_fold, reference) >= (?, ?)");
            values << after->fold << after->reference;
        }
        std::optional<std::pair<QString, qint32>> key;
        storage_->ReadRows(QStringLiteral("SELECT name_fold, reference FROM contacts") +
                               conjoined(condition) + kOrder + QStringLiteral(" LIMIT 1"),
                           values, kContext, [&key](const SqliteStatement& row) {
                               key.emplace(row.Text(0), static_cast<qint32>(row.Int64(1)));
                           });
        return key;
    };
    auto key = at != nullptr && from > 0 ? first(at) : std::nullopt;
    if (!key) {
        key = first(nullptr);
    }
    return key ? rowOfKey(key->first, key->second) : -1;
}

QList<std::pair<qint64, ContactListRow>> ContactListing::RowsNamed(const QString& text, int most) {
    const QString named = ContactText::Fold(text);
    QList<std::pair<qint64, ContactListRow>> rows;
    if (!counted_ || most <= 0 || !storage_ || !storage_->IsOpen()) {
        return rows;
    }
    // Every row found has the folded name asked for: it is the row's key with its reference.
    const auto found = [&named](const SqliteStatement& row) {
        return ContactListRow{static_cast<qint32>(row.Int64(0)), row.Text(1), row.Text(2), named};
    };
    if (held_) {
        QHash<qint32, ContactListRow> byReference;
        const QString condition = where();
        storage_->ReadRows(
            QStringLiteral("SELECT reference, name, company FROM contacts WHERE name_fold = ?") +
                (condition.isEmpty() ? QString() : QStringLiteral(" AND ")) + condition,
            QVariantList{named} + whereValues(), kContext, [&](const SqliteStatement& row) {
                const ContactListRow r = found(row);
                byReference.insert(r.reference, r);
            });
        for (std::size_t i = 0; i < references_.size() && rows.size() < most; ++i) {
            if (const auto it = byReference.constFind(references_[i]);
                it != byReference.constEnd()) {
                rows.append({qint64(i), *it});
            }
        }
        return rows;
    }
    QVariantList values;
    if (!fold_.isEmpty()) {
        values << fold_;
    }
    values << named << most;
    QList<ContactListRow> listed;
    storage_->ReadRows(
        QStringLiteral("SELECT reference, name, company FROM contacts") +
            conjoined(QStringLiteral("name_fold = ?")) + kOrder + QStringLiteral(" LIMIT ?"),
        values, kContext, [&](const SqliteStatement& row) { listed.append(found(row)); });
    for (const ContactListRow& r : listed) {
        rows.append({rowOfKey(named, r.reference), r});
    }
    return rows;
}
