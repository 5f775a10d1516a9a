// The tree control's data: nodes, subtrees, sorted children and the selection.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/tree_model.h"

namespace jx {
namespace {

TEST(TreeModel, SubtreesSortingAndSelection) {
    TreeModel tv;
    tv.Add("", "a", "A", "");
    tv.Add("a", "a1", "zeta", "");
    tv.Add("a", "a2", "Alpha", "");
    tv.Add("a2", "a2x", "x", "");
    tv.Add("", "b", "B", "");
    // A key may occur once in the whole tree, and a parent must exist before its children are
    // added; breaking either rule throws.
    EXPECT_THROW(tv.Add("", "b", "dup", ""), std::invalid_argument);
    EXPECT_THROW(tv.Add("nope", "c", "", ""), std::invalid_argument);
    EXPECT_EQ(tv.FirstChild("a"), "a1");
    tv.SetSorted("a", true);
    // Children are ordered by text, not key: "Alpha" comes before "zeta", so a2 overtakes a1.
    EXPECT_EQ(tv.FirstChild("a"), "a2");
    std::vector<std::string> order;
    for (const TreeNode* n : tv.InTreeOrder()) order.push_back(n->Key);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a2", "a2x", "a1", "b"}));
    tv.SetSelected("a2x", true);
    tv.SetSelected("b", true);
    EXPECT_EQ(tv.SelectedKey(), "b");
    tv.DropHighlight = "a2x";
    // The child a2x goes with its parent, and the drop highlight on it is emptied. The nodes a, a1
    // and b remain, which puts b at position 3, counted from 1.
    EXPECT_TRUE(tv.Remove("a2"));
    EXPECT_FALSE(tv.Exists("a2x"));
    EXPECT_EQ(tv.DropHighlight, "");
    EXPECT_EQ(tv.Find("b"), 3) << "positions close up";
    EXPECT_FALSE(tv.Remove("a2"));
}

}  // namespace
}  // namespace jx
