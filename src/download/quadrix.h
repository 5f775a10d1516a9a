#pragma once
// The download driver of the A(8) meter family.
#include <memory>
#include <string>
#include <vector>

#include "download/a8_records.h"
#include "download/download_driver.h"
#include "download/instrument_models.h"

namespace jx {

class QuadrixDriver final : public DownloadDriver {
public:
    explicit QuadrixDriver(DownloadServices& services);

private:
    struct Log {
        A8Header header;
        A8Body body;
        // As received; the samples' views point into it, and the filed records keep their samples there.
        std::shared_ptr<const std::string> bodyBytes;
        InstrumentModel model;
        std::string dateText, timeText, timeOrder, fileName;
    };
    DownloadResult ReadLogs() override;
    void ListLogs(AcquireModel& dialog) override;
    void FileLogs(AcquireModel& dialog) override;
    void BuildRecord(const Log& log, int index, Group& group, int32_t number, int16_t type);

    std::vector<std::unique_ptr<Log>> logs_;
};

}  // namespace jx
