/*
 * Derives the start-up settings from the product name; the edition must be detected before its
 * profile can be read.
 */
#include "app/edition_context.h"

namespace jx {

EditionContext MakeEditionContext(const std::string& productName) {
    EditionContext ctx;
    ctx.AppName = "Hexamon";
    ctx.edition = DetectEdition(productName);
    const EditionProfile& p = ProfileOf(ctx.edition);
    // Just these two editions take the name from their profile.
    if (ctx.edition == Edition::Corvale || ctx.edition == Edition::Pendrake) ctx.AppName = p.productName;
    ctx.CompanyWord = p.companyWord;
    ctx.AppTitle = ctx.AppName;
    return ctx;
}

}  // namespace jx
