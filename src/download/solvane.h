#pragma once
// The download driver of the linear meter family.
#include <memory>
#include <string>
#include <vector>

#include "app/edition_profile.h"
#include "download/download_driver.h"
#include "download/instrument_models.h"
#include "download/linear_records.h"

namespace jx {

class SolvaneDriver final : public DownloadDriver {
public:
    explicit SolvaneDriver(DownloadServices& services);

private:
    struct Log {
        LinearHeader header;
        std::string result;  // 136 bytes
        InstrumentModel model;
        std::string kindText, groupKey, dateText, timeText, logName, timeOrder;
    };
    DownloadResult ReadLogs() override;
    void ListLogs(AcquireModel& dialog) override;
    void FileLogs(AcquireModel& dialog) override;
    void BuildRecord(const Log& log, Group& group, int32_t number, int16_t type);

    std::vector<Log> logs_;
    bool singleMenus_ = false;
};

// The instrument label of the download dialog for the running edition, from log 1's model.
std::string SolvaneLabel(const InstrumentModel& model, Edition edition);
// The name word a new linear folder starts with.
std::string LinearFolderWord(Edition edition);

}  // namespace jx
