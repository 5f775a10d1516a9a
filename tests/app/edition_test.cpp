/*
 * Checks how a product name, a locale and a text become the words and numbers the program shows. A
 * product name is turned into an EditionContext, which the string functions use to fill in company
 * and application words. The locale functions use the same type, but ProbeSeparators has to store
 * the separators in it before they can read or write numbers. Contexts are built inside each test,
 * so none is shared between tests.
 */
#include <gtest/gtest.h>

#include "state/app_state.h"
#include "app/edition_profile.h"
#include "app/locale_numbers.h"
#include "app/string_table.h"
#include "support/fake_locale.h"

using namespace jx;

TEST(Editions, SelectedByProductNameCaseInsensitively) {
    EXPECT_EQ(DetectEdition("Ostrik_Hexamon"), Edition::Ostrik);
    EXPECT_EQ(DetectEdition("oSTRIK_hexamon"), Edition::Ostrik);
    // The whole name has to match: one trailing blank is enough to miss and land on the default
    // edition, as the empty name does.
    EXPECT_EQ(DetectEdition("Ostrik_Hexamon "), Edition::Ravelle);
    EXPECT_EQ(DetectEdition("JENTRIX"), Edition::Corvale);
    EXPECT_EQ(DetectEdition("Larkspan"), Edition::Pendrake);
    EXPECT_EQ(DetectEdition(""), Edition::Ravelle);

    EXPECT_EQ(MakeEditionContext("Jentrix").AppName, "Corvale Jentrix");
    EXPECT_EQ(MakeEditionContext("Larkspan").AppName, "Larkspan");
    const auto brun = MakeEditionContext("Brunmoor_Hexamon");
    EXPECT_EQ(brun.AppName, "Hexamon");
    EXPECT_EQ(brun.CompanyWord, "Brunmoor");
}

TEST(StringTable, EditionSubstitution) {
    struct Case { const char* product; int id; const char* want; };
    // The texts are compared exactly, including the double blank in 1223 and the small "from" in
    // one edition's 1118. Id 1007 gives back its own digits.
    const Case cases[] = {
        {"Ostrik_Hexamon", 1118, "A Message From Ostrik"},
        {"other", 1118, "A Message From Ravelle"},
        {"Jentrix", 1118, "A Message From Corvale"},
        {"Larkspan", 1118, "A Message from Pendrake"},
        {"Jentrix", 10002, "Corvale Jentrix Vibration"},
        {"Ostrik_Hexamon", 10002, "Hexamon Vibration"},
        {"Larkspan", 10002, "Hexamon Vibration"},
        {"Jentrix", 1014, "&Corvale Jentrix"},  // trailing blank trimmed
        {"Brunmoor_Hexamon", 1223, "Please contact Brunmoor for more information  on upgrade availability."},
        {"Jentrix", 1007, "1007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadEditionString(MakeEditionContext(c.product), c.id), c.want) << c.product << " " << c.id;
}

TEST(StringTable, TildeAndDollar) {
    EditionContext ctx = MakeEditionContext("Larkspan");
    EXPECT_EQ(ExpandStringText(ctx, "  Line one~Line two of $ "), "Line one\r\nLine two of Larkspan");
}

TEST(LocaleNumbers, ProbeAndReadInGermanNotation) {
    test::FakeLocale german(",", ".");
    EditionContext ctx;
    ProbeSeparators(german, ctx);
    EXPECT_EQ(ctx.DecimalSeparator, ",");
    EXPECT_EQ(ctx.ThousandsSeparator, ".");
    EXPECT_DOUBLE_EQ(LocaleVal(ctx, "2,5"), 2.5);
    // Reading stops at the thousands mark and does not skip it, so "2.5" gives 2 and not 25.
    EXPECT_DOUBLE_EQ(LocaleVal(ctx, "2.5"), 2);
    // The input is in invariant notation. Both marks change places, and neither replacement may
    // undo the other.
    EXPECT_EQ(LocaleNumberText(ctx, "1,234.5"), "1.234,5");

    test::FakeLocale english;
    EditionContext en;
    ProbeSeparators(english, en);
    EXPECT_EQ(en.DecimalSeparator, ".");
    EXPECT_EQ(LocaleNumberText(en, "1,234.5"), "1,234.5");
}

TEST(LocaleNumbers, InvariantLeadingNumber) {
    struct Case { const char* text; double want; };
    // Blanks between digits are skipped, so " 12 34abc" reads as 1234, and reading ends at the
    // first character that cannot continue the number. &H and &O switch to base 16 and 8: octal 17
    // is 8 + 7 = 15.
    const Case cases[] = {{" 12 34abc", 1234}, {"-1.5e2x", -150}, {"&HFF", 255}, {"&O17", 15},
                          {"abc", 0}, {"", 0}, {"3.7", 3.7}, {"1.2.3", 1.2}, {"+4", 4}, {"\t5\n", 5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.want) << c.text;
    // Zero and negative input give 0 where a plain logarithm gives minus infinity or NaN.
    EXPECT_EQ(Log10OrZero(0), 0);
    EXPECT_EQ(Log10OrZero(-5), 0);
    EXPECT_DOUBLE_EQ(Log10OrZero(1000), 3);
}

TEST(AppStateIds, TreeIdsAndFileId) {
    AppState s;
    EXPECT_EQ(s.workspace.NextTreeId(), 1);
    EXPECT_EQ(s.workspace.NextTreeId(), 2);
    const std::string id = MakeFileId();
    // A wrong length ends the test here, before the indexing below could read past the end.
    ASSERT_EQ(id.size(), 17u);
    EXPECT_EQ(id[2], '/');
    EXPECT_EQ(id[8], ' ');
    EXPECT_EQ(id[11], ':');
}
