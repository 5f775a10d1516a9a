// Times the register's queries on an imported register: a year of worker days for all employees
// and one employee's year (totalled, as jentrix-cli does) at the default action values, and the
// year at others. Prints the best, the median and the worst of 7 runs beside the goal.
// Usage: register_query_timing ADDRESS FROM TO EMPLOYEE
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/preferences_io.h"
#include "qt_platform/qt_database.h"
#include "register/register_figures.h"
#include "platform/settings_store.h"
#include "register/register_address.h"
#include "state/app_state.h"

namespace {

// Every preference at its default: the limits a new user has.
class Defaults : public jx::SettingsStore {
public:
    std::string GetSetting(const std::string&, const std::string&, const std::string&, const std::string& def) override {
        return def;
    }
    void SaveSetting(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: register_query_timing ADDRESS FROM TO EMPLOYEE\n");
        return 2;
    }
    const auto address = jx::ParseRegisterAddress(argv[1], "");
    if (!address.address) return std::fprintf(stderr, "%s\n", address.error.c_str()), 2;
    auto db = jx::OpenQtDatabase(*address.address);
    jx::AppState state;
    Defaults store;
    jx::LoadPreferences({store, "bench", "/tmp"}, jx::RunningVersionText(), state.prefs, state.catalogue,
                        state.ColumnLists, state.ExposureLimits);
    const jx::FigureRules rules{state.ExposureLimits, false};
    auto time = [&](const char* what, double goal, const jx::RegisterFilter& filter, const jx::FigureRules& figureRules) {
        std::vector<double> ms;
        std::size_t days = 0, records = 0;
        for (int i = 0; i < 7; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const auto found = jx::LoadWorkerDays(*db, filter, figureRules);
            days = found.size();
            records = 0;
            for (const auto& d : found) records += static_cast<std::size_t>(d.records);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%s: %zu measurements, %zu worker days: best %.1f ms, median %.1f ms, worst %.1f ms (goal < %.0f ms)\n",
                    what, records, days, ms.front(), ms[ms.size() / 2], ms.back(), goal);
    };
    time("a year of worker days, all employees", 300, {argv[2], argv[3], "", "", false}, rules);
    time("one employee's year", 50, {argv[2], argv[3], argv[4], "", true}, rules);
    // Action values of the user's own: each record's points are made from its inputs as the query runs.
    jx::FigureRules own = rules;
    own.limits[0].Action = 2, own.limits[1].Action = 0.4;
    time("the same year at action values of one's own", 300, {argv[2], argv[3], "", "", false}, own);
    return 0;
}
