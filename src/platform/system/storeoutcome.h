#pragma once

// How a store of a whole record (a contact or user, a message, a prize or winner) ended:
// written; not written because its row was changed (its change counter is no longer the one the
// record was read with) or removed since the record was read; or failed.
enum class StoreOutcome { Stored, ChangedElsewhere, Gone, Failed };
