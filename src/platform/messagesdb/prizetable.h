#pragma once

#include "platform/system/storeoutcome.h"

#include <QString>

#include <memory>
#include <vector>

class MessagesStorage;
class OrlixPrize;
class OrlixPrizeWinner;
enum class PrizeWinnerRefusal;

// The statements on prizes and their winners. Changes need the caller's transaction.
class PrizeTable {
public:
    static bool ReadPrize(MessagesStorage& storage, qint32 reference, OrlixPrize& prize,
                          bool& found);
    // A stored prize is written only while its row still has the prize's change counter,
    // which the write raises in both; storedChangeCount receives the row's when it differs.
    static StoreOutcome StorePrize(MessagesStorage& storage, OrlixPrize& prize,
                                   qint64* storedChangeCount);
    static bool DeletePrize(MessagesStorage& storage, qint32 reference, bool& found);
    static bool ReadWinners(MessagesStorage& storage, qint32 prize,
                            std::vector<std::shared_ptr<OrlixPrizeWinner>>& out);
    static std::shared_ptr<OrlixPrizeWinner> ReadWinner(MessagesStorage& storage, qint32 reference);
    // Refuses (false, with why and its reason) a new winner beyond the number supplied, and a
    // stored one whose row was changed or deleted since it was read (as StorePrize).
    static bool StoreWinner(MessagesStorage& storage, OrlixPrizeWinner& winner, QString& why,
                            PrizeWinnerRefusal& refusal, qint64* storedChangeCount);
    static bool DeleteWinner(MessagesStorage& storage, qint32 reference, bool& found);
    static qint32 CountWon(MessagesStorage& storage, qint32 contact);
};
