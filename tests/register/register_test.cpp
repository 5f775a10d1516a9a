// The register on a real SQLite file and, when the test run gives one, a real PostgreSQL server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <tuple>
#include <fstream>

#include <unistd.h>

#include <QCoreApplication>

#include "analysis/exposure_calculations.h"
#include "analysis/measurement_value_format.h"
#include "app/preferences_io.h"
#include "qt_platform/qt_database.h"
#include "register/register_address.h"
#include "register/register_day_totals.h"
#include "register/register_figures.h"
#include "register/register_import.h"
#include "register/register_schema.h"
#include "register/register_stored_figures.h"
#include "register/register_tables.h"
#include "support/comma_locale.h"
#include "support/survey_files.h"
#include "reports/clipboard_export.h"
#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "support/scripted_prompts.h"

namespace jx::test {
namespace {

namespace fs = std::filesystem;

enum class Backend { Sqlite, Postgres };

class RegisterTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = fs::temp_directory_path() / ("jx-register-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (GetParam() == Backend::Sqlite) {
            address_.sqlitePath = (folder_ / "register.sqlite").string();
        } else {
            const char* url = std::getenv("JENTRIX_TEST_POSTGRES");
            if (!url || !*url) GTEST_SKIP() << "JENTRIX_TEST_POSTGRES names no server";
            const AddressParse admin = ParseRegisterAddress(url, "");
            ASSERT_TRUE(admin.address) << admin.error;
            // A database of its own per test, so tests may run side by side.
            static int counter = 0;
            dbname_ = "jx_t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
            admin_ = OpenQtDatabase(*admin.address);
            admin_->Execute("CREATE DATABASE " + dbname_, {});
            address_ = *admin.address;
            address_.dbname = dbname_;
        }
        db_ = OpenQtDatabase(address_);
        MemorySettingsStore store;
        LoadPreferences({store, "Hexamon", "/tmp"}, RunningVersionText(), state_.prefs, state_.catalogue,
                        state_.ColumnLists, state_.ExposureLimits);
        rules_ = {state_.ExposureLimits, false};
    }

