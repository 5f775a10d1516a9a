#pragma once
// Where the register lives: a SQLite file (the default, in the user's data folder) or a PostgreSQL
// server named by a postgresql:// address. A password never appears here: the server's own client
// reads it from ~/.pgpass or PGPASSWORD.
#include <optional>
#include <string>

#include "platform/database.h"

namespace jx {

struct AddressParse {
    std::optional<RegisterAddress> address;
    std::string error;  // when there is no address
};

// `text` empty: the SQLite file at `defaultSqlitePath`. A postgresql:// or postgres:// address:
// postgresql://user@host:port/dbname?sslmode=MODE. Anything else is taken as a SQLite file name.
AddressParse ParseRegisterAddress(const std::string& text, const std::string& defaultSqlitePath);

// $XDG_DATA_HOME/<product>/register.sqlite, or ~/.local/share/<product>/register.sqlite.
std::string DefaultRegisterPath(const std::string& product);


}  // namespace jx
