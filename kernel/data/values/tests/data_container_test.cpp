/*
 * Builds small trees through paths and compares their leaves, flattened by leavesOf into lines of
 * depth, path and value. Because the lines come in the tree's own order, the expectations also fix
 * where a new or copied branch lands.
 */
#include "kernel/data/values/data_container.h"

#include <gmock/gmock.h>

namespace core {
namespace {

using testing::ElementsAre;

std::vector<std::string> leavesOf(const DataContainer& tree)
{
    std::vector<std::string> leaves;
    tree.forEach([&](int depth, const std::string& path, const DataContainer& leaf) {
        leaves.push_back(std::to_string(depth) + ' ' + path + '=' + leaf.asString());
    });
    return leaves;
}

TEST(DataContainer, CreatesWhatAPathNames)
{
    DataContainer tree;
    tree["a.b[3].c"] = 7;
    // The name ends before " = ", and the number is read from the leading digits: "12 items" gives
    // 12.
    tree.set("n = ignored", "12 items");
    EXPECT_EQ(tree["a.b"].getRange(), 4);
    EXPECT_EQ(tree.asNumber("n"), 12);
    EXPECT_EQ(tree.find("a.missing"), nullptr);
    // Reading an absent element yields an empty text and creates nothing, as the leaves below
    // confirm.
    EXPECT_EQ(tree.asString("a.b[2000000000].c"), "");
    EXPECT_THAT(leavesOf(tree), ElementsAre("3 a.b[3].c.*=7", "0 n.*=12 items"));
    EXPECT_EQ(tree.search("b"), "a.b[3].c.*");
    EXPECT_EQ(tree.search("bb"), "");

    tree.clear("a");
    EXPECT_THAT(leavesOf(tree), ElementsAre("0 n.*=12 items"));
}

TEST(DataContainer, KeepsItsOwnValueWhenItBecomesAList)
{
    DataContainer node;
    node = 5;
    node.addProp("n") = "x";
    EXPECT_EQ(node.asNumber(), 5);

    // Indexing turns the node into a list: its old value and its property n move into element 0,
    // which later plain assignments and lookups by name reach.
    node[2] = 9;
    node = 6;
    EXPECT_EQ(node.asString("n"), "x");
    EXPECT_THAT(leavesOf(node), ElementsAre("2 [0].*=6", "2 [0].n.*=x", "1 [2].*=9"));

    node <<= "text";
    EXPECT_THAT(leavesOf(node), ElementsAre("0 *=text"));
}

TEST(DataContainer, CopiesBranchesEvenFromItself)
{
    DataContainer tree;
    tree["a.x"] = 1;
    tree["b.y"] = 2;
    tree["b"] = tree["a"];
    // The source contains the target, so the copy must hold the branch as it was before: there is
    // no a.again.again.
    tree.set("a.again", &tree["a"]);
    EXPECT_THAT(leavesOf(tree), ElementsAre("1 a.x.*=1", "2 a.again.x.*=1", "1 b.y.*=2", "1 b.x.*=1"));
    EXPECT_TRUE(tree["a"].isNull());

    // Replaces the tree by its own branch, which has to outlive the content it is part of.
    tree <<= tree["b"];
    EXPECT_THAT(leavesOf(tree), ElementsAre("0 y.*=2", "0 x.*=1"));
}

}  // namespace
}  // namespace core
