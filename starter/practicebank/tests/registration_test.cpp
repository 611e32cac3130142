/*
 * Plays the customer of a practice bank: builds registration letters, hands them to the bank as
 * documents and opens the answers that it queues. A letter carries an XML form and certificate
 * requests, tied together by the requests' file names; the private keys stay on the customer's
 * carrier, where the issued certificates are matched to them later. One fixture starts with a bank
 * that works with certificates but knows no signers, the other with a bank that works with RSA
 * keys and has to switch over. Both can build the bank anew on the same folder, which tests what
 * it stored there.
 */
#include "comm/parcel/parcel.h"
#include "crypto/providers/shared/registration_request.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/values/characters.h"
#include "platform/certs/certs.h"
#include "platform/os/format_text.h"
#include "starter/practicebank/bank.h"
#include "starter/practicebank/registration_request.h"
#include "starter/practiceca/practice_authority.h"
#include "starter/practiceca/registration_answer.h"
#include "tests/support/folders.h"
#include "tests/support/keys/test_keys.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

using namespace platform::certs;
using testing::ElementsAre;

// One signature of a registration form. The file name is the link between its three places: the
// signature element, the organisation's sign element that gives the role, and the uuencoded entry
// with the request.
struct Key {
    std::string name;  ///< of the signature, UTF-8
    std::string file;  ///< of its request in the letter
    int role = 0;
};

/// A letter as the client's registration programs write it: the XML and the requests as uuencoded entries.
std::string letterOf(std::string_view xml, const std::vector<std::pair<std::string, std::string>>& requests)
{
    // The header lists the entries before they follow: the XML body first, then one line for each
    // request.
    std::string header = "@-ZBR_ADM\r\n*letter.msg 0\r\n";
    for (const auto& [file, request] : requests)
        header += "# " + file + " 0\r\n";
    core::MemoryDevice letter(header + ";Запрос вход в систему\r\n"_dos);
    // The device already holds the header, so the entries have to be written after its end.
    letter.seek(0, core::Whence::End);
    EXPECT_TRUE(core::uu_encodeBytes(letter, xml, "letter.msg"));
    for (const auto& [file, request] : requests)
        EXPECT_TRUE(core::uu_encodeBytes(letter, request, file));
    return letter.bytes();
}

// The forms declare windows-1251, while the literals of this file are UTF-8, so names pass through
// here before they go into the XML.
std::string win(std::string_view utf8)
{
    return platform::winFromUtf8(utf8).bytes();
}

// Puts names into the XML as they are, without escaping. A caller whose organisation name has an
// ampersand or angle brackets must pass it escaped, as letterFor does.
std::string registrationXml(std::string_view type, const std::vector<Key>& keys, std::string_view organisation)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<registration-request>\r\n";
    xml += formatText("<request-type type=\"%s\"/>\r\n  <unix-login>demo</unix-login>\r\n", type);
    // The signatures all get the same uid, {0}, so nothing but the name and the file tells them
    // apart.
    for (const Key& key : keys)
        xml += formatText("  <signature>\r\n    <uid>{0}</uid>\r\n    <unique-name>%s</unique-name>\r\n"
                          "    <file name=\"%s\"/>\r\n    <!-- %s-->\r\n    <issue-date>30.12.1899</issue-date>\r\n"
                          "  </signature>\r\n",
                          win(key.name), key.file, win("Паспортные данные"));
    xml += formatText("  <organization>\r\n    <account>40702810500000012345</account>\r\n"
                      "    <full-name>%s</full-name>\r\n    <sign-count>2</sign-count>\r\n"
                      "    <signature-conformity>\r\n",
                      win(organisation));
    // Roles are given apart from the signatures and refer to them by file: a key {"Вторая",
    // "c00002.req", 2} becomes num="2" filename="c00002.req".
    for (const Key& key : keys)
        xml += formatText("      <sign num=\"%d\" filename=\"%s\"/>\r\n", key.role, key.file);
    return xml + "    </signature-conformity>\r\n  </organization>\r\n</registration-request>\r\n";
}

