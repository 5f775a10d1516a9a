// The routine libJentrixDatabase.so exports: the register's database opened for the program, which
// loads the module by database_module.cpp when it first opens the register. It throws DatabaseError
// as OpenQtDatabase does; so do the database's own routines, called across the module.
#include "qt_platform/qt_database.h"

extern "C" {

__attribute__((visibility("default"))) jx::Database* jx_open_database(const jx::RegisterAddress* address) {
    return jx::OpenQtDatabase(*address).release();
}

}