    void TearDown() override {
        db_.reset();
        if (admin_) admin_->Execute("DROP DATABASE IF EXISTS " + dbname_ + " WITH (FORCE)", {});
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::string File(const std::string& name, const std::vector<SurveyRecord>& records) {
        const std::string path = (folder_ / name).string();
        WriteSurvey(path, records);
        return path;
    }
    ImportSummary Import(const std::vector<std::string>& paths) { return ImportDataFiles(*db_, paths, "tester"); }
    int64_t Count() { return DbInt(db_->Query("SELECT COUNT(*) FROM register_measurements", {}).at(0).at(0)); }
    // The day totals the imports kept, checked against the same made afresh from the rows (the
    // rows of a key may be added up in another order, and its points inputs listed in another).
    void ExpectFreshDayTotals() {
        const std::string order = " ORDER BY day, employee, mtype";
        const auto kept = db_->Query("SELECT day, employee, mtype, records, a8_squares, vdv_fourths, points_default, "
                                     "points_default_vs, unusual, points_inputs FROM register_day_totals" + order,
                                     {});
        const auto fresh = db_->Query(DayTotalsOfRowsSelect(*db_) + order, {});
        ASSERT_EQ(kept.size(), fresh.size());
        auto inputs = [](const DbValue& v) {
            std::vector<PointsInput> read;
            EXPECT_TRUE(ReadPointsInputs(DbText(v), read));
            std::vector<std::tuple<bool, double, double, double>> rows;
            for (const PointsInput& r : read) rows.emplace_back(r.included, r.magnitude, r.magnitudeVs, r.hours);
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const DbRow &a = kept[i], &b = fresh[i];
            SCOPED_TRACE(DbText(b[0]) + " " + DbText(b[1]) + " " + DbText(b[2]));
            for (std::size_t c : {0, 1, 2}) EXPECT_EQ(DbText(a[c]), DbText(b[c]));
            for (std::size_t c : {3, 6, 7, 8}) EXPECT_EQ(DbInt(a[c]), DbInt(b[c])) << "column " << c;
            for (std::size_t c : {4, 5}) EXPECT_DOUBLE_EQ(DbDouble(a[c]), DbDouble(b[c])) << "column " << c;
            EXPECT_EQ(inputs(a[9]), inputs(b[9]));
        }
    }
    // The database's totals, checked against the totals of the records themselves.
    std::vector<WorkerDay> Days(RegisterFilter filter = {}) {
        ExpectFreshDayTotals();
        auto records = LoadFigureRows(*db_, filter);
        const auto byRecords = WorkerDays(records, rules_);
        const auto days = LoadWorkerDays(*db_, filter, rules_);
        EXPECT_EQ(days.size(), byRecords.size());
        for (std::size_t i = 0; i < std::min(days.size(), byRecords.size()); ++i) {
            const WorkerDay &a = days[i], &b = byRecords[i];
            EXPECT_EQ(a.employee + " " + a.day, b.employee + " " + b.day);
            EXPECT_EQ(a.records, b.records);
            EXPECT_EQ(a.unrated, b.unrated);
            EXPECT_EQ(a.havPoints, b.havPoints);
            EXPECT_EQ(a.wbvPoints, b.wbvPoints);
            EXPECT_EQ(a.havA8, b.havA8);
            EXPECT_EQ(a.wbvA8, b.wbvA8);
            EXPECT_EQ(a.vdv, b.vdv);
            EXPECT_EQ(a.level, b.level);
        }
        return days;
    }
    // The database's tools, checked against the tools of the records themselves.
    std::vector<ToolFigures> Tools(RegisterFilter filter = {}) {
        const auto byRecords = ToolTable(LoadFigureRows(*db_, filter), rules_);
        const auto tools = LoadToolFigures(*db_, filter, rules_);
        EXPECT_EQ(tools.size(), byRecords.size());
        for (std::size_t i = 0; i < std::min(tools.size(), byRecords.size()); ++i) {
            const ToolFigures &a = tools[i], &b = byRecords[i];
            EXPECT_EQ(a.tool + " " + std::to_string(a.type), b.tool + " " + std::to_string(b.type));
            EXPECT_EQ(a.records, b.records);
            EXPECT_EQ(a.mean, b.mean);
            EXPECT_EQ(a.maximum, b.maximum);
            EXPECT_EQ(a.standardDeviation, b.standardDeviation);
            EXPECT_EQ(a.pointsPerHour, b.pointsPerHour);
            EXPECT_EQ(a.timeToAction, b.timeToAction);
            EXPECT_EQ(a.timeToLimit, b.timeToLimit);
        }
        return tools;
    }

    fs::path folder_;
    RegisterAddress address_;
    std::string dbname_;
    std::unique_ptr<Database> admin_, db_;
    AppState state_;
    FigureRules rules_;
};

TEST_P(RegisterTest, SchemaIsCreatedMigratedForwardAndANewerOneIsRefused) {
    // An older register keeps its rows when moved forward, and gains the stored figures it lacks.
    const PreparedFile old = PrepareFolders(
        "a.cd5", "", {SurveyFolder({{.x = 3.1, .y = 0.4, .z = 2.2}, {.type = 2, .record = "W", .vdv = 7}}).get()});
    for (int from : {2, 3, 4}) {
        SCOPED_TRACE("from schema " + std::to_string(from));
        for (const char* table : {"register_day_totals", "register_measurements", "register_schema"})
            db_->Execute(std::string("DROP TABLE IF EXISTS ") + table, {});
        ASSERT_TRUE(EnsureRegisterSchema(*db_, from).ok);
        EXPECT_EQ(StoredSchemaVersion(*db_), from);
        for (const StoredMeasurement& row : old.rows) {
            std::vector<DbValue> values;
            AppendStoredValues(row, values);
            values[values.size() - 4] = row.RowHash();
            std::string columns = StoredColumns();
            if (from == 4) {
                columns += ", " + FigureColumns();
                AppendFigureValues(FiguresOf(row), values);
            } else if (from == 3) {
                // The figures schema 3 kept.
                const StoredFigures f = FiguresOf(row);
                columns += ", a8_square, vdv_fourth, points_magnitude, points_magnitude_vs, exposure_h, figure_unusual";
                values.insert(values.end(), {f.a8Square, f.vdvFourth, f.pointsMagnitude, f.pointsMagnitudeVs,
                                             f.exposureHours, f.unusual});
            }
            std::string placeholders = "?";
            for (std::size_t c = 1; c < values.size(); ++c) placeholders += ",?";
            db_->Execute("INSERT INTO register_measurements (" + columns + ") VALUES (" + placeholders + ")", values);
        }
        const SchemaResult moved = EnsureRegisterSchema(*db_);
        EXPECT_TRUE(moved.ok) << moved.message;
        EXPECT_EQ(moved.version, from);
        EXPECT_EQ(StoredSchemaVersion(*db_), kRegisterSchemaVersion);
        EXPECT_EQ(Count(), 2);
        // Doubles come back from the database bit for bit.
        const auto stored = db_->Query("SELECT " + FigureColumns() + " FROM register_measurements ORDER BY mtype", {});
        ASSERT_EQ(stored.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            std::vector<DbValue> expected;
            AppendFigureValues(FiguresOf(old.rows[i]), expected);
            for (std::size_t c = 0; c < expected.size(); ++c) {
                if (std::holds_alternative<double>(expected[c]))
                    EXPECT_EQ(DbDouble(stored[i][c]), std::get<double>(expected[c])) << "row " << i << " column " << c;
                else
                    EXPECT_EQ(DbInt(stored[i][c]), std::get<int64_t>(expected[c])) << "row " << i << " column " << c;
            }
        }
    }
    EXPECT_EQ(Days().size(), 1u);
    const ImportSummary again = Import({File("a.cd5", {{.x = 3.1, .y = 0.4, .z = 2.2}, {.type = 2, .record = "W", .vdv = 7}})});
    EXPECT_EQ(again.added, 0) << ImportSummaryText(again);

    db_->Execute("UPDATE register_schema SET version = ?", {int64_t{kRegisterSchemaVersion + 1}});
    const ImportSummary refused = Import({File("b.cd5", {SurveyRecord{.record = "R2"}})});
    EXPECT_NE(refused.databaseError.find("newer than this program knows"), std::string::npos) << refused.databaseError;
    EXPECT_EQ(Count(), 2);
}

TEST_P(RegisterTest, ImportingAgainNeverDuplicatesAndCountsWhatChanged) {
    const std::vector<SurveyRecord> day = {{.record = "R1", .x = 2.5}, {.record = "R2", .hour = 11}, {.type = 2, .record = "R3"}};
    const std::string a = File("a.cd5", day);
    ImportSummary s = Import({a});
    EXPECT_EQ(ImportSummaryText(s), "3 new, 0 updated, 0 unchanged, 0 files failed");
    s = Import({a, a});
    EXPECT_EQ(ImportSummaryText(s), "0 new, 0 updated, 3 unchanged, 0 files failed");
    // The same file from a desktop session in a decimal-comma language.
    if (const CommaDecimalLocale comma((folder_ / "locales").string()); comma) {
        EXPECT_EQ(ImportSummaryText(Import({a})), "0 new, 0 updated, 3 unchanged, 0 files failed");
    }

    // A later save of the edited file: exposure time, employee and include flag of known records.
    auto edited = day;
    edited[0].expHours = 4;
    edited[1].employee = "Bob";
    edited[2].include = "N";
    edited.push_back({.record = "R4", .hour = 14});
    File("a.cd5", edited);
    s = Import({a});
    EXPECT_EQ(ImportSummaryText(s), "1 new, 3 updated, 0 unchanged, 0 files failed");
    EXPECT_EQ(Count(), 4);
    const auto bob = LoadMeasurements(*db_, {.employee = "Bob", .exactEmployee = true});
    ASSERT_EQ(bob.size(), 1u);
    EXPECT_EQ(bob[0].recordName, "R2");
    EXPECT_EQ(bob[0].importedBy, "tester");
    EXPECT_EQ(bob[0].groupName, "Hand-arm");
}

TEST_P(RegisterTest, AFileThatCannotBeReadIsListedAndTheOthersAreImported) {
    const std::string good = File("good.cd5", {SurveyRecord{}});
    const std::string garbage = (folder_ / "garbage.cd5").string();
    std::ofstream(garbage) << "this is no survey\r\n";
    const std::string missing = (folder_ / "missing.cd8").string();
    const std::string other = (folder_ / "notes.txt").string();
    std::ofstream(other) << "x";
    fs::create_directories(folder_ / "sub" / "deeper");
    const std::string nested = File("sub/deeper/nested.cd5", {SurveyRecord{.record = "N1"}});

    const auto paths = CollectDataFiles({(folder_ / "sub").string(), good, garbage, missing, other});
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], nested);
    const ImportSummary s = Import(paths);
    EXPECT_EQ(ImportSummaryText(s), "2 new, 0 updated, 0 unchanged, 3 files failed");
    ASSERT_EQ(s.failed.size(), 3u);
    EXPECT_EQ(s.failed[0].path, garbage);
    EXPECT_EQ(s.failed[1].reason, "No such file or directory");
    EXPECT_EQ(s.failed[2].reason, "not a .cd5, .cd3 or .cd8 data file");
    EXPECT_FALSE(s.ok());
}

