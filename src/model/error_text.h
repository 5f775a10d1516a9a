#pragma once
#include <exception>
#include <string>

namespace jx {

// An unexpected failure as the user sees it: the description, ": " and the error number.
std::string ErrorText(const std::exception& e);

}  // namespace jx
