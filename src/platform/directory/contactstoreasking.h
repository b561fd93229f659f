#pragma once

#include "platform/ui/savequestions.h"

#include <QString>

#include <memory>

class DirectoryContact;
class KVDirectory;
class QWidget;

// What a contact or user save that asked ended with: theirs is the other computer's version
// when the presenter chose to see it, refusal the directory's reason when the store failed.
struct ContactStoreAsked {
    SaveQuestions::AskedStore ended = SaveQuestions::AskedStore::Failed;
    std::shared_ptr<DirectoryContact> theirs;
    QString refusal;
};

// Stores contact under reference (0 adds it) as the contact window and the user editor do,
// asking about another computer's change or removal since it was read (item names it in the
// questions). A removed one saved anew leaves reference 0 until stored, then the new one.
ContactStoreAsked StoreContactAsking(KVDirectory& directory, qint32& reference,
                                     const std::shared_ptr<DirectoryContact>& contact,
                                     const QString& item, QWidget* parent);