/// The practice authority and the bank's carrier in the bank's folder, the bank on them, and a customer's carrier for
/// the keys that it registers.
class BankDesk : public testing::Test {
protected:
    /// The bank's folder is a subfolder of `root` (empty: the root itself) and gets these settings.
    void open(const test::TempFolder& root, const std::string& subfolder, std::string_view settings)
    {
        // The order matters: the authority must exist before it can enrol the bank, and keys,
        // folders and bank.ini must be in place before restart() builds the bank on them.
        authority = *starter::PracticeAuthority::create(root.path(subfolder + "CA/"), "Authority", "ECR3410", "");
        bankCertificate = *Certificate::readFile(*authority->enrol(root.path(subfolder + "CARRIER/"), "Bank", ""));
        // Makes the CLIENTS folder exist while it holds no certificate. The tests that count
        // certificate files there do not count this one.
        root.write(subfolder + "CLIENTS/.keep", "");
        root.write(subfolder + "bank.ini", settings);
        EXPECT_EQ(createCarrier(carrier.path(), false), Code::Ok);
        bankFolder_ = root.path(subfolder);
        restart();
    }

    // Replaces the bank by a new object on the same folder. Nothing is handed over in memory, so
    // whatever the new bank knows it has read from its files.
    void restart()
    {
        bank.reset();
        bank.emplace(bankFolder_);
    }

    // Reads the carrier anew on each call, so that keys generated by requestFor in the meantime
    // are included.
    [[nodiscard]] Keys customerKeys() const { return *Keys::load(carrier.path(), ""); }

    /// The request of a new key of the customer's carrier, under the name as the certificate's common name.
    std::string requestFor(const std::string& name, std::string_view commonName = {})
    {
        // The key has to be on the carrier before customerKeys() loads it, because makeRequest
        // picks it by its name.
        EXPECT_TRUE(generateKey(carrier.path(), {.name = name}));
        Subject subject;
        subject.commonName = platform::winFromUtf8(commonName.empty() ? name : commonName);
        return *makeRequest(customerKeys(), subject, name);
    }

    // Gives each document a guid of its own, {1}, {2} and so on, so that two documents with the
    // same bytes still count as two. The result is dropped: the tests judge by the answers and by
    // the list of documents.
    void send(int type, std::string_view bytes)
    {
        static_cast<void>(
            bank->keep({.guid = formatText("{%d}", ++sent), .type = type, .length = std::ssize(bytes)}, bytes));
    }

    const test::TempFolder carrier;
    std::optional<starter::PracticeAuthority> authority;
    // The certificate that the bank got in open(). It is not updated when the bank renews its own,
    // so a test can compare the old with the new.
    std::optional<Certificate> bankCertificate;
    std::optional<practicebank::Bank> bank;
    // Not reset by restart(), since the new bank still holds the documents with the earlier guids.
    int sent = 0;

private:
    std::string bankFolder_;
};

/// A bank of the certificate modules that has no customer yet, and a customer with fresh keys on a carrier.
class Registration : public BankDesk {
protected:
    // The settings name no signer, so the signers that a test finds later come from the letters it
    // sent. The relative folders lie in BANK/, beside the authority and the carrier that open()
    // creates there.
    Registration()
    {
        open(folder, "BANK/",
             "[Bank]\nName = Bank\nClient = demo\nCrypto = alpha\nPublicKeys = CLIENTS\\\n"
             "SecretKeys = CARRIER\\\nClientINN = 0000123450\n");
    }

    // Generates a new key on the customer's carrier for each entry and encloses its request. The
    // organisation's name is escaped here and should come back from the bank as ООО "Ромашка" &
    // <сыновья>.
    std::string letterFor(std::string_view type, const std::vector<Key>& keys)
    {
        std::vector<std::pair<std::string, std::string>> requests;
        for (const Key& key : keys)
            requests.emplace_back(key.file, requestFor(key.name));
        return letterOf(registrationXml(type, keys, "ООО \"Ромашка\" &amp; &lt;сыновья&gt;"), requests);
    }

    // The type is taken from the announcement, not from the content. The signer is empty if the
    // answer carries no signature.
    struct Received {
        int type = 0;
        std::string content;
        std::optional<Certificate> signer;
    };

