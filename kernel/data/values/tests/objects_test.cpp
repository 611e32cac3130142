/*
 * Checks how objects are identified, kept and released: handles that die with their object,
 * collections that own or borrow their items, and groups of links run in order. Insertions pass a
 * unique_ptr, and the tests follow who owns the object afterwards.
 */
#include "kernel/data/binding/handles.h"
#include "kernel/data/values/link_group.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(Handles, DieWithTheirObjectsAndAreNeverReused)
{
    EXPECT_EQ(toHandle(nullptr), 0);

    // The optional lets one object replace another in the same storage, so a handle tied to the
    // address alone would wrongly match the second.
    std::optional<LinkObject> object(std::in_place);
    const Handle handle = toHandle(&*object);
    EXPECT_EQ(toHandle(&*object), handle);
    {
        const LinkObject copy = *object;
        EXPECT_NE(toHandle(&copy), handle);
    }
    EXPECT_EQ(fromHandle<LinkObject>(handle), &*object);
    // A live handle still gives null when the object is of another type.
    EXPECT_EQ(fromHandle<LinkGroup>(handle), nullptr);
    EXPECT_EQ(fromHandle<LinkObject>(-handle), nullptr);

    object.emplace();  // another object at the same address
    EXPECT_NE(toHandle(&*object), handle);
    EXPECT_EQ(fromHandle<LinkObject>(handle), nullptr);
}

TEST(SystemCollection, GrowsPastSixteenBits)
{
    SystemCollection<int> numbers;
    for (int number = 0; number < 70000; ++number)
        ASSERT_EQ(numbers.insert(std::make_unique<int>(number)), number);
    EXPECT_EQ(*numbers.at(69999), 69999);
    // The search runs from the end, so the highest multiple of 1000 is found first.
    EXPECT_EQ(*numbers.lastThat([](int number) { return number % 1000 == 0; }), 69000);
    numbers.shutDown();
    EXPECT_TRUE(numbers.empty());
}

TEST(SystemCollection, IgnoresIndexesOutOfRange)
{
    int a = 0;
    int b = 0;
    // Borrows two locals, which it must not delete. Just one of the two insertions of b takes
    // effect, and no null remains after pack.
    BorrowedCollection<int> list;
    list.insert(&a);
    list.insert(nullptr);
    list.atInsert(99, &b);
    list.atInsert(-1, &b);
    list.atPut(3, &a);
    list.atRemove(-1);
    list.pack();
    // Leaves the borrowed pointers in place, whereas the owning collection above becomes empty.
    list.shutDown();
    EXPECT_EQ(std::vector(list.begin(), list.end()), (std::vector{&a, &b}));
    EXPECT_EQ(list.at(2), nullptr);
}

struct SortedNumbers : SystemSortedCollection<int, int> {
    using SystemSortedCollection::allowDuplicates;
    int keyOf(const int& number) const override { return number; }
    // The sign of the difference gives the order; the keys must be small enough not to overflow.
    int compare(int first, int second) const override { return first - second; }
};

TEST(SystemSortedCollection, LeavesADuplicateWithTheCallerUnlessAllowed)
{
    SortedNumbers numbers;
    for (const int number : {5, 9, 1})
        numbers.insert(std::make_unique<int>(number));
    const int* firstFive = numbers.at(1);

    auto secondFive = std::make_unique<int>(5);
    // A refused duplicate is not moved from: the call returns the index of the equal item, and the
    // pointer still owns its object.
    EXPECT_EQ(numbers.insert(std::move(secondFive)), 1);
    ASSERT_TRUE(secondFive);
    // While keys are unique, an object is found by its key, even if it is not in the collection
    // itself.
    EXPECT_EQ(numbers.indexOf(secondFive.get()), 1);

    numbers.allowDuplicates();
    // With duplicates allowed, the object itself must match. The new 5 then goes before the old
    // one, which moves from 1 to 2.
    EXPECT_EQ(numbers.indexOf(secondFive.get()), -1);
    EXPECT_EQ(numbers.insert(std::move(secondFive)), 1);
    EXPECT_EQ(numbers.indexOf(firstFive), 2);
}

// A link that logs its name and refuses when the argument is that name.
struct NamedLink : LinkObject {
    NamedLink(char name, std::string& calls) : name_(name), calls_(calls) {}
    bool execLink(int refuser) override
    {
        calls_ += name_;
        return refuser != name_;
    }

    char name_;
    std::string& calls_;
};

TEST(LinkGroup, RunsUntilALinkRefuses)
{
    // Declared before the group, because its links refer to this string.
    std::string calls;
    LinkGroup group;
    group.insertLink(std::make_unique<NamedLink>('b', calls));
    // Positions are limited to the ends, so -5 inserts in front and 99 at the back: a, b, c.
    group.insertLink(-5, std::make_unique<NamedLink>('a', calls));
    group.insertLink(99, std::make_unique<NamedLink>('c', calls));
    EXPECT_FALSE(group.execLinks('b'));
    EXPECT_TRUE(group.deleteLink(1));
    EXPECT_TRUE(group.execLinks('b'));
    // The first run stops at b, which has logged itself already: "ab". Without b the second adds
    // "ac".
    EXPECT_EQ(calls, "abac");
}

}  // namespace
}  // namespace core
