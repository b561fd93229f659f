#include "platform/directory/contactstoreasking.h"

#include "platform/directory/kvdirectory.h"

ContactStoreAsked StoreContactAsking(KVDirectory& directory, qint32& reference,
                                     const std::shared_ptr<DirectoryContact>& contact,
                                     const QString& item, QWidget* parent) {
    ContactStoreAsked asked;
    qint64 current = 0;
    asked.ended = SaveQuestions::StoreAsking(
        item, QStringLiteral("Contact"), parent,
        [&] {
            asked.refusal.clear();
            return directory.StoreContact(reference, contact, &asked.refusal, &current);
        },
        // This version replaces the one read now; a change made after it asks again.
        [&] { contact->SetChangeCount(current); },
        // Stored anew, under the same rights as any new contact.
        [&] { reference = 0; });
    if (asked.ended == SaveQuestions::AskedStore::ShowTheirs) {
        asked.theirs = directory.GetContact(reference, true, true);
    }
    return asked;
}
