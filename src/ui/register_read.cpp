#include "ui/register_read.h"

#include <unordered_set>

#include "qt_platform/qt_database.h"
#include "register/register_address.h"
#include "register/register_schema.h"

namespace jx {

RegisterReadResult ReadRegister(const RegisterReadRequest& request, const std::atomic<bool>& cancel) {
    RegisterReadResult result;
    std::vector<ToolFigures> tools;
    try {
        const AddressParse parsed = ParseRegisterAddress(request.address, request.defaultSqlitePath);
        if (!parsed.address) throw DatabaseError(DbFailure::Other, parsed.error);
        auto db = OpenQtDatabase(*parsed.address);
        const SchemaResult schema = EnsureRegisterSchema(*db);
        if (!schema.ok) throw DatabaseError(DbFailure::Other, schema.message);
        result.location = db->Location();
        if (cancel) return result.cancelled = true, result;
        result.days = LoadWorkerDays(*db, request.filter, request.rules);
        if (cancel) return result.cancelled = true, result;
        // The tools' spread needs every record: the one step that holds them, and only here.
        const auto records = LoadFigureRows(*db, request.filter);
        result.measurements = records.size();
        if (cancel) return result.cancelled = true, result;
        tools = ToolTable(records, request.rules);
        result.read = true;
    } catch (const std::exception& e) {
        result.days.clear();
        result.error = e.what();
    }
    std::unordered_set<std::string> seen;
    for (const auto& d : result.days)
        if (seen.insert(d.employee).second) result.employees.push_back(d.employee);
    result.daysTable = WorkerDaysTable(result.days, request.format);
    result.toolsTable = ToolsTable(tools, request.format);
    result.exceedancesTable = ExceedancesTable(Exceedances(result.days));
    return result;
}

}  // namespace jx
