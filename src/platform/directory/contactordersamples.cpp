/*
 * Caches, for the contacts of a directory, a sample of every every_-th key in the order of folded
 * name then reference, and the total count of contacts. Each cache records the change counter it
 * was read at and is read again when the counter differs. Near uses the samples to find the
 * sampled keys on either side of a given key. Total recounts only after a change.
 */
#include "platform/directory/contactordersamples.h"

#include "platform/directory/directorystorage.h"

#include <algorithm>

namespace {
constexpr const char* kContext = "sampling the contacts' order";
}

// Empty both when the query fails and when no 'contacts' counter row exists.
std::optional<qint64> ContactOrderSamples::changes(DirectoryStorage& storage) {
    std::optional<qint64> value;
    if (!storage.ReadRows(
            QStringLiteral("SELECT value FROM change_counters WHERE name = 'contacts'"), {},
            kContext, [&value](const SqliteStatement& row) { value = row.Int64(0); })) {
        return std::nullopt;
    }
    return value;
}

bool ContactOrderSamples::read(DirectoryStorage& storage) {
    // Cleared first so that a failed read leaves no stale samples; with changes_ empty, the next
    // Near sees a mismatch and reads again.
    changes_.reset();
    samples_.clear();
    // The counter and the walk in one state of the file.
    const DirectoryReadTransaction reading(storage);
    const std::optional<qint64> now = changes(storage);
    if (!now) {
        return false;
    }
    ++reads_;
    std::vector<Sample> samples;
    qint64 row = 0;
    const bool ok = storage.ReadRows(
        QStringLiteral("SELECT name_fold, reference FROM contacts ORDER BY name_fold, reference"),
        {}, kContext, [&](const SqliteStatement& r) {
            // Only the sampled rows' texts are taken from the statement.
            if (row++ % every_ == 0) {
                const QString fold = r.Text(0);
                samples.push_back(Sample{fold.toUtf8(), fold, static_cast<qint32>(r.Int64(1))});
            }
        });
    if (!ok) {
        return false;
    }
    samples_ = std::move(samples);
    changes_ = now;
    return true;
}

ContactOrderSamples::Around ContactOrderSamples::Near(DirectoryStorage& storage,
                                                      const QString& fold, qint32 reference,
                                                      bool read) {
    Around around;
    const std::optional<qint64> now = changes(storage);
    if (!now) {
        return around;
    }
    // Samples read at the current counter are reused; otherwise nothing is returned unless read is
    // set and the reread succeeds.
    if (changes_ != now && (!read || !this->read(storage))) {
        return around;
    }
    const QByteArray order = fold.toUtf8();
    // Compares UTF-8 bytes, then reference, matching the order of the samples.
    const auto less = [](const Sample& s, const std::pair<const QByteArray*, qint32>& key) {
        const int c = s.order.compare(*key.first);
        return c < 0 || (c == 0 && s.reference < key.second);
    };
    const auto at = std::lower_bound(samples_.begin(), samples_.end(),
                                     std::pair<const QByteArray*, qint32>{&order, reference}, less);
    const auto keyOf = [this](std::vector<Sample>::const_iterator it) {
        return Key{qint64(it - samples_.cbegin()) * every_, it->fold, it->reference};
    };
    if (at != samples_.end()) {
        around.above = keyOf(at);
        // An exact match gives the same key as both bounds. Otherwise, a key between samples 2 and
        // 3 gets below at row 512 and above at row 768.
        if (at->order == order && at->reference == reference) {
            around.below = around.above;
            return around;
        }
    }
    if (at != samples_.begin()) {
        around.below = keyOf(at - 1);
    }
    return around;
}

std::optional<qint64> ContactOrderSamples::Total(DirectoryStorage& storage) {
    // This check runs outside a transaction; a mismatch reads the counter and the count again
    // together.
    if (const std::optional<qint64> now = changes(storage); now && now == totalChanges_) {
        return total_;
    }
    totalChanges_.reset();
    // The counter and the count in one state of the file.
    const DirectoryReadTransaction reading(storage);
    const std::optional<qint64> now = changes(storage);
    std::optional<qint64> total;
    if (!now ||
        !storage.ReadRows(QStringLiteral("SELECT count(*) FROM contacts"), {}, kContext,
                          [&total](const SqliteStatement& row) { total = row.Int64(0); }) ||
        !total) {
        return std::nullopt;
    }
    totalChanges_ = now;
    total_ = *total;
    return total;
}
