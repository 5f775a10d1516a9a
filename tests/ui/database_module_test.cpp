// The register's database as the windowed program reaches it: through the database module loaded
// from its library folder, the database's errors caught by the program's own code.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "qt_platform/database_module.h"

namespace jx {

class DatabaseModuleTest : public QObject {
    Q_OBJECT

private slots:
    void theModuleBesideTheProgramOpensTheRegister() {
        QTemporaryDir dir;
        RegisterAddress address;
        address.sqlitePath = QDir(dir.path()).filePath("sub/register.sqlite").toStdString();
        const std::unique_ptr<Database> db = OpenRegisterDatabase(address);
        QCOMPARE(db->Kind(), DbKind::Sqlite);
        db->Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, text TEXT)", {});
        db->Execute("INSERT INTO t (text) VALUES (?)", {std::string("a'b")});
        const auto rows = db->Query("SELECT id, text FROM t", {});
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(DbText(rows[0][1]), std::string("a'b"));
        // Thrown in the module, caught here as the register's routines catch it.
        try {
            db->Query("SELECT id FROM nowhere", {});
            QFAIL("a query of a missing table succeeded");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.failure(), DbFailure::Other);
            QVERIFY2(std::string(e.what()).find("nowhere") != std::string::npos, e.what());
        }
        // So is a register that cannot be opened at all.
        RegisterAddress unwritable;
        unwritable.sqlitePath = "/proc/jx-no-such/register.sqlite";
        QVERIFY_THROWS_EXCEPTION(DatabaseError, OpenRegisterDatabase(unwritable));
    }

    void aModuleThatCannotBeLoadedIsNamedWithTheReason() {
        QTemporaryDir dir;
        const std::string notLibrary = QDir(dir.path()).filePath("libJentrixDatabase.so").toStdString();
        std::ofstream(notLibrary) << "not a library\n";
        for (const std::string& path : {std::string("/nonexistent/libJentrixDatabase.so"), notLibrary}) {
            std::string error;
            QVERIFY(!LoadDatabaseModuleFrom(path, &error));
            QVERIFY2(error.starts_with("The database module could not be loaded: "), error.c_str());
            QVERIFY2(error.find("libJentrixDatabase.so") != std::string::npos, error.c_str());
        }
    }
};

}  // namespace jx

QTEST_MAIN(jx::DatabaseModuleTest)
#include "database_module_test.moc"
