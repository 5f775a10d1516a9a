#pragma once
// One read of the register for its window, made on a worker thread: it opens a connection of its
// own (a Qt SQL connection belongs to the thread that made it) and hands over the tabs' tables ready
// to show, holding no measurement once it is done.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "analysis/measurement_value_format.h"
#include "register/register_figures.h"
#include "register/register_tables.h"

namespace jx {

// Everything the read needs, copied from the window when it starts.
struct RegisterReadRequest {
    std::string address;             // the setting "RegisterDatabase"
    std::string defaultSqlitePath;   // where an empty setting points
    RegisterFilter filter;
    FigureRules rules;
    NumberFormat format;
};

// A read comes in two parts: the worker days (with the exceedances and the employees), which the
// database totals at once, then the tools. A failed read is one result
// with both parts, empty.
struct RegisterReadResult {
    bool read = false;               // false: `error` says why
    bool cancelled = false;          // stopped early: nothing to show
    bool hasDays = false, hasTools = false;
    std::string location, error;
    std::vector<WorkerDay> days;
    std::vector<std::string> employees;  // of the days, each once, in the days' order
    RegisterTable daysTable, exceedancesTable;
    std::size_t measurements = 0;    // in the range
    RegisterTable toolsTable;
};

// Hands the worker days to `daysRead` and returns the tools, or returns the failure. Stops between
// its steps once `cancel` is set. Never throws.
RegisterReadResult ReadRegister(const RegisterReadRequest& request, const std::atomic<bool>& cancel,
                                const std::function<void(RegisterReadResult&&)>& daysRead);

}  // namespace jx
