#pragma once
// One read of the register for its window, made on a worker thread: it opens a connection of its
// own (a Qt SQL connection belongs to the thread that made it) and returns the tabs' tables ready
// to show, holding no measurement once it is done.
#include <atomic>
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

struct RegisterReadResult {
    bool read = false;               // false: `error` says why
    bool cancelled = false;          // stopped early: nothing to show
    std::string location, error;
    std::size_t measurements = 0;    // in the range
    std::vector<WorkerDay> days;
    std::vector<std::string> employees;  // of the days, each once, in the days' order
    RegisterTable daysTable, toolsTable, exceedancesTable;
};

// Stops between its steps once `cancel` is set. Never throws.
RegisterReadResult ReadRegister(const RegisterReadRequest& request, const std::atomic<bool>& cancel);

}  // namespace jx
