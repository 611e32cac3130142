/*
 * Checks the path helpers on tables of paths with both separators, and the folder calls on a real
 * temporary folder.
 */
#include "kernel/data/io/paths.h"

#include "tests/support/folders.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(Paths, SplitAndEndAtEitherSeparator)
{
    // The folder keeps its separator, so folder and name joined give the path again. An empty path
    // stays empty in checkPath(), as a separator would turn it into the root.
    const struct {
        std::string_view path, folder, name, checked;
    } cases[] = {
        {"", "", "", ""},
        {"X.TXT", "", "X.TXT", "X.TXT\\"},
        {"C:\\DATA\\", "C:\\DATA\\", "", "C:\\DATA\\"},
        {"/srv\\DATA/a", "/srv\\DATA/", "a", "/srv\\DATA/a\\"},
        {"/srv/", "/srv/", "", "/srv/"},
    };
    for (const auto& [path, folder, name, checked] : cases) {
        EXPECT_EQ(getFilePath(path), folder);
        EXPECT_EQ(getFileName(path), name);
        EXPECT_EQ(checkPath(path), checked);
    }
}

TEST(Paths, OnlyAShortExtensionIsReplaced)
{
    EXPECT_EQ(setExtention("REPORT.TXT", "LOG"), "REPORT.LOG");
    // Four letters after the dot are part of the name, so the new extension is added. A dot in a
    // folder's name does not count either.
    EXPECT_EQ(setExtention("ARCHIVE.HTML", "LOG"), "ARCHIVE.HTML.LOG");
    EXPECT_EQ(setExtention("DIR.D\\F", "LOG"), "DIR.D\\F.LOG");
    EXPECT_EQ(setExtention("/a:b/d.d/f", "LOG"), "/a:b/d.d/f.LOG");
    EXPECT_EQ(setExtention("REPORT.TXT", ""), "REPORT.TXT");
}

TEST(Paths, ServerNamesTakeTheNetworkForm)
{
    // Only a name between a leading backslash and a colon becomes a server. baseServPath() also
    // takes the first part of a relative path for one.
    const struct {
        std::string_view path, file, base;
    } cases[] = {
        {R"(\ACCOUNTS:\DATA\X.DAT)", R"(\\ACCOUNTS\DATA\X.DAT)", R"(\\ACCOUNTS\DATA\X.DAT)"},
        {R"(C:\DATA\X.DAT)", R"(C:\DATA\X.DAT)", R"(C:\DATA\X.DAT)"},
        {R"(DATA\X.DAT)", R"(DATA\X.DAT)", R"(\\DATA\X.DAT)"},
        {"/run/smb:share/X.DAT", "/run/smb:share/X.DAT", "/run/smb:share/X.DAT"},
    };
    for (const auto& [path, file, base] : cases) {
        EXPECT_EQ(fileServPath(path), file);
        EXPECT_EQ(baseServPath(path), base);
    }
}

TEST(Paths, AFolderIsMadeOnce)
{
    const test::TempFolder folder;
    EXPECT_FALSE(sys_access(folder.path("send")));
    // The folder is made in capitals and found in small letters, with or without the closing
    // separator.
    EXPECT_TRUE(sys_mkdir(folder.path("SEND\\")));
    EXPECT_TRUE(sys_access(folder.path("send")));
    EXPECT_FALSE(sys_mkdir(folder.path("send")));
}

}  // namespace
}  // namespace core
