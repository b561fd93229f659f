#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class DirectoryStorage;

// How many contacts the directory holds, and keys of the whole directory's name order (folded name,
// then reference: every contact, users too) at every kEvery-th row, so that the row of any contact
// in that order is counted from a key at most kEvery rows away instead of from the top. One walk of
// the name index reads them; they stand until the contacts change (the directory's counter of
// contact changes, which every computer's writes raise), and are read again when next needed.
class ContactOrderSamples {
public:
    static constexpr qint64 kEvery = 256;

    struct Key {
        qint64 row = -1;
        QString fold;
        qint32 reference = 0;
    };
    struct Around {
        std::optional<Key> below; // the nearest sampled key below the one asked for
        std::optional<Key> above; // and above it, or the key itself (same row both)
    };

    explicit ContactOrderSamples(qint64 every = kEvery) : every_(every > 0 ? every : kEvery) {}

    // The sampled keys around a contact's key, from samples of the directory as it is now: those
    // kept while the contacts are unchanged, else, when read is set, read again (nothing when
    // read is not set or the directory could not be read).
    Around Near(DirectoryStorage& storage, const QString& fold, qint32 reference, bool read);
    qint64 Every() const { return every_; }
    // How many contacts the directory holds now (users too), counted again only when the
    // contacts changed; none when the directory could not be read.
    std::optional<qint64> Total(DirectoryStorage& storage);
    // How many times the samples were read, for the tests.
    int Reads() const { return reads_; }

private:
    struct Sample {
        QByteArray order; // the folded name as the index orders it: its UTF-8 bytes
        QString fold;
        qint32 reference;
    };
    static std::optional<qint64> changes(DirectoryStorage& storage);
    bool read(DirectoryStorage& storage);

    qint64 every_;
    std::optional<qint64> changes_;      // the counter the samples were read at
    std::vector<Sample> samples_;        // sample i is row i * every_
    std::optional<qint64> totalChanges_; // the counter the total was counted at
    qint64 total_ = 0;
    int reads_ = 0;
};
