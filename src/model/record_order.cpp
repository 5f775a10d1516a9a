#include "model/record_order.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace jx {
namespace {

// "dd/mm/yy" sorts as yy, mm, dd run together.
std::string DateSortKey(const std::string& name) {
    auto mid = [&](std::size_t start) { return start < name.size() ? name.substr(start, 2) : std::string(); };
    return mid(6) + mid(3) + mid(0);
}

int64_t StartKey(const MeasurementBase& m) {
    const CalendarDate d = m.StartDate.ToDate();
    const TimeOfDay t = m.StartTime.ToDateTime();
    return DaysFromCivil(d.year, d.month, d.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

void SortGroups(Folder& folder) {
    const bool byDate = folder.GroupBy == "Date";
    auto key = [byDate](const Group& g) {
        return std::make_tuple(byDate ? DateSortKey(g.Name) : g.Name, -g.iMeasurementType, -g.iIntegration, -g.Units);
    };
    auto& items = folder.Groups.raw();
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

void SortMeasurements(OwnedList<MeasurementBase>& Measurements) {
    auto& items = Measurements.raw();
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<int64_t> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = StartKey(*items[i]);
    // Neighbour swaps move a record exactly when it is out of order with some other record: a
    // later start somewhere before it or an earlier one after it. Each swap gives the moved
    // records their new positions, so a record that moves ends numbered by its final position.
    std::vector<char> moves(n, 0);
    int64_t maxBefore = keys[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (maxBefore > keys[i]) moves[i] = 1;
        maxBefore = std::max(maxBefore, keys[i]);
    }
    int64_t minAfter = keys[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) {
        if (minAfter < keys[i]) moves[i] = 1;
        minAfter = std::min(minAfter, keys[i]);
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::unique_ptr<MeasurementBase>> sorted(n);
    for (std::size_t p = 0; p < n; ++p) {
        sorted[p] = std::move(items[order[p]]);
        if (moves[order[p]]) sorted[p]->Number = static_cast<int32_t>(p + 1);
    }
    items = std::move(sorted);
}

int RenumberMeasurements(Folder& folder) {
    int found = 0;
    for (auto& g : folder.Groups)
        for (int p = 1; p <= g.Measurements.Count(); ++p) {
            if (g.Measurements(p).Number == -1) found = p;
            g.Measurements(p).Number = p;
        }
    return found;
}

}  // namespace jx