// The day's figures are the Calculator's totals of the same records in one group.
TEST_P(RegisterTest, AWorkerDayTotalsAsTheCalculatorTotalsAGroup) {
    const std::vector<SurveyRecord> records = {
        {.record = "R1", .x = 1.443, .y = 1.443, .z = 1.443, .expHours = 8},
        {.record = "R2", .hour = 10, .x = 3.1, .y = 0.4, .z = 2.2, .expHours = 1, .expMinutes = 35},
        {.record = "R3", .hour = 12, .x = 9, .y = 9, .z = 9, .expHours = 3, .include = "N"},
        {.record = "R4", .hour = 13, .x = 0.7, .y = 2.9, .z = 1.1, .expHours = 0, .expMinutes = 50},
    };
    Import({File("day.cd5", records)});
    Import({File("other.cd5", {{.employee = "Cy", .record = "C1"}, {.record = "D1", .day = 3}})});

    auto folder = SurveyFolder(records);
    Folder& f = state_.workspace.AddFolder(std::move(folder));
    state_.workspace.SelectFolder(state_.workspace.PositionOf(&f));
    state_.workspace.ShowGroup(&f.Groups(1));
    ScriptedPrompts prompts;
    const MeasurementTable calculator = MeasurementViewTable(state_, prompts, 0);
    ASSERT_TRUE(calculator.totals);
    auto total = [&](const std::string& heading) {
        for (std::size_t c = 0; c < calculator.headings.size(); ++c)
            if (calculator.headings[c] == heading) return (*calculator.totals)[c];
        ADD_FAILURE() << "no column " << heading;
        return std::string();
    };

    const auto days = Days({.from = "2026-03-02", .to = "2026-03-02", .employee = "ann"});
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].records, 4);
    const NumberFormat format;
    EXPECT_EQ(std::to_string(*days[0].havPoints), total("Exposure Points"));
    EXPECT_EQ(TwoDecimalText(format, *days[0].havA8), total("Ai(8)"));
    EXPECT_EQ(*days[0].havPoints, 100 + 47 + 17);  // each included record's points, each rounded up
    EXPECT_FALSE(days[0].wbvA8);
    EXPECT_EQ(days[0].level, ExposureLevel::Action);

    // A stricter action value as the query runs changes the figures, not the register.
    rules_.limits[0].Action = 1.25;
    EXPECT_EQ(*Days({.from = "2026-03-02", .to = "2026-03-02", .employee = "Ann"})[0].havPoints, 400 + 186 + 68);
    // The same from a session in a decimal-comma language, where the database is given the value.
    if (const CommaDecimalLocale comma((folder_ / "locales").string()); comma) {
        EXPECT_EQ(*Days({.from = "2026-03-02", .to = "2026-03-02", .employee = "Ann"})[0].havPoints, 400 + 186 + 68);
    }
}