    /// Every waiting answer, opened as the customer's module would.
    std::vector<Received> received()
    {
        // Walks the queue by number and marks nothing as delivered. The answers therefore keep
        // waiting, and a second call returns the earlier ones again, ahead of those that have come
        // since.
        const Keys keys = customerKeys();
        Trust trust;
        trust.addAuthority(authority->certificate());
        std::vector<Received> answers;
        for (auto delivery = bank->nextDelivery(0); delivery; delivery = bank->nextDelivery(delivery->number)) {
            // Decrypting with the customer's keys shows that the answer was encrypted for one of
            // them; the signatures are then checked with the practice authority as the only one
            // trusted.
            const Verification checked = verify(*decrypt(delivery->bytes, keys), trust);
            EXPECT_TRUE(checked.allValid());
            answers.push_back({core::leadingNumber(delivery->announcement.value("type")), checked.content,
                               checked.signers.empty() ? std::nullopt : checked.signers[0].certificate});
        }
        return answers;
    }

    /// The answer's certificates: valid under the bank's authority, and each for the key its request was for.
    std::vector<std::string> checkedKeys(const starter::RegistrationAnswer& answer)
    {
        // Returns one line per certificate: the name in the answer, the name of the carrier's key
        // that fits the certificate, and the role. "Первая Первая 1" means that name and key
        // belong together; a certificate without a key on the carrier would show "?" in the
        // middle.
        Trust trust;
        trust.addAuthority(authority->certificate());
        const Keys keys = customerKeys();
        std::vector<std::string> names;
        for (const starter::AnswerCertificate& entry : answer.certificates) {
            const Certificate certificate = *Certificate::parse(entry.pem);
            EXPECT_EQ(trust.check(certificate), Code::Ok) << entry.entry;
            const auto key = keys.keyOf(certificate);
            names.push_back(formatText("%s %s %d", platform::toUtf8(entry.name), key ? key->name : "?", entry.type));
        }
        return names;
    }

    const test::TempFolder folder;
};

// This kind of request is answered key by key: two keys in one letter give two answers of type
// 267, each with the authority's certificate and a help page.
TEST_F(Registration, IssuesAUserCertificateForEachKeyAndThenKnowsTheSigners)
{
    send(264, letterFor("ADD_CERTIFICATE_REQ", {{"Первая", "c00001.req", 1}, {"Вторая", "c00002.req", 2}}));

    const std::vector<Received> answers = received();
    ASSERT_EQ(answers.size(), 2u);
    std::vector<std::string> keys;
    for (const Received& answer : answers) {
        EXPECT_EQ(answer.type, 267);
        EXPECT_TRUE(*answer.signer == *bankCertificate);
        const auto read = starter::readRegistrationAnswer(answer.content);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->authorities.size(), 1u);
        EXPECT_TRUE(*Certificate::parse(read->authorities[0]) == authority->certificate());
        EXPECT_FALSE(read->helpPage.empty());
        for (const std::string& key : checkedKeys(*read))
            keys.push_back(key);
    }
    // The answers are queued in the order of the signatures in the letter.
    EXPECT_THAT(keys, ElementsAre("Первая Первая 1", "Вторая Вторая 2"));

    // A bank started anew may admit them, and encrypts for them.
    restart();
    // The names were UTF-8 in the test and windows-1251 in the letter; the settings hold them in
    // the DOS code page.
    EXPECT_THAT(bank->settings().signers, ElementsAre("Первая"_dos, "Вторая"_dos));
    EXPECT_EQ(certificateFiles(folder.path("BANK/CLIENTS/")).size(), 2u);
}

// Takes the letter from the code that the client's module uses instead of the helpers above, so
// that the bank is tested against that writer too.
TEST_F(Registration, AnswersTheRequestLetterOfTheCertificateModule)
{
    providers::RegistrationRequest request;
    request.login = "demo"_win;
    // The module writes the owner's and the organisation's names as typed, the ampersand too.
    request.signature = {.uid = "{0}"_win, .uniqueName = "Первая & вторая"_win, .fileName = "c00009.req"};
    request.organization = "Север & Ко"_win;
    // Comes back as the role, the 2 at the end of the expected line.
    request.signNumber = 2;
    // The file name is given in the signature and again for the entry. The two must agree, or the
    // bank finds no request for the signature.
    const auto letter = providers::requestLetter(providers::registrationRequestXml(request), "c00009.req",
                                                 requestFor("Первая & вторая"), "Запрос сертификата"_dos);
    ASSERT_TRUE(letter);
    send(264, *letter);

    const std::vector<Received> answers = received();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].type, 267);
    EXPECT_THAT(checkedKeys(*starter::readRegistrationAnswer(answers[0].content)),
                ElementsAre("Первая & вторая Первая & вторая 2"));
}

