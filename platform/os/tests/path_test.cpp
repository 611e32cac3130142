/*
 * Checks how stored paths, with DOS bytes, either slash and letters of any case, lead to real
 * UTF-8 paths and back. Further tests cover which names may join a folder, how masks list one and
 * how folders are created, compared and removed. They run on real temporary folders, because the
 * answer depends on what already exists there.
 */
#include "platform/os/encoding.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

TEST(PathResolver, FindsStoredPathsInAnyCaseAndSpelling)
{
    const test::TempFolder folder;
    // `Twin` and `twin` differ only in case, so an exact match has to win over a match in any
    // case.
    for (const auto* name : {"DATA/USERS/Бухгалтер/zbr.ini", "DATA/C00002.REQ", "DATA/Twin", "DATA/twin", "DATA/ЁЖ"})
        folder.write(name, "");

    const struct {
        std::string stored, real;
    } cases[] = {
        {"data\\users\\бухгалтер\\ZBR.INI"_dos, "DATA/USERS/Бухгалтер/zbr.ini"},
        {"DATA\\\\Users//", "DATA/USERS/"},
        {"data\\c00002.req", "DATA/C00002.REQ"},
        {"data\\ёж"_dos, "DATA/ЁЖ"},
        {"data\\twin", "DATA/twin"},
        {"data\\Twin", "DATA/Twin"},
        {"data\\Новая\\File.Txt"_dos, "DATA/Новая/File.Txt"},
        {"data\\?2E?2E?2Fx", "DATA/?2E?2E?2Fx"},
    };
    // Parts that exist take the spelling on disk, as "data" becomes "DATA"; those that don't, such
    // as "Новая/File.Txt", keep their own. The text "?2E?2E?2Fx" must stay as it is and not turn
    // into "../x".
    for (const auto& [stored, real] : cases)
        EXPECT_EQ(resolvePath(folder.path() + stored).native(), folder.path(real));
    EXPECT_EQ(resolvePath(""), "");
}

TEST(PathResolver, LosesNothingOfARealPath)
{
    const test::TempFolder folder;
    // Each name is awkward in its own way: characters outside the DOS page, a backslash that is no
    // separator, text that looks like an escape, and a byte that is not UTF-8.
    for (const std::string name : {"Счета/№1", "josé/文書", "back\\slash", "what?C3", "bad\xFF"}) {
        const std::string real = folder.write(name, name);
        EXPECT_EQ(readFile(storedPath(real)), name);
    }
    EXPECT_EQ(storedPath("/Счета"), "/Счета"_dos);
}

TEST(FileName, OnlyPlainNamesJoinAFolder)
{
    EXPECT_EQ(joinPlainName("SEND", "_c00001.req"), "SEND\\_c00001.req");
    // A separator already there is kept and not doubled, and "..a" is a plain name because only
    // the whole name ".." leads upwards.
    EXPECT_EQ(joinPlainName("/in/", "..a"), "/in/..a");
    for (const std::string_view name : {"", ".", "..", "..\\qtype.dat", "a/b", "C:x", "a\nb"})
        EXPECT_FALSE(joinPlainName("SEND\\", name)) << name;
    // The length is given because a plain literal would end at the zero byte and test only "..".
    EXPECT_FALSE(joinPlainName("SEND\\", std::string_view("..\0x", 4)));
}

TEST(Folder, ListsByMaskInNameOrder)
{
    const test::TempFolder folder;
    for (const auto* name : {"b.UPG", "A.upg", "c.upgx", "README", "sub/x.upg"})
        folder.write(name, "123");
    const auto names = [&](std::string_view mask) {
        std::string joined;
        for (const FileInfo& info : listFolder(folder.path(), mask))
            joined += info.name + (info.isFolder ? "/ " : " ");
        return joined;
    };

    EXPECT_EQ(names("*.upg"), "A.upg b.UPG ");
    // As in DOS, "*.*" also takes names without a dot. `sub/x.upg` appears under no mask, as the
    // listing does not descend.
    EXPECT_EQ(names("*.*"), "A.upg b.UPG c.upgx README sub/ ");
    EXPECT_EQ(names("?.*x"), "c.upgx ");
    EXPECT_EQ(names("readme.*"), "README ");
    EXPECT_TRUE(listFolder(folder.path("missing")).empty());
}

TEST(Folder, IsCreatedBelowWhatExistsAndKnownByAnySpelling)
{
    const test::TempFolder folder;
    folder.write("DATA/x", "");

    // "data" has to find the existing `DATA`; a second folder beside it would leave `DATA/USERS/A`
    // missing.
    ASSERT_TRUE(createFolders(folder.path("data\\USERS\\A\\")));
    EXPECT_TRUE(folder.exists("DATA/USERS/A"));
    EXPECT_FALSE(createFolder(folder.path("data\\users")));
    EXPECT_EQ(lastError(), FileError::Exists);
    EXPECT_FALSE(createFolders(folder.path("DATA/x")));
    EXPECT_TRUE(isSameFile(folder.path("data\\users\\a\\.."), folder.path("DATA/USERS/")));
    EXPECT_FALSE(isSameFile(folder.path("DATA"), folder.path("DATA/USERS")));
    EXPECT_EQ(absolutePath(folder.path("data\\users\\..\\")), folder.path("DATA/"));

    // Files and folders have separate removals, and the one for files refuses even an empty
    // folder.
    EXPECT_FALSE(removeFile(folder.path("DATA/USERS/A/")));
    EXPECT_TRUE(removeFolder(folder.path("DATA/USERS/A/")));
}

}  // namespace
}  // namespace platform
