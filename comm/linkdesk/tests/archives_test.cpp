#include "account/user.h"
#include "comm/linkdesk/queues/received_archives.h"
#include "comm/linkdesk/tests/zip_writer.h"
#include "platform/os/file_system.h"
#include "platform/zip/tests/zip_bomb.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace linkdesk {
namespace {

using account::QueueBase;
using testing::ElementsAre;

class Archives : public testing::Test, protected test::UserFolder {
protected:
    // These are the statuses that rows start with, so a row still showing its number afterwards
    // was left alone.
    static constexpr int kCompanion = 1, kArchive = 2;

    Archives()
    {
        // The folder entry must yield no file, and the two names that lead out of the receive
        // folder must not be used. Three files with contents are left to unpack.
        test::writeZip(folder.write(kReceive + "good.zip", ""),
                       {{"one.txt", "first"}, {"folder/", ""}, {"../../zbr.ini", "second"}, {"/tmp/x", "third"}});
    }

    static void add(int status, std::string_view source, std::string_view pairingKey)
    {
        const account::QueueRow row = queue(QueueBase::Auxiliary).row();
        row.setStatus(account::QueueStatus{status});
        row.setSource(source);
        row.setDest(pairingKey);
        ASSERT_TRUE(row.table().insertRecord());
    }

    /// Gives the statuses afterwards. Decoding leaves a plain companion beside the archive, as it does for real.
    static test::Texts unpack(const platform::ZipLimits& limits = {})
    {
        // Any name but "signed" counts as a failed decoding. The plain file really is written, so
        // a test that expects an empty folder also proves that the unpacking removed it.
        const auto decode = [](std::string_view name) -> std::optional<std::string> {
            if (name != "signed" || !platform::writeFile(account::getRecievePath() + "_signed", "plain"))
                return std::nullopt;
            return "_signed";
        };
        unpackReceivedArchives(queue(QueueBase::Auxiliary), decode, limits);
        return columnOf("STAT", QueueBase::Auxiliary);
    }

