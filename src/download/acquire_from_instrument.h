#pragma once
#include "download/download_services.h"

namespace jx {

// The download command: identify the meter, run its family's driver, report a failed identification.
// Does nothing while another conversation holds the port (Busy).
DownloadResult AcquireFromInstrument(DownloadServices& s);

// The words for a scan that found no meter: the identification's own message once a meter answered.
std::string IdentificationFailureText(const AppState& state, const std::string& message);

// Routes the port's line events to their question for as long as the port lives.
void InstallCommEventHandler(SerialPort& comm, Prompts& prompts);

}  // namespace jx
