/*
 * Carries documents along the whole road between a practice installation and its bank: into the
 * outgoing base, through both signatures, over one session, and back as decoded answers. The steps
 * share the queue bases on disk and not variables of the class, so a test calls them in that order
 * while an Exchange lives. Coding, decoding and the session are looked up by library and function
 * name through core::getFunction, and thus run the program's own code.
 */
#include "tests/support/exchange/exchange.h"

#include "account/query_table.h"
#include "account/user.h"
#include "account/user_lock.h"
#include "contracts/queue_services.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "shell/dialogs/messages.h"
#include "view/open_document.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace test {

using account::QueueBase;

// The bank takes its folder from the installation, so the practice has to be made before the
// server.
Exchange::Exchange(std::string_view crypto)
    : practice(starter::InstallOptions().bankPort, crypto), server(practice.storedPath("BANK"), practicebank::kAnyPort)
{
    // The port is known only once the server exists, so the setting written at installation is
    // replaced here, before anyone logs in.
    practice.configure("VOR", "port", std::to_string(server.port()));
    // certutil keeps sealdelta's keys, under the profiles that the installation names.
    if (crypto == "delta")
        setenv("DESK_CERTUTIL_PROFILES", practice.path("DATA/certutil.ini").c_str(), 1);
    // An optional, so that the login can wait until the settings above are in place.
    person.emplace(practice);
    EXPECT_TRUE(core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)());
}

void Exchange::prepare(int type, std::string_view content)
{
    const std::string path = core::makeAName(account::getSendPath()).value();
    core::unlockAName(true);
    ASSERT_TRUE(platform::writeFile(path, content) && account::appendTask(path, type, "order", QueueBase::Outgoing));

    // The accountant is asked only if the director's call answers false; the test fails if both
    // do.
    auto* code = core::getFunction(contracts::kQueueLibrary, contracts::kCodeSingle);
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    EXPECT_TRUE(code(queue, kDirector, Practice::kPassPhrase, false) ||
                code(queue, kAccountant, Practice::kPassPhrase, false));
}

bool Exchange::queueOrder(std::string_view content, std::string_view comment)
{
    account::setCurQuery(QueueBase::Outgoing);  // as the preparation screen does for the views it opens
    wxf::OpenDocument document(practicebank::kPaymentType, account::getSendPath(), {});
    document.task() = core::SimpleTask::fromText(content);
    return document.save(std::string(comment));
}

// Walks the whole base once for each signer, the director first. The status is read again before
// each signature, so a row that has left preparation by the second walk is passed over.
int Exchange::signWaiting()
{
    const account::UserLock lock(account::LockSlot::Signing);
    if (!lock)
        return 0;
    auto* code = core::getFunction(contracts::kQueueLibrary, contracts::kCodeSingle);
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    for (const std::string& signer : {kDirector, kAccountant}) {
        for (bool found = queue.getFirst(); found; found = queue.getNext()) {
            if (account::isInPreparation(queue.row().status()))
                std::ignore = code(queue, signer, Practice::kPassPhrase, false);
        }
    }
    // Counted afresh over the whole base, so rows that were ready before this call are included:
    // one ready earlier and two signed now give 3.
    int ready = 0;
    for (bool found = queue.getFirst(); found; found = queue.getNext())
        ready += queue.row().status() == account::QueueStatus::Ready ? 1 : 0;
    return ready;
}

int Exchange::decodeAnswers()
{
    const account::UserLock lock(account::LockSlot::Decoding);
    if (!lock)
        return 0;
    auto* decode = core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneDecode);
    account::QueryTable& answers = *account::openBase(QueueBase::Incoming);
    int decoded = 0;
    for (bool found = answers.getFirst(); found; found = answers.getNext()) {
        // An empty dest marks an answer that is still to be decoded. The decoder is given the base
        // and not the row, so it is called while the walk stands on that row.
        if (answers.row().dest().empty() &&
            decode(QueueBase::Incoming, kDirector, Practice::kPassPhrase) == contracts::CodingResult::Done)
            ++decoded;
    }
    return decoded;
}

int Exchange::runSession()
{
    // As in start mode 4, where nobody is there to close a box.
    shell::installConsoleMessages();
    const int result =
        core::getFunction(contracts::kSessionLibrary, contracts::kCallMakeSeance)(kDirector, Practice::kPassPhrase);
    shell::installMessageBoxes();
    return result;
}

std::vector<std::string> Exchange::columnOf(QueueBase base, std::string_view column)
{
    std::vector<std::string> values;
    // A table object of its own, not the one that openBase gives the steps above.
    account::QueryTable table(base);
    for (bool found = table.getFirst(); found; found = table.getNext())
        values.push_back(table.row().text(column));
    return values;
}

}  // namespace test
