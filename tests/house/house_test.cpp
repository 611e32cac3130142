// The rules of the house, read from the code itself: every include points down or stays on its floor, the two
// transports share only what lies below them, plug-ins include only the folders shared with them, and every export of
// a plug-in and of view/ runs through the export guard, which each built library's symbols confirm.

#include "tests/house/house_rules.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::IsEmpty;

const house::Tree& checkout()
{
    static const house::Tree tree = house::readTree(DESK_SOURCE_DIR);
    return tree;
}

TEST(House, EveryIncludePointsDownOrStaysOnItsFloor)
{
    EXPECT_THAT(house::upwardIncludes(checkout()), IsEmpty());
}

TEST(House, NeitherTransportIncludesTheOther)
{
    EXPECT_THAT(house::transportCrossings(checkout()), IsEmpty());
}

TEST(House, PlugInsIncludeOnlyTheFoldersSharedWithThem)
{
    EXPECT_THAT(house::includesBetweenRooms(checkout()), IsEmpty());
}

TEST(House, EveryExportOfAPlugInRunsThroughTheGuard)
{
    EXPECT_THAT(house::unguardedExports(checkout()), IsEmpty());
}

TEST(House, EveryBuiltLibraryExportsOnlyItsGuardedFunctions)
{
    const auto libraries = house::librariesListed(HOUSE_LIBRARIES);
    ASSERT_THAT(libraries, testing::Not(IsEmpty()));
    EXPECT_THAT(house::unguardedSymbols(checkout(), libraries), IsEmpty());
}

// Each fixture is a small tree that breaks one rule in a way that once built and passed; every rule reads it, and
// the refusals must name what breaks.
TEST(House, RefusesEachFixture)
{
    using Rule = std::vector<std::string> (*)(const house::Tree&);
    const auto symbols = [](const house::Tree& tree) {
        return house::unguardedSymbols(tree, house::librariesListed(HOUSE_FIXTURE_LIBRARIES));
    };
    const struct {
        std::string_view fixture;
        std::function<std::vector<std::string>(const house::Tree&)> rule;
        std::vector<std::string> refused;
    } cases[] = {
        {"commented_export", Rule(house::unguardedExports), {"modules/acceptdesk/exports.cpp: _DECIDE "}},
        {"macro_export", Rule(house::unguardedExports), {"modules/acceptdesk/exports.cpp: _DECIDE "}},
        {"namesake_entry",
         Rule(house::unguardedExports),
         {"_SET_CODE calls sealalpha::showSettings, which is not the guard",
          "_CHECKKEY calls guardExport, which is not the guard",
          "crypto/alpha/exports.cpp: declares guardExport, a namesake of the guard's entry"}},
        {"guard_argument",
         Rule(house::unguardedExports),
         {"_RISKY_FAILURE works in the guard's argument acceptdesk::risky(value)",
          "_RISKY_CAPTURE works in the guard's argument [type = acceptdesk::risky(value)]"}},
        {"static_export",
         symbols,
         {"linkdesk.so exports zipEntryCount, made in platform/zip/entry_count.cpp",
          "linkdesk.so exports platform::zipEntrySize(int), a C++ function made visible"}},
        {"guard_escapes",
         Rule(house::unguardedExports),
         {"thrown.cpp: _THROWS works on after its guard: if (got == 0)",
          "after.cpp: _AFTER works on after its guard: return acceptdesk::Checked{got}",
          "braced.cpp: _BRACED works in the guard's argument acceptdesk::Checked{value}",
          "constant.cpp: _CONSTANT works in the guard's argument checked(value)",
          "captured.cpp: _COPIED works in the guard's argument [text]",
          "captured.cpp: _ALL_COPIED works in the guard's argument [=]",
          "lambda.cpp: declares guardExport, a namesake of the guard's entry",
          "lambda.cpp: opens a namespace platform where platform::guardExport may be something else",
          "declared.cpp: declares guardExport, a namesake of the guard's entry"}},
        {"bracketed_include", Rule(house::transportCrossings), {"comm/modem/line.cpp -> comm/tcp/coder.h"}},
        {"bracketed_include", Rule(house::includesBetweenRooms), {"comm/modem/line.cpp -> comm/tcp/coder.h"}},
        {"macro_include",
         Rule(house::includesBetweenRooms),
         {"modules/acceptdesk/decisions.cpp -> modules/queuedesk/queue_rows.h",
          "modules/acceptdesk/refusals.cpp -> modules/queuedesk/queue_rows.h"}},
        {"plugins_apart",
         Rule(house::includesBetweenRooms),
         {"modules/acceptdesk/decisions.cpp -> modules/queuedesk/queue_rows.h",
          "modules/acceptdesk/refusals.cpp -> modules/queuedesk/queue_rows.h"}},
    };
    for (const auto& [fixture, rule, refused] : cases) {
        const house::Tree tree = house::readTree(std::filesystem::path(HOUSE_FIXTURES) / fixture);
        ASSERT_THAT(tree.sources, testing::Not(IsEmpty())) << fixture;
        const std::vector<std::string> found = rule(tree);
        for (const std::string& refusal : refused)
            EXPECT_THAT(found, testing::Contains(testing::HasSubstr(refusal))) << fixture;
    }
}

}  // namespace