// The database's totals of a day equal the records' own (Days() compares them) with either
// "WBV_ExpPoints", with whole-body doses, and where the database cannot be trusted with a day: a
// figure that fails, a value beyond the sure range, points out of range under a tiny action value.
TEST_P(RegisterTest, TheDatabaseTotalsEqualTheRecordsTotalsAlsoWhereItHandsADayBack) {
    Import({File("mixed.cd5", {
                                  {.record = "H1", .x = 2.7, .y = 1.9, .z = 0.3, .expHours = 3, .expMinutes = 17},
                                  {.record = "H2", .hour = 11, .x = 0.01, .y = 0.02, .z = 0.005},
                                  {.type = 2, .record = "W1", .x = 0.3, .y = 0.9, .z = 0.7, .expHours = 7, .vdv = 9.5},
                                  {.type = 2, .record = "W2", .hour = 12, .x = 0.6, .y = 0.2, .z = 0.5, .include = "N", .vdv = 4},
                                  {.employee = "Bo", .record = "B1", .day = 3, .x = 2e31, .y = 0, .z = 0},
                                  {.employee = "Cy", .record = "C1", .day = 4, .x = 0.4, .y = 0.3, .z = 0, .expHours = 4},
                                  {.employee = "Cy", .record = "C2", .day = 4, .hour = 10, .x = 400, .include = "N"},
                                  {.employee = "Di", .record = "D1", .day = 5, .x = 0.4, .y = 0.3, .z = 0, .expHours = 4},
                                  {.employee = "Di", .record = "D2", .day = 5, .hour = 10, .x = 0.4, .y = 0.3, .z = 0, .expHours = 4},
                                  {.employee = "Ed", .record = "E1", .day = 6, .x = 0.4, .y = 0.3, .z = 0, .expHours = 4},
                                  // Out of the range of points at the default action values: one
                                  // record, and two whose total is.
                                  {.employee = "Fa", .record = "F1", .day = 7, .x = 1e5, .y = 0, .z = 0, .expHours = 4},
                                  {.employee = "Gu", .record = "G1", .day = 8, .x = 13700, .y = 0, .z = 0, .expHours = 4},
                                  {.employee = "Gu", .record = "G2", .day = 8, .hour = 10, .x = 13700, .y = 0, .z = 0, .expHours = 4},
                              })});
    // A new user's action values, whose points each row keeps, and others, rated as the query runs.
    EXPECT_EQ(rules_.limits, DefaultExposureLimits());
    for (const double havAction : {2.5, 1.25})
        for (const double wbvAction : {0.5, 0.3})
            for (bool vectorSum : {false, true}) {
                SCOPED_TRACE(std::to_string(havAction) + " " + std::to_string(wbvAction) + " " + std::to_string(vectorSum));
                rules_.limits[0].Action = havAction;
                rules_.limits[1].Action = wbvAction;
                rules_.wbvVectorSum = vectorSum;
                const auto days = Days();
                ASSERT_EQ(days.size(), 7u);
                EXPECT_EQ(days[0].employee, "Ann");
                ASSERT_TRUE(days[0].vdv);
                EXPECT_TRUE(days[0].havPoints && days[0].wbvPoints);
                EXPECT_EQ(days[1].employee, "Bo");
                EXPECT_EQ(days[1].unrated, 1);  // its A(8) is no number the program can make
                EXPECT_EQ(days[5].unrated, 1);
                EXPECT_EQ(days[6].unrated, havAction == 2.5 ? 1 : 2);  // at 1.25 each record is out of range
                Tools();
            }
    rules_.limits = DefaultExposureLimits();
    // Points at the edge of their range: Cy's excluded record is unrated, Di's second record takes
    // the day's total beyond it, Ed's one record is just within it.
    rules_.limits[0].Action = 0.0001;
    const auto tight = Days({.employee = "Cy"});
    ASSERT_EQ(tight.size(), 1u);
    EXPECT_EQ(tight[0].unrated, 1);
    const auto di = Days({.employee = "Di"});
    ASSERT_EQ(di.size(), 1u);
    EXPECT_EQ(di[0].unrated, 1);
    const auto ed = Days({.employee = "Ed"});
    ASSERT_EQ(ed.size(), 1u);
    EXPECT_EQ(ed[0].unrated, 0);
    EXPECT_GT(*ed[0].havPoints, 1'000'000'000);
    // An action value beyond the sure range: every day is totalled from its records.
    rules_.limits[0].Action = 1e-40;
    EXPECT_EQ(Days().size(), 7u);
}

// A range of days is read from the day totals in their key order, one employee's through their
// index, at the default action values (the stored points) and at others (what the points are made
// of); with a tool named, the rows are totalled in the order of their day index.
TEST_P(RegisterTest, WorkerDaysAreReadFromTheDayTotalsInKeyOrder) {
    if (GetParam() != Backend::Sqlite) GTEST_SKIP() << "the plan is SQLite's";
    Import({File("a.cd5", {{.record = "H1"}, {.type = 2, .record = "W1", .vdv = 5}})});
    struct Case {
        RegisterFilter filter;
        const char* uses;
    };
    const Case cases[] = {
        {{.from = "2026-01-01", .to = "2026-12-31"}, "SEARCH register_day_totals USING PRIMARY KEY (day>? AND day<?)"},
        {{.from = "2026-01-01", .to = "2026-12-31", .employee = "Ann", .exactEmployee = true},
         "SEARCH register_day_totals USING INDEX register_day_totals_by_employee (employee=? AND day>? AND day<?)"},
        {{.from = "2026-01-01", .to = "2026-12-31", .tool = "Drill"},
         "SEARCH register_measurements USING COVERING INDEX register_day_figures (day>? AND day<?)"},
    };
    for (const Case& c : cases)
        for (const double havAction : {2.5, 1.25})
            for (bool vectorSum : {false, true}) {
                rules_.limits[0].Action = havAction;
                rules_.wbvVectorSum = vectorSum;
                const auto statement = WorkerDaysStatement(*db_, c.filter, rules_);
                ASSERT_TRUE(statement);
                EXPECT_EQ(statement->pointsInputs, c.filter.tool.empty() && havAction != 2.5);
                std::string plan;
                for (const DbRow& r : db_->Query("EXPLAIN QUERY PLAN " + statement->sql, statement->values))
                    plan += DbText(r.back()) + "\n";
                EXPECT_NE(plan.find(c.uses), std::string::npos) << plan;
                EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
                EXPECT_EQ(LoadWorkerDays(*db_, c.filter, rules_).size(), 1u);
            }
    // The tools of a range read their magnitudes from that index too.
    for (bool vectorSum : {false, true}) {
        rules_.wbvVectorSum = vectorSum;
        const DbStatement tools = ToolFiguresStatement({.from = "2026-01-01", .to = "2026-12-31"}, rules_);
        std::string plan;
        for (const DbRow& r : db_->Query("EXPLAIN QUERY PLAN " + tools.sql, tools.values)) plan += DbText(r.back()) + "\n";
        EXPECT_NE(plan.find("SEARCH register_measurements USING COVERING INDEX register_day_figures (day>? AND day<?)"),
                  std::string::npos)
            << plan;
    }
    // An import finds the rows of the days it makes afresh through the index of days, and the
    // totals of the days it may have emptied by their key.
    const DayTotalsStatements made = DayTotalsStatementsFor(*db_, 2);
    const std::vector<DbValue> keys = {"2026-03-02", "Ann", int64_t{1}, "2026-03-02", "Ann", int64_t{2}};
    for (const auto& [sql, uses] :
         {std::pair{made.recompute, "SEARCH register_measurements USING COVERING INDEX register_day_figures (day=? AND "
                                    "employee=? AND mtype=?)"},
          std::pair{made.removeEmptied, "SEARCH register_day_totals USING "}}) {
        std::string plan;
        for (const DbRow& r : db_->Query("EXPLAIN QUERY PLAN " + sql, keys)) plan += DbText(r.back()) + "\n";
        EXPECT_NE(plan.find(uses), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN register_"), std::string::npos) << plan;
    }
}

// Each import keeps the day totals of what it adds and changes (Days() checks them against the
// rows): a record moved to another employee leaves its day, an excluded one stays with its points
// inputs, an unusual one hands its day back, and a key whose last row leaves has no totals.
TEST_P(RegisterTest, TheDayTotalsFollowEveryImport) {
    const std::vector<SurveyRecord> day = {
        {.record = "H1", .x = 2.7, .y = 1.9, .z = 0.3, .expHours = 3, .expMinutes = 17},
        {.record = "H2", .hour = 11, .x = 3.1, .y = 0.4, .z = 2.2, .expHours = 1},
        {.type = 2, .record = "W1", .x = 0.3, .y = 0.9, .z = 0.7, .expHours = 7, .vdv = 9.5},
        {.type = 2, .record = "W2", .hour = 12, .x = 0.6, .y = 0.2, .z = 0.5, .expHours = 2, .vdv = 4},
        {.employee = "Bo", .record = "B1", .day = 3, .x = 1.5},
    };
    const std::string path = File("a.cd5", day);
    auto check = [&](std::size_t days) {
        for (const double havAction : {2.5, 1.25})
            for (const double wbvAction : {0.5, 0.3})
                for (bool vectorSum : {false, true}) {
                    SCOPED_TRACE(std::to_string(havAction) + " " + std::to_string(wbvAction) + " " +
                                 std::to_string(vectorSum));
                    rules_.limits[0].Action = havAction;
                    rules_.limits[1].Action = wbvAction;
                    rules_.wbvVectorSum = vectorSum;
                    EXPECT_EQ(Days().size(), days);
                    EXPECT_EQ(Days({.employee = "Ann", .exactEmployee = true}).size(), 1u);
                }
    };
    Import({path});
    check(2);
    auto totals = [&] { return db_->Query("SELECT employee, mtype, records FROM register_day_totals ORDER BY day, employee, mtype", {}); };
    EXPECT_EQ(totals().size(), 3u);

    auto edited = day;
    edited[1].employee = "Cy";  // moved off Ann's day
    edited[3].include = "N";
    edited[4].employee = "Di";  // Bo's only record: his day goes
    File("a.cd5", edited);
    EXPECT_EQ(ImportSummaryText(Import({path})), "0 new, 3 updated, 2 unchanged, 0 files failed");
    check(3);
    const auto moved = totals();
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(DbText(moved[0][0]) + " " + DbText(moved[0][2]), "Ann 1");
    EXPECT_EQ(DbText(moved[2][0]), "Cy");
    EXPECT_EQ(DbText(moved[3][0]), "Di");
    const auto wbv = db_->Query("SELECT points_inputs FROM register_day_totals WHERE mtype = 2", {});
    ASSERT_EQ(wbv.size(), 1u);
    std::vector<PointsInput> wbvInputs;
    ASSERT_TRUE(ReadPointsInputs(DbText(wbv[0][0]), wbvInputs));
    EXPECT_EQ(wbvInputs.size(), 2u);  // the excluded record's too

    // A record no figure can be made of, added to Ann's day.
    edited.push_back({.record = "H3", .hour = 14, .x = 2e31, .y = 0, .z = 0});
    File("a.cd5", edited);
    EXPECT_EQ(Import({path}).added, 1);
    check(3);
    EXPECT_EQ(Days({.employee = "Ann", .exactEmployee = true})[0].unrated, 1);
}

// Bytes come back from a BLOB or BYTEA as they are, and the two databases make a day's points
// inputs alike, byte for byte.
TEST_P(RegisterTest, BytesAndPointsInputsComeBackExactly) {
    const bool sqlite = GetParam() == Backend::Sqlite;
    const auto raw = db_->Query(sqlite ? "SELECT X'00ff8041'" : "SELECT '\\x00ff8041'::bytea", {});
    EXPECT_EQ(DbText(raw.at(0).at(0)), std::string("\x00\xff\x80\x41", 4));

    Import({File("a.cd5", {{.record = "H1", .x = 2.5, .y = 0, .z = 0, .expHours = 4},
                           {.record = "H2", .hour = 10, .x = 0.1, .y = 0, .z = 0, .expHours = 1, .include = "N"},
                           {.type = 2, .record = "W1", .x = 0.3, .y = 0.4, .z = 0, .expHours = 2}})});
    const auto rows = db_->Query("SELECT points_inputs FROM register_day_totals ORDER BY mtype", {});
    ASSERT_EQ(rows.size(), 2u);
    std::string bytes = DbText(rows[0][0]);
    ASSERT_EQ(bytes.size(), 2 * 17u);
    if (bytes[0] == 0) std::rotate(bytes.begin(), bytes.begin() + 17, bytes.end());
    // Included, 2.5, 4 h; then excluded, 0.1, 1 h; a hand-arm record's magnitudes are one.
    EXPECT_EQ(bytes, std::string("\x01" "\x40\x04\0\0\0\0\0\0" "\x40\x10\0\0\0\0\0\0"
                                 "\0" "\x3f\xb9\x99\x99\x99\x99\x99\x9a" "\x3f\xf0\0\0\0\0\0\0",
                                 2 * 17));
    // A linear whole-body record: dominant axis 0.4, vector sum 0.5, 2 h.
    EXPECT_EQ(DbText(rows[1][0]), std::string("\x03" "\x3f\xd9\x99\x99\x99\x99\x99\x9a" "\x3f\xe0\0\0\0\0\0\0"
                                              "\x40\0\0\0\0\0\0\0",
                                              25));
    std::vector<PointsInput> inputs;
    ASSERT_TRUE(ReadPointsInputs(bytes + DbText(rows[1][0]), inputs));
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_TRUE(inputs[0].included);
    EXPECT_EQ(inputs[1].magnitudeVs, 0.1);
    EXPECT_EQ(inputs[1].hours, 1.0);
    EXPECT_EQ(inputs[2].magnitude, 0.4);
    EXPECT_EQ(inputs[2].magnitudeVs, 0.5);
    EXPECT_FALSE(ReadPointsInputs(bytes.substr(1), inputs));
}

TEST_P(RegisterTest, ToolFiguresAndExceedances) {
    std::vector<SurveyRecord> records;
    const double magnitudes[] = {2, 4, 4, 8};  // vector sums
    for (int i = 0; i < 4; ++i)
        records.push_back({.employee = i < 2 ? "Ann" : "Bob", .record = "T" + std::to_string(i), .day = 2 + i,
                           .x = magnitudes[i], .y = 0, .z = 0, .expHours = 4});
    records.push_back({.tool = "Grinder", .record = "G1", .x = 2, .y = 0, .z = 0, .include = "N"});
    records.push_back({.type = 2, .employee = "Bob", .tool = "Seat", .record = "W1", .day = 5, .x = 0.3, .y = 0.9,
                       .z = 0.2, .expHours = 8, .vdv = 5});
    Import({File("tools.cd5", records)});

    rules_.wbvVectorSum = true;
    Tools();  // the seat's vector sum
    rules_.wbvVectorSum = false;
    const auto tools = Tools();
    ASSERT_EQ(tools.size(), 2u);  // the excluded grinder record is no figure
    EXPECT_EQ(tools[0].tool, "Drill");
    EXPECT_EQ(tools[0].records, 4);
    EXPECT_DOUBLE_EQ(tools[0].mean, 4.5);
    EXPECT_DOUBLE_EQ(tools[0].maximum, 8);
    EXPECT_NEAR(*tools[0].standardDeviation, std::sqrt(19.0 / 3), 1e-12);
    EXPECT_EQ(*tools[0].pointsPerHour, 41);  // (4.5/2.5)² · 1/8 · 100 = 40.5
    EXPECT_EQ(tools[0].timeToAction, "02:28");  // 8 · (2.5/4.5)² = 2.469 h
    EXPECT_EQ(tools[0].timeToLimit, "09:53");   // 8 · (5/4.5)² = 9.877 h
    EXPECT_EQ(tools[1].tool, "Seat");
    EXPECT_FALSE(tools[1].standardDeviation);
    EXPECT_DOUBLE_EQ(tools[1].mean, 0.9);  // whole-body: the dominant axis by default

    const auto exceed = Exceedances(Days());
    ASSERT_EQ(exceed.size(), 2u);
    // For 4 h: 2 m/s² is below the action value (A(8) 1.41), 4 m/s² over it (2.83), 8 m/s² over the
    // limit (5.66). Ann has the 2 and a 4, Bob a 4 and the 8, with the seat's 0.9 m/s² that day.
    EXPECT_EQ(exceed[0].employee, "Ann");
    EXPECT_EQ(exceed[0].actionDays, 1);
    EXPECT_EQ(exceed[0].limitDays, 0);
    EXPECT_EQ(exceed[1].employee, "Bob");
    EXPECT_EQ(exceed[1].actionDays, 2);
    EXPECT_EQ(exceed[1].limitDays, 1);
    EXPECT_EQ(exceed[1].lastDay, "2026-03-05");
}

TEST_P(RegisterTest, NamesFromFilesAndFiltersAreDataNeverStatements) {
    const std::string hostile = "Robert'); DROP TABLE register_measurements;--";
    Import({File("h.cd5", {{.employee = hostile, .tool = "50%_off"}, {.employee = "", .tool = "5000", .record = "R2"}})});
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(LoadMeasurements(*db_, {.employee = hostile, .exactEmployee = true}).size(), 1u);
    // % and _ in a filter are the characters themselves.
    EXPECT_EQ(LoadMeasurements(*db_, {.tool = "0%_"}).size(), 1u);
    EXPECT_EQ(LoadMeasurements(*db_, {.tool = "0_"}).size(), 0u);
    const auto days = Days();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].employee, kNoEmployee);
}

