#include "account/user.h"
#include "comm/linkdesk/queues/received_archives.h"
#include "comm/linkdesk/tests/zip_writer.h"
#include "platform/os/file_system.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace linkdesk {
namespace {

using account::QueueBase;
using testing::ElementsAre;

class Archives : public testing::Test, protected test::UserFolder {
protected:
    static constexpr int kCompanion = 1, kArchive = 2;

    Archives()
    {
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
    static test::Texts unpack()
    {
        unpackReceivedArchives(queue(QueueBase::Auxiliary), [](std::string_view name) -> std::optional<std::string> {
            if (name != "signed" || !platform::writeFile(account::getRecievePath() + "_signed", "plain"))
                return std::nullopt;
            return "_signed";
        });
        return columnOf("STAT", QueueBase::Auxiliary);
    }

    [[nodiscard]] test::Texts unpacked() const
    {
        test::Texts files;
        for (const platform::FileInfo& file : platform::listFolder(account::getRecievePath())) {
            if (!file.name.ends_with(".zip") && file.name != "counter.dat")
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

    EXPECT_THAT(unpack(), ElementsAre("1", "2", "2", "3", "3"));
    EXPECT_THAT(unpacked(), ElementsAre());
}

TEST_F(Archives, LeaveNothingWhenDamaged)
{
    std::string bytes = folder.read(kReceive + "good.zip");
    folder.write(kReceive + "flipped.zip", bytes.replace(bytes.find("third"), 1, "T"));
    folder.write(kReceive + "text.zip", "no archive");
    for (const char* name : {"flipped.zip", "text.zip", "absent.zip"}) {
        add(kArchive, name, name);
        add(kCompanion, "signed", name);
    }

    EXPECT_THAT(unpack(), ElementsAre("3", "4", "3", "4", "3", "4"));
    EXPECT_THAT(unpacked(), ElementsAre());
}

}  // namespace
}  // namespace linkdesk
