#include "kernel/data/taskfile/simple_section.h"
#include "platform/os/export_guard.h"
#include "view/controls.h"
#include "view/list_fields.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace wxf {
namespace {

// The form player calls these exports by name; what its own functions throw back into them must stay in the library.
TEST(ViewExports, TellWhatTheirWorkThrewAndGiveTheirFailure)
{
    std::vector<std::string> told;
    platform::setExportFailureTeller([&](std::string_view text) { told.emplace_back(text); });
    wxfSetWXFFunctions({
        .setView = [](WXObject&, const WinText&, ViewText) { throw std::runtime_error("the list is gone"); },
        .getView = [](WXObject&, ListRow) -> WinText { throw std::runtime_error("the list is gone"); },
    });
    WXObject list;
    list.params = {"SUM,10,Sum"};
    core::SimpleRecord record;
    core::SimpleSection section;

    EXPECT_EQ(getListFields(&list), 0);
    EXPECT_EQ(saveListFields(&list, &record), 0);
    EXPECT_EQ(loadListFields(&list, &record), 0);
    EXPECT_EQ(loadListRecords(&list, &section), 0);
    EXPECT_THAT(told,
                testing::ElementsAre("the list is gone", "the list is gone", "the list is gone", "the list is gone"));

    wxfSetWXFFunctions({});
    platform::setExportFailureTeller({});
}

}  // namespace
}  // namespace wxf
