#pragma once
#include <string>

#include "state/edition_context.h"

namespace jx {

struct EditionProfile {
    Edition edition;
    const char* selector;      // product name that selects it; "" for the default edition
    const char* productName;   // AppName
    const char* companyWord;
    int splashPicture;
    const char* windowIcon;
    const char* aboutLogo;
    const char* reportLogo;
    const char* productsPicture;  // "" when the edition has none
    const char* artworkFolder;
};

const EditionProfile& ProfileOf(Edition e);
// Case-insensitive match against the selector names; anything else is Ravelle.
Edition DetectEdition(const std::string& productName);
const char* EditionName(Edition e);
// Edition by its name ("Ostrik"), case-insensitive; nullopt-like false when unknown.
bool EditionFromName(const std::string& name, Edition& out);
// A per-edition configuration value (help file, footer lines ...); "" when not configured.
std::string EditionProfileValue(Edition e, const std::string& key);

// Fills edition, AppName and CompanyWord from the product name; the title follows AppName.
EditionContext MakeEditionContext(const std::string& productName);

}  // namespace jx