// Goes on from the answer as a client would: it takes the bank's certificate and its own from
// there, logs in with them and sends a payment.
TEST_F(Registration, AdmitsTheNewSignersAndAcceptsAPaymentThatBothSigned)
{
    send(264, letterFor("CHANGE_CIPHER_SYSTEM", {{"Первая", "c00001.req", 1}, {"Вторая", "c00002.req", 2}}));
    const auto answer = starter::readRegistrationAnswer(received().at(0).content);
    ASSERT_TRUE(answer);
    const Keys keys = customerKeys();
    Trust trust;
    trust.addAuthority(authority->certificate());
    // add() checks the bank's certificate against the trusted authority, so the answer must hold
    // one that this authority issued.
    Recipients toBank;
    ASSERT_EQ(toBank.add(*Certificate::parse(answer->bankCertificate), trust), Code::Ok);
    // Signs in turn, each signature over the result of the one before, and encrypts last. The
    // numbers are places in the answer's list of certificates: {0, 1} signs with the first key and
    // then with the second.
    const auto sealed = [&](std::string content, std::vector<std::size_t> signers) {
        for (const std::size_t signer : signers)
            content = *sign(content, keys, *Certificate::parse(answer->certificates.at(signer).pem));
        return *toBank.encrypt(content);
    };

    restart();
    // The login is 38 characters of guid followed by the session key, as CipherSwitch::login
    // builds it. One signature is enough here, and it may be the second signer's.
    EXPECT_TRUE(bank->admit("demo", sealed(std::string(38, 'g') + "session key", {1})));
    const std::string payment = "[PAYMENT]\r\nDOC_NUM = 7\r\nSUM = 1,00\r\n";
    send(16, sealed(payment, {0}));
    send(16, sealed(payment, {0, 1}));
    std::vector<int> results;
    // The registration answer is still waiting and is returned as well, so the replies to the
    // payments are picked out by their type.
    for (const Received& reply : received()) {
        if (reply.type == 17)
            results.push_back(core::SimpleTask::fromText(reply.content).record("ANSWER").asInt("RESULT"));
    }
    // The same payment gives 0 with the first signature alone and 1 with both.
    EXPECT_THAT(results, ElementsAre(0, 1));
}

// A letter that cannot be answered at once must not be lost. With the authority's folder moved
// away, the bank keeps the letter and queues nothing.
TEST_F(Registration, AnswersALetterKeptWhileTheAuthorityWasAwayWhenStartedAnew)
{
    std::filesystem::rename(folder.path("BANK/CA"), folder.path("BANK/away"));
    send(264, letterFor("ADD_CERTIFICATE_REQ", {{"Первая", "c00001.req", 1}, {"Вторая", "c00002.req", 2}}));
    EXPECT_EQ(bank->waitingAnswers(), 0u);

    std::filesystem::rename(folder.path("BANK/away"), folder.path("BANK/CA"));
    // No letter is sent again after this, so the answers below can come only from the one that was
    // kept.
    restart();
    std::vector<std::string> names;
    for (const Received& answer : received())
        names.push_back(platform::toUtf8(starter::readRegistrationAnswer(answer.content)->certificates.at(0).name));
    EXPECT_THAT(names, ElementsAre("Первая", "Вторая"));
    send(3, "letter");
    // The registration letter and the one just sent make two; answering the first after the
    // restart has not added it again.
    EXPECT_EQ(bank->documents().size(), 2u);
}

// Unlike the request for further certificates, a switch gets a single answer, of type 269, which
// holds the certificates for all three keys together with the bank's own.
TEST_F(Registration, SendsTheSwitchDataWithAllCertificatesAndTheBanksOwn)
{
    send(264, letterFor("CHANGE_CIPHER_SYSTEM",
                        {{"Первая", "c00001.req", 1}, {"Вторая", "c00002.req", 2}, {"Третья", "c00003.req", 3}}));

    const std::vector<Received> answers = received();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].type, 269);
    const auto read = starter::readRegistrationAnswer(answers[0].content);
    ASSERT_TRUE(read);
    EXPECT_THAT(checkedKeys(*read), ElementsAre("Первая Первая 1", "Вторая Вторая 2", "Третья Третья 3"));
    EXPECT_TRUE(*Certificate::parse(read->bankCertificate) == *bankCertificate);
    EXPECT_TRUE(*Certificate::parse(read->authorities.at(0)) == authority->certificate());
    // Organisation settings belong to a new registration; the customer of a switch gets none.
    EXPECT_TRUE(read->settings.empty());
}

