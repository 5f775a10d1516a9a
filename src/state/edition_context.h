#pragma once
#include <string>

#include "model/edition.h"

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

}  // namespace jx
