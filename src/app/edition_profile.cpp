/*
 * Holds the fixed data of each edition in one table and finds entries by product name, by edition
 * or by edition name. Detection yields an edition value, and the profile, the resource rows and
 * the start-up context are then looked up with it. Name comparisons ignore case.
 */
#include "app/edition_profile.h"

#include <array>
#include <cctype>

#include "app/resource_text.h"
#include "model/text_trim.h"

namespace jx {
namespace {

// The last entry must stay last, because ProfileOf falls back to it.
const std::array<EditionProfile, 7> kProfiles = {{
    {Edition::Ostrik, "Ostrik_Hexamon", "Hexamon", "Ostrik", 3, "picOstrik", "OstrikPic", "LogoPic1",
     "imgProductsOstrik", "ostrik"},
    {Edition::Brunmoor, "Brunmoor_Hexamon", "Hexamon", "Brunmoor", 5, "appIconBrunmoor", "aboutLogoBrunmoor",
     "aboutLogoBrunmoor", "imgProductsBrunmoor", "brunmoor"},
    {Edition::Tellwin, "Tellwin_Hexamon", "Hexamon", "Tellwin", 7, "appIconTellwin", "aboutLogoTellwin",
     "aboutLogoTellwin", "imgProductsTellwin", "tellwin"},
    {Edition::Marrick, "Marrick_Hexamon", "Hexamon", "Marrick", 9, "appIconMarrick", "aboutLogoMarrick",
     "aboutLogoMarrick", "imgProductsMarrick", "marrick"},
    {Edition::Corvale, "Jentrix", "Corvale Jentrix", "Corvale Instruments Plc", 11, "appIconCorvale", "corvaleLogo",
     "corvaleLogo", "", "corvale"},
    {Edition::Pendrake, "Larkspan", "Larkspan", "Pendrake Instruments UK Ltd", 13, "AppIconLarkmini",
     "aboutLogoLarkmini", "aboutLogoLarkmini", "imgProductsPendrake", "pendrake"},
    {Edition::Ravelle, "", "Hexamon", "Ravelle", 1, "", "LogoPic0", "LogoPic0", "imgProducts", "ravelle"},
}};

}  // namespace

const EditionProfile& ProfileOf(Edition e) {
    for (const auto& p : kProfiles)
        if (p.edition == e) return p;
    return kProfiles.back();
}

Edition DetectEdition(const std::string& productName) {
    const std::string name = Lower(productName);
    // A row with an empty selector is passed over here; a product name matching no selector gets
    // the default edition below.
    for (const auto& p : kProfiles)
        if (*p.selector && name == Lower(p.selector)) return p.edition;
    return Edition::Ravelle;
}

const char* EditionName(Edition e) {
    switch (e) {
        case Edition::Ravelle: return "Ravelle";
        case Edition::Ostrik: return "Ostrik";
        case Edition::Brunmoor: return "Brunmoor";
        case Edition::Tellwin: return "Tellwin";
        case Edition::Marrick: return "Marrick";
        case Edition::Corvale: return "Corvale";
        case Edition::Pendrake: return "Pendrake";
    }
    return "Ravelle";
}

// Matches the names from EditionName, not the product selectors. On false, `out` keeps its earlier
// value.
bool EditionFromName(const std::string& name, Edition& out) {
    for (const auto& p : kProfiles)
        if (Lower(EditionName(p.edition)) == Lower(name)) {
            out = p.edition;
            return true;
        }
    return false;
}

std::string EditionProfileValue(Edition e, const std::string& key) {
    // Rows with fewer than three fields are skipped before they are indexed. The key must match
    // exactly, unlike the edition name, and the first matching row wins. An empty result can mean
    // a missing row or an empty value.
    for (const auto& row : ResourceRows(ResourceFile::EditionProfile))
        if (row.size() >= 3 && Lower(row[0]) == Lower(EditionName(e)) && row[1] == key) return row[2];
    return "";
}

EditionContext MakeEditionContext(const std::string& productName) {
    EditionContext ctx;
    ctx.AppName = "Hexamon";
    ctx.edition = DetectEdition(productName);
    const EditionProfile& p = ProfileOf(ctx.edition);
    if (ctx.edition == Edition::Corvale || ctx.edition == Edition::Pendrake) ctx.AppName = p.productName;
    ctx.CompanyWord = p.companyWord;
    // Copied last so that the title picks up a product name set above.
    ctx.AppTitle = ctx.AppName;
    return ctx;
}

}  // namespace jx