TEST_F(Registration, SendsANewOrganisationItsSettings)
{
    send(264, letterFor("NEW_REGISTRATION_REQ", {{"Первая", "c00001.req", 1}}));

    const std::vector<Received> answers = received();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].type, 271);
    const auto read = starter::readRegistrationAnswer(answers[0].content);
    ASSERT_TRUE(read);
    EXPECT_THAT(checkedKeys(*read), ElementsAre("Первая Первая 1"));
    const auto organisation = starter::readOrganisationSettings(read->settings);
    ASSERT_TRUE(organisation);
    // The entities of the XML are resolved and the text is in the DOS code page.
    EXPECT_EQ(organisation->name, "ООО \"Ромашка\" & <сыновья>"_dos);
    // The letter has no such number. It comes from ClientINN in bank.ini, whereas the account
    // below is the one in the letter.
    EXPECT_EQ(organisation->inn, "0000123450");
    EXPECT_EQ(core::SimpleTask::fromText(read->settings).record("Account").asString("ACC_PLAT"),
              "40702810500000012345");
}

// The older form has no request type, holds the signer's name in an id attribute and may list
// several organisations that share signatures.
TEST_F(Registration, AnswersTheOlderLetterForEachOrganisation)
{
    const std::string first = requestFor("Первая");
    const std::string second = requestFor("Вторая");
    // The declaration says UTF-8, but win() turns the bytes into windows-1251. The names must come
    // out right all the same.
    const std::string xml =
        win("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registration-request>\n"
            "  <unix-login>aaa</unix-login>\n"
            "  <signature>\n    <unique-name id=\"Первая\"/>\n    <file name=\"a.req\"/>\n"
            "  </signature>\n"
            "  <signature>\n    <unique-name id=\"Вторая\"/>\n    <file name=\"b.req\"/>\n"
            "  </signature>\n"
            "  <organization>\n    <account>4070 2810</account>\n    <full-name>Север</full-name>\n"
            "    <sign-count>2</sign-count>\n    <signature-conformity>\n"
            "      <sign num=\"1\" filename=\"a.req\"/>\n      <sign num=\"2\" filename=\"b.req\"/>\n"
            "    </signature-conformity>\n  </organization>\n"
            "  <organization>\n    <account>4070 2811</account>\n    <full-name>Юг</full-name>\n"
            "    <sign-count>1</sign-count>\n    <signature-conformity>\n"
            "      <sign num=\"1\" filename=\"b.req\"/>\n"
            "    </signature-conformity>\n  </organization>\n"
            "</registration-request>\n");
    send(102, letterOf(xml, {{"a.req", first}, {"b.req", second}}));

    // Gathers one line per answer, the type and the organisation first and its certificates after
    // them, so that a single comparison covers order, names and roles.
    std::vector<std::string> seen;
    for (const Received& answer : received()) {
        const auto read = starter::readRegistrationAnswer(answer.content);
        ASSERT_TRUE(read);
        seen.push_back(formatText("%d %s:", answer.type,
                                  platform::toUtf8(starter::readOrganisationSettings(read->settings)->name)));
        for (const std::string& key : checkedKeys(*read))
            seen.back() += " " + key;
    }
    // A role belongs to the organisation, not to the key: b.req is number 2 for Север and number 1
    // for Юг, so Вторая gets a certificate in both answers, with a different role in each.
    EXPECT_THAT(seen, ElementsAre("271 Север: Первая Первая 1 Вторая Вторая 2", "271 Юг: Вторая Вторая 1"));
}

