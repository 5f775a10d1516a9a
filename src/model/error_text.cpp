/*
 * Turns an exception into one line of text; anything but a std::system_error ends in the number 0.
 */
#include "model/error_text.h"

#include <system_error>

namespace jx {

std::string ErrorText(const std::exception& e) {
    if (const auto* se = dynamic_cast<const std::system_error*>(&e))
        return se->code().message() + ": " + std::to_string(se->code().value());
    std::string text = e.what();
    text.append(": 0");
    return text;
}

}  // namespace jx
