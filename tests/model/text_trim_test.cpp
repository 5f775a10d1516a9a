/*
 * Runs Trim and TrimRight over one table of inputs, checking that they cut just the characters
 * named as blanks, and only at the ends.
 */
#include "model/text_trim.h"

#include <gtest/gtest.h>

namespace jx {
namespace {

TEST(TextTrim, CutsOnlyTheGivenBlanksAtTheEnds) {
    // The tab before COM1 stays when only a space counts as blank.
    struct Case {
        const char* in;
        const char* blanks;
        const char* both;
        const char* right;
    } const cases[] = {
        {"", " ", "", ""},
        {"   ", " ", "", ""},
        {"  a b  ", " ", "a b", "  a b"},
        {"\tCOM1 ;", " ", "\tCOM1 ;", "\tCOM1 ;"},
        {" \t/dev/ttyS0\t ", " \t", "/dev/ttyS0", " \t/dev/ttyS0"},
        {"\t \t", " \t", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.in, c.blanks), c.both) << '"' << c.in << '"';
        EXPECT_EQ(TrimRight(c.in, c.blanks), c.right) << '"' << c.in << '"';
    }
}

}  // namespace
}  // namespace jx