// A letter is answered as a whole or not at all: whatever is wrong with it, the bank must issue no
// certificate and admit no signer.
TEST_F(Registration, IssuesNothingForWhatCannotBeRead)
{
    // This request is in order by itself and the XML below fits it, so where they are used, the
    // refusal is due to the fault that the case names.
    const std::string good = requestFor("Первая");
    const std::string xml = registrationXml("ADD_CERTIFICATE_REQ", {{"Первая", "c00001.req", 1}}, "Север");
    // For "no body", the 40 characters cut off are the lines of 11 and 15 characters and the text
    // of the first request's line, so no entry is listed any more. In the case about bank.ini, the
    // common name contains line breaks; written to the file as it is, it would add a section with
    // a setting.
    const struct {
        const char* what;
        int type;
        std::string letter;
    } cases[] = {
        {"XML cut short", 264, letterOf(xml.substr(0, xml.size() / 2), {{"c00001.req", good}})},
        {"unbalanced XML", 264, letterOf("<registration-request><signature></registration-request>", {})},
        {"another root", 264, letterOf("<request><signature/></request>", {})},
        {"no body", 264, letterOf("", {{"c00001.req", good}}).substr(40)},
        {"request missing", 264, letterOf(xml, {{"c00002.req", good}})},
        {"request unreadable", 264, letterOf(xml, {{"c00001.req", "-----BEGIN CERTIFICATE REQUEST-----\n"}})},
        {"a name that bank.ini cannot keep", 264,
         letterOf(xml, {{"c00001.req", requestFor("Вторая", "Вторая\r\n[Bank]\r\nBlocked = 1")}})},
        {"the body as a request", 264,
         letterOf(registrationXml("ADD_CERTIFICATE_REQ", {{"Первая", "letter.msg", 1}}, "Север"), {})},
        {"unknown kind", 264,
         letterOf(registrationXml("GIVE_ME_ALL", {{"Первая", "c00001.req", 1}}, "Север"), {{"c00001.req", good}})},
        {"the newer form as an older letter", 102, letterOf(xml, {{"c00001.req", good}})},
    };
    // The cases share one bank, so the count must still be zero after each of them. An answer to
    // one would show in the later cases too.
    for (const auto& [what, type, letter] : cases) {
        send(type, letter);
        EXPECT_EQ(bank->waitingAnswers(), 0u) << what;
    }
    // The letters are kept as documents even though they get no answer.
    EXPECT_EQ(bank->documents().size(), std::size(cases));
    EXPECT_TRUE(certificateFiles(folder.path("BANK/CLIENTS/")).empty());
    EXPECT_TRUE(bank->settings().signers.empty());
}

// The three answers follow the order of the calls: the switch data, the acknowledgement of
// readiness and the signal.
TEST_F(Registration, AcknowledgesReadinessAndSignalsTheSwitch)
{
    send(264, letterFor("CHANGE_CIPHER_SYSTEM", {{"Первая", "c00001.req", 1}}));
    send(272, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<request>\r\n</request>\r\n");
    // Queued by hand, with the address given here. In the CipherSwitch test the bank sends the
    // signal itself, in reply to the readiness.
    bank->queueSwitchSignal("127.0.0.1", 4321);

    const std::vector<Received> answers = received();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[1].type, 3);
    EXPECT_EQ(answers[2].type, 273);
    const auto signal = starter::readSwitchSignal(answers[2].content);
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->host, "127.0.0.1");
    EXPECT_EQ(signal->port, 4321);
    EXPECT_EQ(signal->name, "Bank");
}

// The customer trusts the old certificate, so the new one has to arrive under the old signature.
// The registration comes first because the bank needs a customer's certificate to encrypt for.
TEST_F(Registration, SendsTheBanksNewCertificateUnderTheOldOneAndSignsWithItAfterwards)
{
    send(264, letterFor("CHANGE_CIPHER_SYSTEM", {{"Первая", "c00001.req", 1}}));
    bank->renewBankCertificate();
    bank->queueSwitchSignal("127.0.0.1", 4321);

    const std::vector<Received> answers = received();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[1].type, 275);
    EXPECT_TRUE(*answers[1].signer == *bankCertificate);
    const auto read = starter::readRegistrationAnswer(answers[1].content);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->withLetter);
    const Certificate renewed = *Certificate::parse(read->bankCertificate);
    EXPECT_FALSE(renewed == *bankCertificate);
    // The bank's carrier must hold the private key of the new certificate, and cert.pem must be
    // the new certificate, or a bank started anew would not sign with it.
    EXPECT_TRUE(Keys::load(folder.path("BANK/CARRIER/"), "")->keyOf(renewed));
    EXPECT_TRUE(*Certificate::readFile(folder.path("BANK/CARRIER/cert.pem")) == renewed);
    EXPECT_TRUE(*answers[2].signer == renewed);
}

