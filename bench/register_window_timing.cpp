// The register window on an imported register: how long a range takes to show (its worker days,
// then everything), and the longest time the window's thread stood still meanwhile (a 5 ms timer that cannot tick while it is busy).
// Then the read's steps one by one, as the window makes them. Medians of RUNS runs (default 3)
// with the best and the worst. Goal: the window never stands still longer than 100 ms.
// Usage: QT_QPA_PLATFORM=offscreen register_window_timing ADDRESS FROM TO [RUNS]
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/edition_profile.h"
#include "app/preferences_io.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "qt_platform/qt_database.h"
#include "register/register_address.h"
#include "register/register_figures.h"
#include "register/register_schema.h"
#include "register/register_tables.h"
#include "state/app_state.h"
#include "ui/register_table_view.h"
#include "ui/register_window.h"
#include "qt_platform/charts_module.h"

namespace {

using namespace jx;

// Hands back the default it is asked with and drops what is saved, so the timings do not depend on
// the settings of whoever runs them.
class Defaults : public SettingsStore {
public:
    std::string GetSetting(const std::string&, const std::string&, const std::string&, const std::string& def) override {
        return def;
    }
    void SaveSetting(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

// Reports a message on stderr and lets the run go on, unlike a real box, which would wait for a
// click and be counted as a stand-still.
class NoPrompts : public Prompts {
public:
    int MsgBox(const std::string& prompt, int, const std::string&) override {
        std::fprintf(stderr, "message: %s\n", prompt.c_str());
        return 0;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}
};

struct Spread {
    double best, median, worst;
};

// Takes its own copy, so sorting leaves the caller's list in run order. The list must not be
// empty. With an even count the median is the upper of the middle two: of 4 runs, the third
// fastest.
Spread Of(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

// Milliseconds since a point on the steady clock, which a change of the system time does not
// disturb.
double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void Print(const char* what, const Spread& s, const char* goal = "") {
    std::printf("  %-44s median %8.1f ms (best %.1f, worst %.1f)%s\n", what, s.median, s.best, s.worst, goal);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The charts code linked in: the program would load it as a module once.
    jx::UseChartsModule(&jx::LinkedChartsModule());
    if (argc < 4) {
        std::fprintf(stderr, "usage: register_window_timing ADDRESS FROM TO [RUNS]\n");
        return 2;
    }
    // Text that is not a number reads as 0 and is raised to 1, so every list of times has at least
    // one entry, as Of needs.
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    // The window takes these as dates, while the filter further down takes the argument text
    // itself, so both halves cover the same range only if the arguments are in this form.
    const QDate from = QDate::fromString(argv[2], "yyyy-MM-dd"), to = QDate::fromString(argv[3], "yyyy-MM-dd");
    AppState state;
    Defaults store;
    // Fills the exposure limits that both the window and the single steps below work with, so it
    // has to come before either.
    LoadPreferences({store, "bench", "/tmp"}, RunningVersionText(), state.prefs, state.catalogue, state.ColumnLists,
                    state.ExposureLimits);
    state.edition = MakeEditionContext("Jentrix");
    state.prefs.RegisterDatabase = argv[1];
    NoPrompts prompts;

    std::printf("register window, %s to %s on %s:\n", argv[2], argv[3], argv[1]);
    {
        // The block ends the window's life before the single steps are timed, so it cannot compete
        // with them.
        RegisterWindow window(state, prompts, {});
        window.resize(1000, 640);
        window.show();
        // The status text is the only sign used here that a read is under way. If the window
        // worded it differently, the waiting loops would end at once and the times would mean
        // nothing.
        auto reading = [&] { return window.status->text().startsWith("Reading"); };
        while (reading()) app.processEvents(QEventLoop::WaitForMoreEvents);
        // Set only once any read begun by opening the window is over, so that read does not run
        // into the measured ones.
        window.fromDate->setDate(from);
        window.toDate->setDate(to);
        std::vector<double> shown, daysShown, stalls;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer sinceTick;
            double longest = 0;
            QTimer ticks;
            ticks.setInterval(5);
            QObject::connect(&ticks, &QTimer::timeout, [&] {
                // The gap between two ticks is how long the thread was kept from its events. A
                // free thread still shows about 5 ms, the timer's interval; one blocked for 80 ms
                // shows at least 80.
                longest = std::max(longest, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
                sinceTick.restart();
            });
            ticks.start();
            // Handles what is already waiting before the clocks start, so it is not charged to the
            // refresh.
            app.processEvents();
            const auto start = std::chrono::steady_clock::now();
            // Started just before Refresh, so work that Refresh does before returning counts as a
            // stand-still too.
            sinceTick.start();
            window.Refresh();
            // -1 means the worker days have not been seen yet.
            double days = -1;
            while (reading()) {
                app.processEvents(QEventLoop::WaitForMoreEvents);
                // The status naming the tools is taken as the sign that the worker days are in
                // place; only the first sighting is kept.
                if (days < 0 && window.status->text().contains("the tools")) days = Ms(start);
            }
            // The last stretch: from the last tick to the filled tables.
            longest = std::max(longest, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            shown.push_back(Ms(start));
            // If that status was never seen between two rounds of events, the whole time stands
            // in: with everything shown after 180 ms, the days count as 180 ms too.
            daysShown.push_back(days < 0 ? shown.back() : days);
            stalls.push_back(longest);
            ticks.stop();
        }
        std::printf("  %s; %d worker days\n", window.status->text().toUtf8().constData(), window.daysTable->model()->rowCount());
        Print("Refresh until the worker days show", Of(daysShown));
        Print("Refresh until every table shows", Of(shown));
        Print("the window's longest stand-still", Of(stalls), "   (goal < 100 ms)");
    }

    // The steps of one read.
    const auto parsed = ParseRegisterAddress(argv[1], "");
    if (!parsed.address) return std::fprintf(stderr, "%s\n", parsed.error.c_str()), 2;
    const RegisterFilter filter{argv[2], argv[3], "", "", false};
    // Built from the same limits and preference as the window's state, not from fixed values.
    const FigureRules rules{state.ExposureLimits, state.prefs.WBV_ExpPoints != 0};
    const NumberFormat format{state.edition.DecimalSeparator, state.edition.ThousandsSeparator, false};
    std::vector<double> open, dbDays, rows, tools, cppDays, tables, fill;
    // Each run opens the register anew, so the cost of opening is measured every time. The clock
    // is restarted before each step, which keeps the steps' times from overlapping.
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        auto db = OpenQtDatabase(*parsed.address);
        EnsureRegisterSchema(*db);
        open.push_back(Ms(start));
        start = std::chrono::steady_clock::now();
        const auto days = LoadWorkerDays(*db, filter, rules);
        dbDays.push_back(Ms(start));
        start = std::chrono::steady_clock::now();
        const auto toolFigures = LoadToolFigures(*db, filter, rules);
        tools.push_back(Ms(start));
        start = std::chrono::steady_clock::now();
        // Loads every record for the same filter, so that WorkerDays can total them in the
        // program. That result is only counted and timed; the tables below are made from the days
        // the database totalled.
        auto records = LoadFigureRows(*db, filter);
        rows.push_back(Ms(start));
        start = std::chrono::steady_clock::now();
        const auto totalled = WorkerDays(records, rules);
        cppDays.push_back(Ms(start));
        start = std::chrono::steady_clock::now();
        // Turns figures already loaded into texts, so no query is part of this time. The
        // exceedances are worked out from the same worker days.
        const RegisterTable daysTable = WorkerDaysTable(days, format);
        const RegisterTable toolsTable = ToolsTable(toolFigures, format);
        const RegisterTable exceedances = ExceedancesTable(Exceedances(days));
        tables.push_back(Ms(start));
        start = std::chrono::steady_clock::now();
        // A new view for each run, its construction included in the time. It is never shown, so
        // painting is not.
        RegisterTableView view;
        view.setTable(daysTable);
        fill.push_back(Ms(start));
        // The counts are printed for the first run only, as every run reads the same range.
        if (i == 0)
            std::printf("  %zu measurements, %zu worker days (%zu totalled from the records), %zu tools\n",
                        records.size(), days.size(), totalled.size(), toolFigures.size());
    }
    Print("open the register, schema checked", Of(open));
    Print("LoadWorkerDays (the database's totals)", Of(dbDays));
    Print("LoadToolFigures (the Tools tab, from the stored magnitudes)", Of(tools));
    Print("LoadFigureRows (every record, the old way)", Of(rows));
    Print("WorkerDays over those records (the old way)", Of(cppDays));
    Print("the three tables' texts", Of(tables));
    Print("the worker days into their view", Of(fill));
    return 0;
}
