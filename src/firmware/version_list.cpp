/*
 * Picks the firmware a meter may take from an XML version list and words the result for the user.
 * CheckVersionList parses the list, finds the device's family by name, drops entries that are
 * unusable or need a newer installed version, and keeps the greatest number left. It then compares
 * that number with the installed one to decide between Newer and Latest. Numbers are read through
 * LocaleVal with the edition's context, so the comparisons and the displayed version follow the
 * same settings.
 */
#include "firmware/version_list.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <pugixml.hpp>

#include "app/locale_numbers.h"

namespace jx {

namespace {

// Changes only the ASCII letters A to Z, so the comparison does not depend on the C locale; other
// bytes pass through as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string ChildText(const pugi::xml_node& node, const char* name) { return Trim(node.child_value(name)); }

// A meter reports its version as a 32-bit number: a larger one in the list names no firmware it
// could hold, and would only be shown rounded.
bool IsVersionNumber(const EditionContext& ctx, const std::string& text) {
    const double v = LocaleVal(ctx, text);
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<int32_t>::max();
}

// Leaves chosen and detail empty; callers fill them in where they apply.
VersionCheck Outcome(VersionOutcome outcome, std::string text) {
    VersionCheck c;
    c.outcome = outcome;
    c.text = std::move(text);
    return c;
}

}  // namespace

std::string DeviceWord(const std::string& deviceProduct) {
    if (deviceProduct == "*142") return "mardel";
    if (deviceProduct == "*143") return "quadrix";
    return "solvane";
}

// Starting rfind at position 0 tests the first character only, so an empty code gives false.
bool IsQuadrixProduct(const std::string& deviceProduct) { return deviceProduct.rfind('*', 0) == 0; }

std::string FormatVersion(const EditionContext& ctx, const std::string& version) {
    const double whole = std::floor(LocaleVal(ctx, version));
    // Written as a negation so that a NaN also returns the text unchanged. Exactly 100 stays as it
    // is too.
    if (!(whole > 100)) return version;
    char buf[64];
    // Gives the shortest digits that read back as the same number, always with a dot: 123.7 is
    // floored to 123 and becomes 1.23, 120 becomes 1.2 and 200 becomes 2. The dot is then swapped
    // for the edition's separator.
    const auto r = std::to_chars(buf, buf + sizeof buf, whole / 100);
    std::string text(buf, r.ptr);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, ctx.DecimalSeparator);
    return text;
}

bool IsHttpsAddress(const std::string& address) { return Lower(Trim(address)).rfind("https://", 0) == 0; }

std::string VersionListAddress(const std::string& server) {
    std::string base = Trim(server);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The path brings its own leading slash, which is why trailing ones were stripped from the
    // server.
    return base + kVersionListPath;
}

VersionCheck NotReachable(std::string detail) {
    VersionCheck c = Outcome(VersionOutcome::NotReachable, "Please make sure that you are connected to the internet.");
    c.detail = std::move(detail);
    return c;
}

VersionCheck CheckVersionList(std::string_view xml, const std::string& deviceWord, const std::string& installed,
                              const EditionContext& ctx) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    const auto noRoot = [] {
        return Outcome(VersionOutcome::NoRoot, "Could not find firmware update file.  Please contact your supplier.");
    };
    // Tested before the general parse failure because pugixml reports a document without a root
    // element as an error as well, and that case has its own text.
    if (parsed.status == pugi::status_no_document_element) return noRoot();
    if (!parsed)
        return NotReachable("The version list is not XML: " + std::string(parsed.description()) + " at byte " +
                            std::to_string(parsed.offset) + ".");
    const pugi::xml_node root = doc.document_element();
    if (!root) return noRoot();

    pugi::xml_node family;
    const std::string word = Lower(deviceWord);
    for (const pugi::xml_node& child : root.children()) {
        // A child without a name attribute compares as an empty string, so it does not match a
        // device word.
        if (child.type() == pugi::node_element && Lower(child.attribute("name").value()) == word) {
            family = child;
            break;
        }
    }
    if (!family) return Outcome(VersionOutcome::NoEntry, "Could not find latest firmware for your device.");

    const double have = LocaleVal(ctx, installed);
    bool found = false;
    FirmwareVersion chosen;
    std::string refused;
    for (const pugi::xml_node& v : family.children("version")) {
        FirmwareVersion candidate{family.attribute("name").value(), ChildText(v, "minimum"), ChildText(v, "number"),
                             ChildText(v, "location")};
        // Refused entries are noted rather than ending the check: one bad number must not hide the
        // usable versions beside it.
        if (!IsVersionNumber(ctx, candidate.Version)) {
            refused += (refused.empty() ? "" : " ") + std::string("The list's number \"") + candidate.Version +
                       "\" is not a version; its entry was left out.";
            continue;
        }
        // An empty minimum sets no limit. With 120 installed, of the entries 130 without a
        // minimum, 150 with minimum 125 and 140 with minimum 110, the second is skipped and 140
        // wins.
        if (!candidate.MinVersionRequirement.empty() && LocaleVal(ctx, candidate.MinVersionRequirement) > have)
            continue;
        // Strictly greater: of equal numbers the earlier element stays.
        if (!found || LocaleVal(ctx, candidate.Version) > LocaleVal(ctx, chosen.Version)) {
            chosen = std::move(candidate);
            found = true;
        }
    }
    if (!found) {
        VersionCheck none = Outcome(VersionOutcome::NotSupported, "Your firmware version does not support this function.");
        none.detail = refused;
        return none;
    }
    VersionCheck c;
    // An installed version above the greatest one listed also counts as Latest, so a downgrade is
    // never offered.
    if (have < LocaleVal(ctx, chosen.Version)) {
        c = Outcome(VersionOutcome::Newer,
                    "A newer firmware version exists than is currently installed and will be updated to " +
                        FormatVersion(ctx, chosen.Version));
    } else {
        c = Outcome(VersionOutcome::Latest, "The currently installed firmare is the latest version.");
    }
    c.chosen = std::move(chosen);
    // Refused entries are reported even when another version was chosen.
    c.detail = refused;
    return c;
}

}  // namespace jx
