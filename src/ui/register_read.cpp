/*
 * Reads the register once and turns it into tables in two steps: the worker days go to the
 * callback as soon as they are loaded, and the tools come back as the return value. One
 * connection, opened once the address is parsed and used after the schema is ensured, serves both
 * loads. An exception in either step becomes a result with empty tables and the error text.
 */
#include "ui/register_read.h"

#include <unordered_set>

#include "qt_platform/database_module.h"
#include "register/register_address.h"
#include "register/register_schema.h"

namespace jx {
namespace {

RegisterReadResult DaysPart(std::vector<WorkerDay> days, const NumberFormat& format) {
    RegisterReadResult part;
    part.hasDays = true;
    std::unordered_set<std::string> seen;
    for (const auto& d : days)
        if (seen.insert(d.employee).second) part.employees.push_back(d.employee);
    part.daysTable = WorkerDaysTable(days, format);
    // The exceedances are worked out from the days, so both tables must be built before the days
    // are moved into the part.
    part.exceedancesTable = ExceedancesTable(Exceedances(days));
    part.days = std::move(days);
    return part;
}

}  // namespace

RegisterReadResult ReadRegister(const RegisterReadRequest& request, const std::atomic<bool>& cancel,
                                const std::function<void(RegisterReadResult&&)>& daysRead) {
    RegisterReadResult result;
    try {
        const AddressParse parsed = ParseRegisterAddress(request.address, request.defaultSqlitePath);
        if (!parsed.address) throw DatabaseError(DbFailure::Other, parsed.error);
        auto db = OpenRegisterDatabase(*parsed.address);
        const SchemaResult schema = EnsureRegisterSchema(*db);
        if (!schema.ok) throw DatabaseError(DbFailure::Other, schema.message);
        const std::string location = db->Location();
        if (cancel) return result.cancelled = true, result;
        RegisterReadResult days = DaysPart(LoadWorkerDays(*db, request.filter, request.rules), request.format);
        days.read = true, days.location = location;
        if (cancel) return result.cancelled = true, result;
        std::size_t measurements = 0;
        // Added up here because the next call moves the days away; days with 3 and 5 records give
        // 8.
        for (const WorkerDay& d : days.days) measurements += static_cast<std::size_t>(d.records);
        daysRead(std::move(days));
        const auto tools = LoadToolFigures(*db, request.filter, request.rules);
        if (cancel) return result.cancelled = true, result;
        result.toolsTable = ToolsTable(tools, request.format);
        result.measurements = measurements;
        result.read = result.hasTools = true, result.location = location;
        return result;
    } catch (const std::exception& e) {
        // Replaces what was gathered so far, so `read` is false and hasDays is true: a failure in
        // the tools also blanks the days already handed over.
        result = DaysPart({}, request.format);
        result.hasTools = true;
        result.toolsTable = ToolsTable({}, request.format);
        result.error = e.what();
        return result;
    }
}

}  // namespace jx