/// A bank whose client works with the RSA module and is to switch to certificates, as mkinstall --unregistered makes
/// it; the client has its RSA keys and a carrier for the new ones.
class CipherSwitch : public BankDesk {
protected:
    // Here the bank lies in the root of its RSA key folder. The settings in force name the RSA
    // rings; those for the certificates wait in the Switch section until the client has switched.
    CipherSwitch()
    {
        open(bankKeys.folder, "",
             "[Bank]\nName = Bank\nClient = demo\nPublicKeys = pubring\nSecretKeys = secring\n"
             "ClientINN = 0000123450\n[Signer]\nName = first\n[Signer]\nName = second\n"
             "[Switch]\nCrypto = alpha\nPublicKeys = CLIENTS\\\nSecretKeys = CARRIER\\\n");
    }

    // Signed by the first signer alone, which suffices for the logins and letters of these tests.
    std::string underRsa(std::string_view bytes) { return client.encrypt(client.sign(bytes, "first"), {"Bank"}); }

    // The counterpart of underRsa for the new keys: one signature over the other, then encryption
    // for the bank. The signers' private keys must be on the customer's carrier; with no signers
    // the content is only encrypted.
    std::string underCertificates(std::string content, const std::vector<Certificate>& signers)
    {
        const Keys keys = customerKeys();
        for (const Certificate& signer : signers)
            content = *sign(content, keys, signer);
        Trust trust;
        trust.addAuthority(authority->certificate());
        Recipients toBank;
        EXPECT_EQ(toBank.add(*bankCertificate, trust), Code::Ok);
        return *toBank.encrypt(content);
    }

    /// Takes every waiting answer as the client does, under the module that it works with.
    std::vector<std::pair<int, std::string>> deliver(bool underRsaModule)
    {
        // Asks for the first waiting answer each time, so the loop moves on only because the
        // answer is marked as delivered at its end. That mark also tells the bank that the switch
        // signal has arrived.
        std::vector<std::pair<int, std::string>> answers;
        while (const auto delivery = bank->nextDelivery(0)) {
            std::string content;
            if (underRsaModule) {
                content = client.decode(delivery->bytes);
                EXPECT_EQ(client.code, rsa::EngineExitCode::Success);
            } else {
                Trust trust;
                trust.addAuthority(authority->certificate());
                const Verification checked = verify(*decrypt(delivery->bytes, customerKeys()), trust);
                EXPECT_TRUE(checked.allValid());
                content = checked.content;
            }
            answers.emplace_back(core::leadingNumber(delivery->announcement.value("type")), content);
            bank->markDelivered(delivery->number);
        }
        return answers;
    }

    // Fills the guid with one character. The tests pass a different letter for each login, because
    // a guid that was used before is refused. The signers matter only under certificates.
    std::string login(char guid, bool underRsaModule, const std::vector<Certificate>& signers = {})
    {
        std::string key(38, guid);
        key.append("session key");
        return underRsaModule ? underRsa(key) : underCertificates(key, signers);
    }

    // Its folder is the bank's folder too, so the test reads the changed bank.ini from there.
    test::KeyHolder bankKeys{{"Bank", "first", "second"}, {"Bank"}, ""};
    test::KeyHolder client{{"Bank", "first", "second"}, {"first", "second"}, "secret"};
};

