#include "account/auxiliary_bases.h"
#include "account/user.h"
#include "documents/tests/list_fixture.h"
#include "platform/os/file_system.h"
#include "tests/support/full_disk.h"

#include <filesystem>

namespace docdesk {
namespace {

using contracts::Transfer;

class Moving : public ListFixture {
protected:
    Moving()
    {
        share();
        addArchive();
        source = addOrder("order");
        folder.write(kSend + "coded.sgn", std::string(5000, 'c'));
        setColumn("DEST", "coded.sgn");
        setColumn("LENDST", "5000");
        setColumn("ID_RECEIVE", "B0000001");
        setColumn("STAT", "1");
        content = folder.read(kSend + source);
        show();
    }

    bool sendTo(std::string_view entry, Transfer transfer = Transfer::Move)
    {
        return shell.CallEntry(entry, contracts::Origin::Outgoing, transfer, entries.selection());
    }

    std::shared_ptr<account::QueryTable> archive7()
    {
        return account::openArch(QueueBase::OutgoingArchive, folder.path("OLD"));
    }

    void expectNothingMoved()
    {
        EXPECT_THAT(boxes.questions, ElementsAre("Ошибка при копировании файла\nПродолжать ?"));
        EXPECT_THAT(columnOf("SOURCE"), ElementsAre(source));
        EXPECT_EQ(folder.read(kSend + source), content);
        EXPECT_TRUE(folder.exists(kSend + "coded.sgn"));
        EXPECT_FALSE(archive7()->getFirst());
        EXPECT_THAT(platform::listFolder(folder.path("OLD/SEND"), "*.req"), IsEmpty());
    }