TEST(RegisterAddressTest, AddressesAreReadAndPasswordsRefused) {
    struct Case {
        const char* text;
        const char* described;  // "" when refused
        const char* error;
    };
    const Case cases[] = {
        {"", "/data/register.sqlite", ""},
        {"/srv/reg.sqlite", "/srv/reg.sqlite", ""},
        {"postgresql://ann@db.example:6543/vib?sslmode=verify-full", "postgresql://ann@db.example:6543/vib?sslmode=verify-full", ""},
        {"postgres://db.example/vib", "postgresql://db.example:5432/vib", ""},
        {"postgresql://ann:secret@db.example/vib", "", "must not hold a password"},
        {"postgresql://db.example/vib?password=secret", "", "must not hold a password"},
        {"postgresql://db.example:99999/vib", "", "invalid port"},
        {"postgresql://db.example/vib?sslmode=sometimes", "", "unknown sslmode"},
        {"postgresql://db.example/vib?host=evil", "", "unknown option"},
    };
    for (const Case& c : cases) {
        const AddressParse p = ParseRegisterAddress(c.text, "/data/register.sqlite");
        if (*c.described) {
            ASSERT_TRUE(p.address) << c.text << ": " << p.error;
            EXPECT_EQ(DescribeAddress(*p.address), c.described);
        } else {
            EXPECT_FALSE(p.address) << c.text;
            EXPECT_NE(p.error.find(c.error), std::string::npos) << c.text << ": " << p.error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RegisterTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& p) { return p.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace jx::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
