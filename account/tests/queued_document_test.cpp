/*
 * Drives account::queueDocument against a test user folder and checks the three things that must
 * stay in step: the files in the send folder, the rows of the outgoing base and the returned path
 * or failure. An empty path queues a new document. A path into the send folder replaces the
 * document whose row names that file as its SOURCE. The failure tests then break one step at a
 * time (the name, the file, the row) and look for leftovers from the steps before it.
 */
#include "account/queued_document.h"

#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "kernel/data/io/io_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "tests/support/folder_syncs/folder_syncs.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace account {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class QueuedDocuments : public testing::Test, protected test::UserFolder {
protected:
    static QueuedDocument send(std::string_view path, std::string_view bytes)
    {
        // Unlike the two-argument queueDocument used for set-up, which returns a bare file name,
        // this result holds a full path.
        return account::queueDocument(path, bytes, kPaymentType, "comment");
    }

    /// The outgoing base's file can no longer be read as a table, so every row is refused.
    void refuseRows() const
    {
        // The base is closed first, so that the next use has to open the spoilt file instead of
        // going on with an open table.
        closeBase(QueueBase::Outgoing);
        folder.write(kUser + "quar1out.dbf", "not a table");
    }

    [[nodiscard]] std::vector<std::string> sendFolder() const
    {
        std::vector<std::string> names;
        // The name counter lives among the documents and is left out. The iterator promises no
        // order, so ElementsAre on the result suits a folder with at most one document.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path(kSend)))
            if (entry.path().filename() != "counter.dat")
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(QueuedDocuments, QueuesANewDocumentOnlyOnceItsNameIsOnTheDisk)
{
    // Must exist before the document is sent, or the sync of the folder would go unseen.
    const test::FolderSyncs syncs;
    const auto queued = send({}, "text");
    ASSERT_TRUE(queued);
    EXPECT_EQ(*queued, getSendPath() + "c00001.req");
    EXPECT_EQ(folder.read(kSend + "c00001.req"), "text");
    EXPECT_TRUE(syncs.saw(folder.path(kSend), "c00001.req"));
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("c00001.req"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("comment"));
}

TEST_F(QueuedDocuments, ARefusedRowTakesBackWhatTheFileDid)
{
    const std::string stored = queueDocument(kPaymentType, "old");
    // Comes after the set-up, which itself needs a working base to add its row.
    refuseRows();

    const auto added = send({}, "new");
    EXPECT_FALSE(added);
    EXPECT_EQ(added.failure(), QueueFailure::NotQueued);
    EXPECT_THAT(sendFolder(), ElementsAre(stored));

    const auto replaced = send(getSendPath() + stored, "new");
    EXPECT_FALSE(replaced);
    EXPECT_EQ(replaced.failure(), QueueFailure::NotQueued);
    // The replaced document keeps both its name and its bytes when its row cannot be changed.
    EXPECT_EQ(folder.read(kSend + stored), "old");
}

TEST_F(QueuedDocuments, ReplacesADocumentUnderANewNameAndStartsItsRowAfresh)
{
    const std::string stored = queueDocument(kPaymentType, "old");
    const auto queued = send(getSendPath() + stored, "new");
    ASSERT_TRUE(queued);
    EXPECT_EQ(*queued, getSendPath() + "c00002.req");
    // The counter stood at 1 after the set-up, so the replacement draws 2. One file and one SOURCE
    // show that the row was moved, not joined by a second.
    EXPECT_THAT(sendFolder(), ElementsAre("c00002.req"));
    EXPECT_EQ(folder.read(kSend + "c00002.req"), "new");
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("c00002.req"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("comment"));
}

TEST_F(QueuedDocuments, AMovedRowKeepsItsStatusOnlyWhenAskedAndUnsigned)
{
    const struct {
        MovedStatus status;
        bool isSigned;
        QueueStatus after;
    } cases[] = {
        {MovedStatus::Restarted, false, QueueStatus::NeedsBothSignatures},
        {MovedStatus::KeptUnlessSigned, false, QueueStatus::NeedsFirstSignature},
        {MovedStatus::KeptUnlessSigned, true, QueueStatus::NeedsBothSignatures},
    };
    for (const auto& [status, isSigned, after] : cases) {
        const std::string stored = queueDocument(kPaymentType, "old");
        const QueueRow row = queue().row();
        row.setStatus(QueueStatus::NeedsFirstSignature);
        // A signed document has a second file, here _c00001.req for c00001.req in the first such
        // naming, and its row names that file as DEST.
        if (isSigned) {
            folder.write(kSend + "_" + stored, "signed");
            row.setDest("_" + stored);
        }
        ASSERT_TRUE(queue().updateRecord());
        const auto moved =
            account::queueDocument(getSendPath() + stored, "new", kPaymentType, "comment", outgoingQueue(), status);
        ASSERT_TRUE(moved);
        // Rows of earlier passes stay in the base, so the moved row is looked up by its new name
        // before its status is read.
        ASSERT_TRUE(queue().findSource(core::getFileName(*moved)));
        EXPECT_EQ(queue().row().status(), after) << isSigned;
        // The signed file belonged to the old bytes, so both the DEST and the file itself have to
        // go.
        EXPECT_EQ(queue().row().dest(), "");
        EXPECT_FALSE(folder.exists(kSend + stored) || folder.exists(kSend + "_" + stored));
    }
}

TEST_F(QueuedDocuments, AFileThatNoRowNamesIsLeftWhereItIs)
{
    // As a document opened by its DEST, where no row names it as its SOURCE.
    folder.write(kSend + "_c00009.req", "theirs");
    // The path names an existing file but no SOURCE, so the call queues a new document and leaves
    // that file alone.
    const auto queued = send(getSendPath() + "_c00009.req", "new");
    ASSERT_TRUE(queued);
    EXPECT_EQ(folder.read(kSend + "_c00009.req"), "theirs");
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre(core::getFileName(*queued)));
}

TEST_F(QueuedDocuments, WritesATaskDocumentUnderItsDrawnNameOrNamesItInTheFailure)
{
    core::SimpleTask task;
    task.setRec("PAYMENT").add("SUM", "100");
    const auto queued = account::queueDocument({}, task, kPaymentType, "comment");
    ASSERT_TRUE(queued);
    EXPECT_EQ(folder.read(kSend + "c00001.req"), task.toText().value());

    task.setRec("PAYMENT").add("TEXT", std::string(core::kMaxLineLength, 'x'));  // no line of the format holds it
    const auto refused = account::queueDocument({}, task, kPaymentType, "comment");
    EXPECT_EQ(refused.failure(), QueueFailure::NotWritten);
    // A failed result still carries the path it tried. The number 2 was drawn before the write
    // failed, yet neither a file nor a row remains for it.
    EXPECT_EQ(*refused, getSendPath() + "c00002.req");
    EXPECT_THAT(sendFolder(), ElementsAre("c00001.req"));
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("c00001.req"));
}

TEST_F(QueuedDocuments, QueuesNothingWithoutAFreeName)
{
    std::filesystem::create_directories(folder.path(kSend + "counter.dat"));  // no counter, so no name
    const auto queued = send({}, "text");
    EXPECT_FALSE(queued);
    // NotWritten, not NotQueued: the attempt ends before a row is tried.
    EXPECT_EQ(queued.failure(), QueueFailure::NotWritten);
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
}

}  // namespace
}  // namespace account
