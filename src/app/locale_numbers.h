#pragma once
#include <string>

#include "state/edition_context.h"
#include "platform/locale.h"

namespace jx {

// Reads a leading number the invariant way: blanks, tabs and line feeds skipped anywhere,
// optional sign, digits, one ".", optional exponent, "&H"/"&O" prefixes; no number gives 0.
double Val(const std::string& text);
// A number in the user's notation.
double LocaleVal(const EditionContext& ctx, const std::string& text);
// "." decimal / "," thousands notation rewritten into the user's.
std::string LocaleNumberText(const EditionContext& ctx, const std::string& text);
double Log10OrZero(double x);
// Formats 9999.99 as "0,000.00" and takes characters 6 and 2 as decimal and thousands separators.
void ProbeSeparators(Locale& locale, EditionContext& ctx);

}  // namespace jx
