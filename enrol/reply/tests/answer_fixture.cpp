/*
 * Sets up a user, a bank and an authority with real keys and certificates, and builds the answers
 * that the tests feed to the module. The constructor goes in a fixed order: the authority, the
 * user's key, the certificates, then the settings and document types that refer to them. A test
 * composes an answer from letter() and other entries with answerOf(), and receive() turns its
 * bytes into a file and a row of the incoming queue.
 */
#include "enrol/reply/tests/answer_fixture.h"

#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "contracts/shell_services.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/authority.h"
#include "platform/os/file_system.h"

#include <QWidget>

// The documents of the answers open over the main window.
EXPORTED QWidget* _GET_MAIN_APPLICATION()
{
    // The tests have no main window, so the documents open without a parent.
    return nullptr;
}
CHECK_EXPORT(contracts::kGetMainApplication, _GET_MAIN_APPLICATION);

namespace enrolreply {
namespace {

using namespace platform::certs;

// Unwraps an outcome or throws with its code. The gtest ASSERT macros cannot serve here, as they
// need a function that returns void.
template <class T>
T required(Outcome<T> outcome, const char* what)
{
    if (!outcome)
        throw std::runtime_error(std::string(what) + " failed with " + std::to_string(number(outcome.code())));
    return std::move(outcome).value();
}

}  // namespace

AnswerTest::AnswerTest()
    : authority(required(
          starter::PracticeAuthority::create(folder.path("authority"), "Учебный удостоверяющий центр", "ECR3410", ""),
          "the authority"))
{
    // The key has to exist before issueFor, which loads the keys from this carrier.
    if (sealalpha(contracts::kMakeCarrierKey)(true, keyPath, kPassword).code != 0)
        throw std::runtime_error("no key");
    ownCertificate = *platform::readFile(issueFor(keyPath, "Иванов Иван Петрович"));

    const std::string bankCarrier = folder.path("bank") + "/";
    const std::string bankFile = required(authority.enrol(bankCarrier, "Учебный банк", "vault"), "the bank");
    bankCertificate = *platform::readFile(account::remakePath(bankFile));
    folder.write("mespro/bank/bank.pem", bankCertificate);
    setSetting("SetMP", "DirBankCert", "mespro\\bank\\");
    setSetting("SetMP", "BankCert", "bank.pem");

    core::TaskINI* settings = account::getZBR_INIT();
    // CertFile stays empty: this is the key that still waits for its certificate.
    settings->add("KeyMP").add(
        {{"IdentRSA", kDirector}, {"StatRSA", "0"}, {"KeyPath", keyPath}, {"CertPath", certPath}, {"CertFile", ""}});
    settings->setModified();
    if (!settings->save())
        throw std::runtime_error("no settings");
    // 274 is left out; a test that wants a type the module does not handle adds it itself.
    for (const int type : {267, 269, 271, 272, 273, 275})
        addType({{"TYPE", std::to_string(type)},
                 {"TNAME", "ANSWER" + std::to_string(type)},
                 {"STAT", "0"},
                 {"DLL", "enrolreply.dll"}});
}

std::string AnswerTest::issueFor(const std::string& carrierPath, std::string_view commonName) const
{
    const Keys keys = required(Keys::load(carrierPath, WIN2DOS(kPassword)), "the keys");
    const std::string request = required(makeRequest(keys, test::subjectNamed(commonName)), "a request");
    const Certificate certificate = required(authority.issue(request), "issuing");
    // Shared by all tests of the process, so that no two certificates get the same file name.
    static int issued = 0;
    return folder.write("issued/" + std::to_string(++issued) + ".pem", certificate.pem());
}

Entry AnswerTest::letter(const std::vector<std::tuple<std::string, std::string, int>>& listed)
{
    std::string text;
    // One SIGN section for each certificate. Only the name is converted to the DOS encoding; file
    // and type are written as given.
    for (const auto& [name, file, type] : listed)
        text += "[SIGN]\r\nNAME = " + platform::dosFromUtf8(name) + "\r\nFILE = " + file +
                "\r\nTYPE = " + std::to_string(type) + "\r\n\r\n";
    return {"letter.msg", text};
}

std::string AnswerTest::answerOf(const std::vector<Entry>& entries)
{
    core::MemoryDevice output;
    for (const auto& [name, bytes] : entries)
        if (!core::uu_encodeBytes(output, bytes, name))
            throw std::runtime_error("not encoded");
    return output.bytes();
}

std::string AnswerTest::foreignMark()
{
    return "\r\n\r\n" +
           platform::dosFromUtf8("  ******************** Информация системы Финдеск *******************\r\n"
                                 "  ***         На данном документе отсутствовала подпись банка         ***\r\n") +
           "  " + std::string(71, '*') + "\r\n";
}

std::string AnswerTest::receive(std::string_view bytes, int type, bool decoded) const
{
    static int received = 0;
    const std::string source = "ans" + std::to_string(++received) + ".dat";
    // The third file, if decoded, is _ans3.dat with the source ans3.dat; if not, both columns of
    // the queue row say ans3.dat.
    const std::string dest = decoded ? "_" + source : source;
    const std::string path = folder.write(kReceive + dest, bytes);
    if (!account::appendTask(path, type, "Ответ банка"_dos, account::QueueBase::Incoming))
        throw std::runtime_error("not queued");
    account::QueueRow row(queue(account::QueueBase::Incoming));
    row.setSource(source);
    row.setDest(dest);
    if (!row.table().updateRecord())
        throw std::runtime_error("not updated");
    return dest;
}

std::vector<std::string> AnswerTest::certificatesIn(std::string_view folderName) const
{
    std::vector<std::string> pems;
    for (const StoredCertificate& stored : platform::certs::certificatesIn(folder.path(folderName)))
        pems.push_back(stored.certificate.pem());
    return pems;
}

core::SimpleTask AnswerTest::savedSettings() const
{
    // Read from the disk, so a test can tell what was saved from what only changed in memory.
    return core::SimpleTask::fromText(folder.read(kUser + "zbr.ini"));
}

}  // namespace enrolreply
