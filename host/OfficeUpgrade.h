#pragma once
// Brings the database of an office that an earlier setup made up to the schema of this
// host, in one transaction, when `quovel run` opens it: the version column of the
// calculation rows, the table of booked hand-overs and the key that stores a block once.

#include <string>
#include <vector>

#include "platform/db/DbSession.h"

namespace qv {

// False with the reason in `error` when the upgrade failed (nothing changed then). A
// calculation row that repeats the order, calculation, type and serial of a row with a
// smaller id keeps the key from being made, and one without a value in any of these is
// no block a load can use: such rows are moved into the table QVRechnungsansatzDoppelt,
// never dropped, and each one is named in `report`, as is every other change made.
bool UpgradeOffice(DbSession& db, std::vector<std::string>& report, std::string& error);

}  // namespace qv
