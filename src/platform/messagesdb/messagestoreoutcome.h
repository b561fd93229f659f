#pragma once

// How a store of a whole message ended: written, or not because its row was changed (the
// row's change counter is no longer the one the message was read with) or removed since the
// message was read, or failed.
enum class MessageStoreOutcome { Stored, ChangedElsewhere, Gone, Failed };
