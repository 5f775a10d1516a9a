#pragma once
// The firmware version list and the choice of the firmware a meter may take.
#include <string>
#include <string_view>

#include "model/version.h"
#include "state/edition_context.h"

namespace jx {

// The path of the list on the firmware server; the scheme is always https.
inline constexpr const char* kVersionListPath = "/fwversions/version.xml";

// "mardel" for "*142", "quadrix" for "*143", "solvane" for anything else.
std::string DeviceWord(const std::string& deviceProduct);
// A(8)-family meters report a product code and take the A(8) routine and byte-array transfer.
bool IsQuadrixProduct(const std::string& deviceProduct);
// A whole part above 100 is shown divided by 100 (123 as 1.23); smaller versions as they are.
std::string FormatVersion(const EditionContext& ctx, const std::string& version);
// True for an address with the https scheme (case ignored).
bool IsHttpsAddress(const std::string& address);
// The list's address on `server` ("https://host[:port]", a trailing "/" allowed).
std::string VersionListAddress(const std::string& server);

enum class VersionOutcome { NotReachable, NoRoot, NoEntry, NotSupported, Latest, Newer };

struct VersionCheck {
    VersionOutcome outcome = VersionOutcome::NotReachable;
    // The outcome's text, as the window's notification shows it.
    std::string text;
    // Why the list could not be used, for the user who has to fix it; may be empty.
    std::string detail;
    FirmwareVersion chosen;
    bool newer() const { return outcome == VersionOutcome::Newer; }
};

// The outcome for a list that could not be fetched.
VersionCheck NotReachable(std::string detail);
// Reads the list and chooses: the first family named `deviceWord` (case ignored), then of its
// versions whose minimum the installed version meets the greatest number, the earlier of equals.
VersionCheck CheckVersionList(std::string_view xml, const std::string& deviceWord, const std::string& installed,
                              const EditionContext& ctx);

}  // namespace jx
