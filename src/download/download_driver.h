#pragma once
// What both family drivers do alike: read every log, let the user choose, file the chosen ones.
#include <string>

#include "download/download_services.h"

namespace jx {

class DownloadDriver {
public:
    virtual ~DownloadDriver() = default;
    // The whole download on the port FindInstrument left open.
    DownloadResult DownloadData();

protected:
    // Shows the progress window with "Initialising...". `failurePrefix` and `failureSuffix` frame
    // the message of a failure inside DownloadData itself.
    DownloadDriver(DownloadServices& services, std::string failurePrefix, std::string failureSuffix);

    // First phase: every log read (Downloaded), none on the meter, or a failure with its link text;
    // after a cancel the outcome does not matter.
    virtual DownloadResult ReadLogs() = 0;
    virtual void ListLogs(AcquireModel& dialog) = 0;
    virtual void FileLogs(AcquireModel& dialog) = 0;

    DownloadServices& s_;

private:
    DownloadResult DownloadLogs();
    std::string failurePrefix_, failureSuffix_;
};

}  // namespace jx
