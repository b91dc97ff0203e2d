#pragma once
// The office's database as the host opens it: on the server that "quovel.udl" in the
// data folder names, else the embedded "office.db" there.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DbSession.h"

namespace qv {

// Null with the reasons in `errors` when it cannot be opened.
std::unique_ptr<DbSession> OpenOfficeDatabase(const std::string& dataFolder, std::vector<DbError>& errors);

}  // namespace qv
