/*
 * Checks the helpers that work without an open form: message boxes, the rights mask, file copies,
 * the name put in front of a document and the lookup of settings sources. Calls are judged by
 * their return values and by the texts collected in `boxes`. Disk failures last as long as a
 * FullDisk object lives, so a call can be repeated after its block to show what the failure left
 * behind.
 */
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/full_disk.h"
#include "tests/support/user/user_folder.h"
#include "view/controls.h"
#include "view/files.h"
#include "view/messages.h"

#include <gmock/gmock.h>

namespace wxf {
namespace {

using testing::ElementsAre;

class Services : public testing::Test, protected test::UserFolder {};

TEST(WithoutAHost, NothingIsShownAndEverythingIsRefused)
{
    WXDialog dialog;
    errMsg(ErrorText::View);
    EXPECT_EQ(wxfAnswerMessage("?"), 0);
    EXPECT_EQ(wxfRunDialog(dialog), -1);
    EXPECT_FALSE(wxfCheckView(dialog.formObject) || wxfLoadResource("form"));
}

TEST_F(Services, ShowsNumberedAndWindowsTexts)
{
    baseMsg(core::TableStatus::RecordLocked);
    baseMsg(3);
    // Codes without a text add no box, so these four leave no entry in the list below.
    for (const int withoutText : {11, 13, 14, -1})
        errMsg(ErrorText{withoutText});
    // The expected text is cut from 2000 to 1023 bytes. It is written with 0xEF because that is я
    // in code page 866, as 0xFF is in Windows-1251.
    wxfWinErrorMessage(WinText::fromBytes(std::string(2000, '\xFF')));
    EXPECT_THAT(boxes.errors, ElementsAre("Запись занята другим пользователем", "Ошибка базы данных [3]",
                                          platform::toUtf8(std::string(1023, '\xEF'))));
}

TEST_F(Services, AnyOneRightIsEnough)
{
    EXPECT_TRUE(checkRights(Right::Print, Refusal::Show));
    setRights(Right::Edit);
    EXPECT_TRUE(checkRights(Right::Create | Right::Edit, Refusal::Show));
    EXPECT_FALSE(checkRights(Right::Print, Refusal::Silent) || checkRights(Right::Sign, Refusal::Show));
    EXPECT_THAT(boxes.errors, ElementsAre("Действие запрещено"));
}

TEST_F(Services, CopyIsWholeOrReported)
{
    const std::string content(1000, 'x');
    const std::string source = folder.write("source", content);
    const std::string target = folder.path("target");
    {
        const test::FullDisk full(100);
        EXPECT_FALSE(copyFile(target, source, Refusal::Show));
    }
    EXPECT_FALSE(folder.exists("target"));
    // With source and target swapped it is now the absent target that is read, so both shown
    // messages name the same path.
    EXPECT_FALSE(copyFile(source, target, Refusal::Show));
    EXPECT_FALSE(copyFile(folder.path("SOURCE"), source, Refusal::Silent));
    EXPECT_THAT(boxes.errors, testing::AllOf(testing::SizeIs(2), testing::Each("Невозможно открыть файл " + target)));

    EXPECT_TRUE(copyFile(target, source, Refusal::Show));
    EXPECT_EQ(folder.read("target"), content);
}

TEST_F(Services, PifNameGoesInFrontOrTheFileStays)
{
    const std::string content(1000, 'x');
    const std::string path = folder.write("document", content);
    EXPECT_EQ(addPifInfo(path), PifResult::NoSection);
    setSetting("SetPIF", "PifName", "FUND");
    EXPECT_EQ(addPifInfo(path + "x"), PifResult::CannotRead);
    {
        const test::FullDisk full(100);
        EXPECT_EQ(addPifInfo(path), PifResult::CannotWrite);
    }
    // One name followed by all 1000 characters shows that the failed attempt before left neither a
    // name nor a shortened file.
    EXPECT_EQ(addPifInfo(path), PifResult::Done);
    EXPECT_EQ(folder.read("document"), "FUND\n" + content);
}

TEST_F(Services, OpensSettingsSourcesByName)
{
    writeText(kData + "lists.ini", "[A]\nX = 1\n[B]\nX = 2\n");
    const struct {
        std::string_view source, section;
    } cases[] = {{"*SetMod", "SetMod"}, {"<lists>", "A"}, {"<LISTS:B>", "B"}, {"<lists:C>", ""},
                 {"*None", ""},         {"<none>", ""},   {"lists", ""},      {"<", ""}};
    for (const auto& [source, section] : cases) {
        const SettingsSource found = getINI(source);
        EXPECT_EQ(found.section ? found.section->name() : "", section) << source;
        // For <lists:C> the file exists but section C does not, and then the file pointer must be
        // null as well.
        EXPECT_EQ(found.file != nullptr, !section.empty()) << source;
    }
}

}  // namespace
}  // namespace wxf