// Follows the whole switch in order: readiness too early, registration, readiness again, signal,
// and then work under certificates. The argument of deliver() says which module the client has at
// that point.
TEST_F(CipherSwitch, TakesTheClientUnderItsNewCertificatesOnceTheSignalHasReachedIt)
{
    const std::string readiness = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<request>\r\n</request>\r\n";
    send(272, underRsa(readiness));
    // The welcome, and the acknowledgement: with no certificate yet, there is nothing to switch to.
    EXPECT_THAT(deliver(true), ElementsAre(testing::Pair(3, testing::_), testing::Pair(3, testing::_)));

    const std::vector<Key> keys{{"Первая", "c00001.req", 1}, {"Вторая", "c00002.req", 2}};
    // The request for certificates still travels under the RSA module, and so does its answer.
    send(264, underRsa(letterOf(registrationXml("CHANGE_CIPHER_SYSTEM", keys, "Север"),
                                {{"c00001.req", requestFor("Первая")}, {"c00002.req", requestFor("Вторая")}})));
    const auto switchData = deliver(true);
    ASSERT_EQ(switchData.size(), 1u);
    EXPECT_EQ(switchData[0].first, 269);
    const auto answer = starter::readRegistrationAnswer(switchData[0].second);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->certificates.size(), 2u);
    EXPECT_TRUE(*Certificate::parse(answer->bankCertificate) == *bankCertificate);
    const std::vector<Certificate> certificates{*Certificate::parse(answer->certificates[0].pem),
                                                *Certificate::parse(answer->certificates[1].pem)};
    // The certificates must fit the keys that stayed on the carrier, or the client could not sign
    // with them below.
    for (const Certificate& certificate : certificates)
        EXPECT_TRUE(customerKeys().keyOf(certificate));

    // Until the signal, the client works under the RSA module alone.
    EXPECT_TRUE(bank->admit("demo", login('a', true)));
    EXPECT_FALSE(bank->admit("demo", login('b', false, certificates)));
    // The signal names this port, so it must be known before the readiness arrives that sets the
    // signal off.
    bank->listensOn(4321);
    send(272, underRsa(readiness));
    // Taking the signal is the turning point: deliver() marks it as delivered, and the next RSA
    // login is refused.
    const auto signal = deliver(true);
    ASSERT_EQ(signal.size(), 1u);
    EXPECT_EQ(signal[0].first, 273);
    const auto server = starter::readSwitchSignal(signal[0].second);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->host + ":" + std::to_string(server->port), "127.0.0.1:4321");

    // From then on, under its certificates alone, also when the bank starts anew.
    EXPECT_FALSE(bank->admit("demo", login('c', true)));
    EXPECT_TRUE(bank->admit("demo", login('d', false, certificates)));
    restart();
    EXPECT_FALSE(bank->admit("demo", login('e', true)));
    EXPECT_TRUE(bank->admit("demo", login('f', false, certificates)));
    // The RSA signers "first" and "second" have given way to the names from the certificates.
    EXPECT_THAT(bank->settings().signers, ElementsAre("Первая"_dos, "Вторая"_dos));
    // With the switch done, its section is gone from bank.ini, and so the new bank above started
    // under certificates at once.
    EXPECT_THAT(bankKeys.folder.read("bank.ini"), testing::Not(testing::HasSubstr("Switch")));

    send(16, underCertificates("[PAYMENT]\r\nDOC_NUM = 7\r\nSUM = 1,00\r\n", certificates));
    const auto reply = deliver(false);
    ASSERT_EQ(reply.size(), 1u);
    // Both new signers signed, so the payment is accepted.
    EXPECT_EQ(core::SimpleTask::fromText(reply[0].second).record("ANSWER").asInt("RESULT"), 1);
}

// Tests the reader by itself, on bare XML without the letter around it. The unknown element with a
// nested one inside must be passed over without disturbing what follows.
TEST(RegistrationXml, ReadsValuesAsTheClientWroteThem)
{
    const auto request = practicebank::readRegistrationXml(
        win("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<registration-request>\r\n"
            "<request-type type=\"NEW_REGISTRATION_REQ\"/>\r\n<unix-login>?\?\?</unix-login>\r\n"
            "<signature><unique-name>Анна &amp; &lt;Олег&gt;</unique-name><file name=\"..\\x.req\"/>"
            "<future><nested/></future></signature>\r\n"
            "<organization><account/><account>2</account><full-name>Север</full-name>"
            "<signature-conformity><sign num=\"3\" filename=\"..\\x.req\"/></signature-conformity></organization>"
            "</registration-request>"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->type, "NEW_REGISTRATION_REQ");
    // The question marks are escaped because two of them before the closing tag's angle bracket
    // would form a trigraph.
    EXPECT_EQ(request->login, "?\?\?");
    ASSERT_EQ(request->signatures.size(), 1u);
    EXPECT_EQ(request->signatures[0].name, "Анна & <Олег>"_dos);
    EXPECT_EQ(request->signatures[0].file, "..\\x.req");  // an entry's name, never a path
    ASSERT_EQ(request->organisations.size(), 1u);
    EXPECT_EQ(request->organisations[0].account, "");  // only the first counts, and it is empty
    EXPECT_EQ(request->organisations[0].name, "Север"_dos);
    // The role is looked up by the file name exactly as written, dots and backslash included.
    EXPECT_EQ(request->roleOf("..\\x.req"), 3);
}

}  // namespace
