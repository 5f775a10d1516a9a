#pragma once
#include <string>

#include "app/edition.h"

namespace jx {

// What start-up fixes once for the whole run.
struct EditionContext {
    Edition edition = Edition::Ravelle;
    std::string AppName = "Hexamon";
    std::string CompanyWord = "Ravelle";
    std::string HomePageUrl;
    std::string AppTitle = "Hexamon";
    // One character each (UTF-8).
    std::string DecimalSeparator = ".";
    std::string ThousandsSeparator = ",";
};

// Fills edition, AppName and CompanyWord from the product name; the title follows AppName.
EditionContext MakeEditionContext(const std::string& productName);

}  // namespace jx