    std::string source;
    std::string content;
};

TEST_F(Moving, ToAnotherArchiveRenamesTheFilesAndKeepsTheStamp)
{
    folder.write("OLD/SEND/" + source, "another document");
    const std::string guid = queue().row().guid();
    account::CodeWords before{};
    account::getCodeLine(queue(), before);

    ASSERT_TRUE(sendTo("ARCH_OUT@7"));

    const auto archive = archive7();
    ASSERT_TRUE(archive->getFirst());
    const account::QueueRow row = archive->row();
    EXPECT_NE(row.source(), source);
    EXPECT_EQ(row.dest(), "_" + row.source());
    EXPECT_EQ(folder.read("OLD/SEND/" + row.source()), content);
    EXPECT_EQ(folder.read("OLD/SEND/" + row.dest()), std::string(5000, 'c'));
    EXPECT_EQ(row.guid(), guid);
    EXPECT_EQ(row.bankId(), "B0000001");
    account::CodeWords after{};
    EXPECT_EQ(account::getCodeLine(*archive, after), account::CodeState::Valid);
    EXPECT_EQ(after, before);

    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    EXPECT_FALSE(folder.exists(kSend + source) || folder.exists(kSend + "coded.sgn"));
    EXPECT_EQ(account::QueueRow(*account::getArchBase()).number("NUM"), 0) << "the register has moved";
}

TEST_F(Moving, ToTheWorkingArchiveKeepsTheNames)
{
    EXPECT_TRUE(send(Command::MoveToArchive));
    EXPECT_THAT(columnOf("SOURCE", QueueBase::OutgoingArchive), ElementsAre(source));
    EXPECT_THAT(columnOf("DEST", QueueBase::OutgoingArchive), ElementsAre("coded.sgn"));
    EXPECT_TRUE(folder.exists(kSend + source) && folder.exists(kSend + "coded.sgn"));
    EXPECT_THAT(shownRows(list()), IsEmpty());
}

TEST_F(Moving, ACopyForPreparationStartsOver)
{
    send(Command::CopyToPreparation);
    EXPECT_THAT(columnOf("STAT"), ElementsAre("1", "12"));
    EXPECT_THAT(columnOf("ID_RECEIVE"), ElementsAre("B0000001", ""));
    EXPECT_THAT(columnOf("LENDST"), ElementsAre("5000", ""));
    EXPECT_THAT(columnOf("DEST"), ElementsAre("coded.sgn", ""));
    EXPECT_NE(columnOf("SOURCE")[1], source);
    EXPECT_EQ(folder.read(kSend + columnOf("SOURCE")[1]), content);
}

TEST_F(Moving, BackToPreparationDropsOnlyTheCodedFile)
{
    filterOrders();
    send(Command::MoveToPreparation);
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre(source));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12"));
    EXPECT_TRUE(folder.exists(kSend + source));
    EXPECT_FALSE(folder.exists(kSend + "coded.sgn"));
}

TEST_F(Moving, APlainDocumentKeepsBothItsNames)
{
    setColumn("DEST", source);
    sendTo("ARCH_OUT@7");
    const auto archive = archive7();
    ASSERT_TRUE(archive->getFirst());
    EXPECT_EQ(folder.read("OLD/SEND/" + archive->row().dest()), content);
}

TEST_F(Moving, ANameWithAFolderCountsAsMissing)
{
    setColumn("DEST", "..\\qtype.dat");
    sendTo("ARCH_OUT@7");
    const auto archive = archive7();
    ASSERT_TRUE(archive->getFirst());
    EXPECT_EQ(archive->row().dest(), "");
    EXPECT_TRUE(folder.exists(kUser + "qtype.dat"));
}

TEST_F(Moving, FailsWholeWhenTheArchiveIsLocked)
{
    const auto other = archive7();
    ASSERT_TRUE(other->lockWrite());
    sendTo("ARCH_OUT@7");
    expectNothingMoved();
}

TEST_F(Moving, FailsWholeOnAShortWrite)
{
    archive7();
    {
        const test::FullDisk disk(2000);
        sendTo("ARCH_OUT@7");
    }
    expectNothingMoved();
}

TEST_F(Moving, FailsWholeWhenAFileCannotBeRead)
{
    const auto busy = platform::File::open(folder.path(kSend + "coded.sgn"),
                                           {.access = platform::Access::ReadWrite, .deny = platform::Deny::All});
    ASSERT_TRUE(busy);
    sendTo("ARCH_OUT@7");
    expectNothingMoved();
}

TEST_F(Moving, FailsWholeWhenTheOldRowCannotBeDeleted)
{
    account::QueryTable other(QueueBase::Outgoing);
    ASSERT_TRUE(other.getFirst() && other.lockRecord());
    const contracts::SelectedDoc document{&queue(), account::getSendPath(), QueueBase::Outgoing};
    entries.copyDocs(shell.entries["ARCH_OUT@7"], Transfer::Move, {[&] { return &document; }, [] { return nullptr; }});
    expectNothingMoved();
}

TEST_F(Moving, ADocumentOnTwoListsKeepsItsFilesUntilTheLastRowGoes)
{
    // As a move into the working archive leaves it when it stops between its two rows.
    account::QueryTable& archive = queue(QueueBase::OutgoingArchive);
    account::QueueRow(archive).clear();
    archive.assignByName(queue());
    ASSERT_TRUE(archive.insertRecord());

    boxes.answers = {1, 1};
    filterOrders();
    EXPECT_TRUE(send(Command::Delete));
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    EXPECT_TRUE(folder.exists(kSend + source) && folder.exists(kSend + "coded.sgn"));

    show(QueueBase::OutgoingArchive);
    EXPECT_TRUE(send(Command::Delete));
    EXPECT_THAT(columnOf("SOURCE", QueueBase::OutgoingArchive), IsEmpty());
    EXPECT_FALSE(folder.exists(kSend + source) || folder.exists(kSend + "coded.sgn"));
}

TEST_F(Moving, AnUnreachableArchiveShowsAnErrorAndNoRows)
{
    sendTo("ARCH_OUT@7");
    show(QueueBase::OutgoingArchive);
    EXPECT_FALSE(entries.findArch("ARCH_OUT@8"));
    ASSERT_TRUE(entries.findArch("ARCH_OUT@7") && entries.setCurArch(*screen, QueueBase::OutgoingArchive));
    EXPECT_THAT(shownRows(list()), ElementsAre("order"));

    markFromTop(1);
    EXPECT_EQ(shell.sum, "1=00") << "the sum comes from the archive's own folder";

    std::filesystem::rename(folder.path("OLD"), folder.path("GONE"));
    EXPECT_FALSE(entries.setCurArch(*screen, QueueBase::OutgoingArchive));
    EXPECT_EQ(boxes.errors.size(), 1U);
    EXPECT_THAT(shownRows(list()), IsEmpty());
    EXPECT_EQ(shell.selected, 0);
}

}  // namespace
}  // namespace docdesk