    [[nodiscard]] test::Texts unpacked() const
    {
        test::Texts files;
        for (const platform::FileInfo& file : platform::listFolder(account::getRecievePath())) {
            // Archives stay where they are and are skipped, but a folder is listed even if its
            // name ends in .zip. A work folder such as cgood.zip left behind would therefore fail
            // the test.
            if ((file.isFolder || !file.name.ends_with(".zip")) && file.name != "counter.dat")
                files.push_back(file.name + ":" + folder.read(kReceive + file.name));
        }
        return files;
    }
};

TEST_F(Archives, AreUnpackedOnceUnderNamesOfTheCounter)
{
    add(kArchive, "good.zip", "KEY");
    add(kArchive, "good.zip", "KEY");
    add(kCompanion, "signed", "KEY");

    // One companion vouches for one archive: the first row uses it up, and the second waits with
    // its 2.
    EXPECT_THAT(unpack(), ElementsAre("4", "2", "4"));
    EXPECT_THAT(unpacked(), ElementsAre("c00001.req:first", "c00002.req:second", "c00003.req:third"));
}

TEST_F(Archives, NeedACompanionThatTheBankSigned)
{
    add(kCompanion, "signed", "");
    add(kArchive, "good.zip", "");
    add(kArchive, "good.zip", "ALONE");
    add(kCompanion, "forged", "KEY");
    add(kArchive, "good.zip", "KEY");

    // Rows with an empty key are not a pair, and an archive without a companion waits. Only the
    // companion that fails to decode turns its own row and its archive's to 3.
    EXPECT_THAT(unpack(), ElementsAre("1", "2", "2", "3", "3"));
    EXPECT_THAT(unpacked(), ElementsAre());
}

TEST_F(Archives, LeaveNothingWhenDamaged)
{
    std::string bytes = folder.read(kReceive + "good.zip");
    // Changing one letter of the contents keeps every size and offset, so only the checksum gives
    // the damage away. The search works because the writer stores the text uncompressed.
    folder.write(kReceive + "flipped.zip", bytes.replace(bytes.find("third"), 1, "T"));
    folder.write(kReceive + "text.zip", "no archive");
    for (const char* name : {"flipped.zip", "text.zip", "absent.zip"}) {
        // The archive's name doubles as the key, which keeps the three pairs apart.
        add(kArchive, name, name);
        add(kCompanion, "signed", name);
    }

    // The companions end as 4, since they decoded well; only the archives are refused. The intact
    // files ahead of the damaged one must not remain either.
    EXPECT_THAT(unpack(), ElementsAre("3", "4", "3", "4", "3", "4"));
    EXPECT_THAT(unpacked(), ElementsAre());
    EXPECT_THAT(boxes.errors, ElementsAre("Архив flipped.zip не распакован: он повреждён",
                                          "Архив text.zip не распакован: он повреждён",
                                          "Архив absent.zip не распакован: он повреждён"));
}

TEST_F(Archives, ThatExpandTooFarAreRefusedByName)
{
    // The archive expands to 20 MiB of zeros.
    ASSERT_TRUE(test::writeZeros(folder.path(kReceive + "bomb.zip"), std::uint64_t{20} << 20));
    const struct {
        std::string_view archive;
        platform::ZipLimits limits;
        std::vector<std::string> statuses;
        std::string message;
    } cases[] = {
        {"bomb.zip", {}, {"3", "4"}, "Архив bomb.zip не распакован: он сжат сильнее, чем сжимаются документы"},
        {"good.zip",
         {.spareBytes = UINT64_MAX / 2},
         {"2", "1"},
         "Архив good.zip не распакован: на диске не хватает места.\nОн будет распакован после следующего сеанса связи"},
    };
    // Too strong a compression is final and gives 3. A lack of space leaves both rows at 2 and 1,
    // so a later run can try the same pair again; no disk has the spare bytes that the second case
    // demands.
    for (const auto& [archive, limits, statuses, message] : cases) {
        account::QueryTable& auxiliary = queue(QueueBase::Auxiliary);
        // Without emptying the queue, the rows of the case before would show up among the
        // statuses.
        while (auxiliary.getFirst())
            ASSERT_TRUE(auxiliary.deleteRecord());
        add(kArchive, archive, "KEY");
        add(kCompanion, "signed", "KEY");
        boxes.clear();

        EXPECT_EQ(unpack(limits), statuses) << archive;
        EXPECT_THAT(boxes.errors, ElementsAre(message));
        EXPECT_THAT(unpacked(), ElementsAre()) << archive;
    }
}

TEST_F(Archives, AStoppedMoveIsFinishedWithoutDoublingAFile)
{
    // Where the folder cannot rename without replacing, a stop comes between the link of the new name and the
    // removal of the old.
    folder.write(kReceive + "cgood.zip/unpack.lst", "signed\n00001 c00001.req\n00002\n00003\n");
    const std::vector<std::pair<std::string, std::string>> files{
        {"00001", "first"}, {"00002", "second"}, {"00003", "third"}};
    for (const auto& [name, bytes] : files)
        folder.write(kReceive + "cgood.zip/" + name, bytes);
    // The first file now has both names, as the list records for it, while the other two have no
    // new name yet.
    std::filesystem::create_hard_link(folder.path(kReceive + "cgood.zip/00001"), folder.path(kReceive + "c00001.req"));
    add(kArchive, "good.zip", "KEY");
    add(kCompanion, "signed", "KEY");

    EXPECT_THAT(unpack(), ElementsAre("4", "4"));
    // The first file keeps the name it had been given and the others take the next ones. Neither a
    // second copy nor the work folder may be left.
    EXPECT_THAT(unpacked(), ElementsAre("c00001.req:first", "c00002.req:second", "c00003.req:third"));
}

}  // namespace
}  // namespace linkdesk
