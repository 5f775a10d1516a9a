/*
 * Checks the default fields and columns of each mode and the shortened headings used for printing.
 * BuildFieldCatalogue fills the catalogue and the column lists together, because the lists hold
 * field numbers that mean something only beside that catalogue. The tests turn those numbers back
 * into names before comparing them.
 */
#include <gtest/gtest.h>

#include "state/field_catalogue.h"

using namespace jx;

namespace {
// Keeps the order of the list, so a comparison catches a moved column as well as a wrong one.
std::vector<std::string> Names(const FieldCatalogue& c, const ColumnListTable& l, int mode) {
    std::vector<std::string> out;
    for (int n : l.Columns(mode, 0)) out.push_back(c.FieldName(mode, n));
    return out;
}
}  // namespace

TEST(FieldCatalogue, DefaultColumnsPerMode) {
    FieldCatalogue c;
    ColumnListTable l;
    BuildFieldCatalogue(c, l);
    EXPECT_EQ(c.Size(1), 32);
    EXPECT_EQ(c.Size(2), 31);
    EXPECT_EQ(c.Size(3), 21);
    EXPECT_EQ(c.Size(4), 34);
    EXPECT_EQ(c.Size(5), 28);
    EXPECT_EQ(Names(c, l, 1),
              (std::vector<std::string>{"No", "Time", "Date", "Duration", "Note", "X", "Y", "Z", "OL", "Vector Sum",
                                        "Max Dur(AV)(rms)", "Max Dur(LV)(rms)", "Exp", "Ai(8)", "Inc",
                                        "Exposure Points"}));
    const auto wbv = Names(c, l, 2);
    ASSERT_EQ(wbv.size(), 16u);
    EXPECT_EQ(wbv[14], "Dominant");
    EXPECT_EQ(wbv[15], "Exposure Points");
    EXPECT_EQ(Names(c, l, 3).size(), 8u);
    EXPECT_EQ(Names(c, l, 5).size(), 15u);
    EXPECT_EQ(l.At(1, 2)[16], -16);  // hidden fields follow as negatives, in catalogue order
    // Field numbers start at one, so 34 is the last of the 34 fields in mode 4.
    EXPECT_EQ(c.FieldName(4, 34), "Points [8h]");
    EXPECT_EQ(c.Fields(1)[4].width, 2400);
    EXPECT_EQ(c.FieldNumber(5, "Shift VDV"), 13);
}

TEST(FieldCatalogue, PrintHeadings) {
    EXPECT_EQ(PrintHeading("Max Dur(LV)(vdv)").heading, "MaxD(L)");
    EXPECT_DOUBLE_EQ(PrintHeading("Note").factor, 6.0);
    EXPECT_EQ(PrintHeading("Exp (h:m)").heading, "Exp");
    EXPECT_DOUBLE_EQ(PrintHeading("Exp (h:m)").factor, 1.6);
    // A name with no entry is returned unchanged with the factor 1.9.
    EXPECT_EQ(PrintHeading("Unknown").heading, "Unknown");
    EXPECT_DOUBLE_EQ(PrintHeading("Unknown").factor, 1.9);
}
