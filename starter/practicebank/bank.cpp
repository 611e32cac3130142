/*
 * Keeps the practice bank's mail as numbered files: documents in INBOX, answers waiting in OUTBOX,
 * and answers taken by the client in DELIVERED. keep stores a document and answers it under the
 * same number, nextDelivery hands out waiting answers in rising order, and markDelivered moves
 * them on. The folders are the lasting state, from which the constructor rebuilds the GUID index
 * and finishes answers that were interrupted. Public methods lock mutex_ and call one another
 * while holding it, so it has to be a lock that the same thread can take again.
 */
#include "starter/practicebank/bank.h"

#include "comm/parcel/vocabulary.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/random.h"
#include "platform/os/stable_hash.h"
#include "starter/practicebank/certificate_seal.h"

#include <sstream>

namespace practicebank {
namespace {

namespace item = parcel::item;
using parcel::Failure;
using parcel::Header;

constexpr std::string_view kInbox = "INBOX\\";
constexpr std::string_view kOutbox = "OUTBOX\\";
constexpr std::string_view kDelivered = "DELIVERED\\";
constexpr std::string_view kWork = "WORK\\";
constexpr char kLogins[] = "logins.txt";
constexpr std::string_view kSigners = "signers";
// The first blank line ends the header, so a body may contain blank lines, but a header must not.
constexpr std::string_view kHeaderEnd = "\n\n";
// A GUID of 36 characters with its two braces.
constexpr std::size_t kGuidLength = 38;

void require(bool succeeded, const std::string& path)
{
    if (!succeeded)
        throw Failure("cannot read or write " + path);
}

/// Gives the work folder.
std::string makeFolders(const std::string& root)
{
    for (const std::string_view subfolder : {kInbox, kOutbox, kDelivered, kWork})
        require(platform::createFolders(root + std::string(subfolder)), root);
    return root + std::string(kWork);
}

void writeMessage(const std::string& path, const Header& header, std::string_view body)
{
    require(platform::writeFile(path, formatText("%s%s%s", header.text(), kHeaderEnd, body)), path);
}

// A file that cannot be read counts as empty, has no header end, and so fails in the same way as a
// damaged one.
std::pair<Header, std::string> readMessage(const std::string& path)
{
    const std::string bytes = platform::readFile(path).value_or("");
    const std::size_t end = bytes.find(kHeaderEnd);
    require(end != bytes.npos, path);
    return {Header(bytes.substr(0, end)), bytes.substr(end + kHeaderEnd.size())};
}

// A separator at the end adds no empty part: "a|b|" gives a and b, and an empty text gives
// nothing. keep relies on this when it writes a bar after each signer.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// Number 7 gives "00000007", which serves as the receipt and as the file name, so either leads
// back to the number.
std::string receiptIdOf(int number)
{
    return formatText("%08d", number);
}

}  // namespace

// The seal needs the settings and the work folder, so the class has to declare settings_,
// workFolder_ and seal_ in this order.
Bank::Bank(std::string_view folder)
    : settings_(Settings::read(folder)), workFolder_(makeFolders(settings_.folder)),
      seal_(makeSeal(settings_, workFolder_)), switchSettings_(Settings::readSwitch(folder)), port_(settings_.port)
{
    if (switchSettings_)
        switchSeal_ = std::make_unique<CertificateSeal>(*switchSettings_);

    // GUIDs from earlier runs are loaded so that a login recorded then is still refused after a
    // restart.
    for (const std::string& guid : split(platform::readFile(settings_.folder + kLogins).value_or(""), '\n'))
        logins_.insert(guid);

    // An answer bears its document's number, so a number in either folder marks the document as
    // answered. With 3 and 5 in INBOX and only 5 in OUTBOX, document 3 is answered now.
    std::set<int> answered = numbersIn(kDelivered);
    answered.merge(numbersIn(kOutbox));
    const std::set<int> kept = numbersIn(kInbox);

    for (const int number : kept) {
        const Document document = readDocument(number);
        numberByGuid_[document.guid] = number;
        // The bank may have been stopped between keeping a document and answering it.
        if (!answered.contains(number))
            answer(document);
    }

    // A bank that knows no signer yet waits for the client to register.
    if (answered.empty() && kept.empty() && !settings_.signers.empty())
        queue(welcomeLetter(settings_.name));
}

std::vector<Document> Bank::documents() const
{
    const std::lock_guard lock(mutex_);
    std::vector<Document> documents;
    for (const int number : numbersIn(kInbox))
        documents.push_back(readDocument(number));
    return documents;
}

std::size_t Bank::waitingAnswers() const
{
    const std::lock_guard lock(mutex_);
    return numbersIn(kOutbox).size();
}

void Bank::queue(const Answer& answer)
{
    const std::lock_guard lock(mutex_);
    // The number is chosen and its file written under one lock; otherwise two answers could get
    // the same number.
    queueAs(newNumber(), answer);
}

void Bank::queueAcceptanceRequest(int type, std::string_view typeName, std::string_view comment,
                                  std::string_view document)
{
    const std::lock_guard lock(mutex_);
    queue({.type = type, .comment = std::string(comment), .content = seal_->acceptanceRequest(typeName, document)});
}

void Bank::queueSampleDemand()
{
    queueAcceptanceRequest(kDemandType, "DEMAND", "Платежное требование N 15, Заозерские электросети"_dos,
                           "[DEMAND]\r\nDOC_NUM = 15\r\nDOC_DATE = 02.02.2026\r\nSUM = 4,820-00\r\n"
                           "PAYEE = АО Заозерские электросети\r\n"
                           "PURPOSE = Электроэнергия за январь по договору N 7\r\n"_dos);
}

bool Bank::admit(std::string_view client, std::string_view signedKey)
{
    const std::lock_guard lock(mutex_);
    // The key is opened only for the client that the settings name.
    const auto login = client == settings_.client ? seal_->open(signedKey) : std::nullopt;
    if (!login || login->signers.empty() || login->content.size() < kGuidLength)
        return false;

    // There is no challenge, so only the GUID tells a fresh login from a recorded one.
    const std::string guid = login->content.substr(0, kGuidLength);
    // insert refuses a GUID already seen before anything is written. A login that cannot be
    // recorded is refused too, as it could be repeated after a restart.
    return logins_.insert(guid).second && platform::appendToFile(settings_.folder + kLogins, guid + '\n');
}

std::optional<Document> Bank::find(const std::string& guid) const
{
    const std::lock_guard lock(mutex_);
    const auto found = numberByGuid_.find(guid);
    return found == numberByGuid_.end() ? std::nullopt : std::optional(readDocument(found->second));
}

parcel::PartialFile Bank::partialFile(const Document& offered) const
{
    return {settings_.folder + std::string(kWork), offered.guid, offered.length};
}

// Does not look for an earlier copy: the caller asks find first. A GUID kept twice gets a second
// number, and the index then points to the later one.
std::string Bank::keep(const Document& document, std::string_view bytes)
{
    const std::lock_guard lock(mutex_);
    // Bytes that the seal cannot open are kept as they came, with no signers.
    Opened opened = seal_->open(bytes).value_or(Opened{std::string(bytes)});
    std::string signers;
    for (const std::string& signer : opened.signers)
        signers += signer + '|';

    const int number = newNumber();
    writeMessage(pathOf(kInbox, number),
                 Header()
                     .add(item::kGuid, document.guid)
                     .add(item::kType, document.type)
                     .add(item::kLength, document.length)
                     .add(item::kComment, document.comment)
                     .add(kSigners, signers),
                 opened.content);
    numberByGuid_[document.guid] = number;
    // The file is written before it is answered, so a stop in between leaves a document that the
    // constructor can still answer. Reading it back supplies the receipt, signers and opened
    // content that the offered document lacks.
    answer(readDocument(number));
    return receiptIdOf(number);
}

void Bank::queueSwitchSignal(std::string_view host, int port)
{
    const std::lock_guard lock(mutex_);
    queue(registrar().switchSignal(host, port));
}

void Bank::listensOn(std::uint16_t port)
{
    const std::lock_guard lock(mutex_);
    port_ = port;
}

void Bank::renewBankCertificate()
{
    const std::lock_guard lock(mutex_);
    // Queued before the replacement, so that whatever queueAs signs for it is signed while the old
    // certificate is still in place.
    queue(registrar().bankCertificateUpdate());
    registrar().replaceBankCertificate();
}

void Bank::answer(const Document& document)
{
    // The receipt is the document's own number, "00000007" for 7, and the answer is filed in
    // OUTBOX under it.
    const int number = core::leadingNumber(document.receiptId);
    if (document.type == kPaymentType)
        return queueAs(number, answerTo(document, settings_.signers));
    if (document.type == kReadinessType)
        return queueAs(number, answerReadiness(document));
    if (document.type != kRegistrationType && document.type != kClassicRegistrationType)
        return;

    // Only a bank of the certificate modules issues certificates, or one whose client is to switch to them; the
    // others keep the letter all the same.
    if (!dynamic_cast<CertificateSeal*>(seal_.get()) && !switchSeal_)
        return;
    std::vector<Answer> answers = registrar().answer(document);
    // The letter then stays without an answer under its number, and the constructor tries it again
    // at the next start.
    if (answers.empty())
        return;
    // The first answer goes under the letter's own number, and last, for that number marks the letter answered.
    for (std::size_t i = 1; i < answers.size(); ++i)
        queue(answers[i]);
    // For letter 7, when it is the newest number and has three answers, the others become 8 and 9
    // and this one 7; nextDelivery goes upwards, so this one still reaches the client first.
    queueAs(number, answers.front());
}

Answer Bank::answerReadiness(const Document& readiness)
{
    // A client that is to switch and has its certificates is told where the bank takes it under them; it is the
    // same server, so that the practice installation needs no second one.
    if (!switchSettings_ || switchSettings_->signers.empty())
        return readinessReply(readiness, settings_.name);
    Answer signal = registrar().switchSignal("127.0.0.1", port_);
    signal.receiptId = readiness.receiptId;
    return signal;
}

// Made on first use. The seal in force comes first, and the one prepared for the switch is used
// only when the current seal issues no certificates.
Registrar& Bank::registrar()
{
    if (!registrar_) {
        if (auto* certificates = dynamic_cast<CertificateSeal*>(seal_.get()))
            registrar_.emplace(settings_, *certificates);
        else if (switchSeal_)
            registrar_.emplace(*switchSettings_, *switchSeal_);
        else
            throw Failure("the bank issues certificates only to a client of a certificate module");
    }
    return *registrar_;
}

void Bank::completeSwitch()
{
    // The registrar may have been made from the switch seal and settings, so it goes before them.
    // The next call of registrar() makes one from the new settings.
    registrar_.reset();
    switchSeal_.reset();
    switchSettings_.reset();
    Settings::completeSwitch(settings_.folder);
    settings_ = Settings::read(settings_.folder);
    seal_ = makeSeal(settings_, workFolder_);
}

std::optional<Delivery> Bank::nextDelivery(int afterNumber) const
{
    const std::lock_guard lock(mutex_);
    // Someone may have put an answer there since the last session.
    const std::set<int> waiting = numbersIn(kOutbox);
    // Strictly above the given number: with 3, 5 and 8 waiting, 3 leads to 5 and 8 to nothing. The
    // file stays in OUTBOX, so an answer that is not marked delivered comes up again in a later
    // session.
    const auto next = waiting.upper_bound(afterNumber);
    if (next == waiting.end())
        return std::nullopt;
    auto [announcement, bytes] = readMessage(pathOf(kOutbox, *next));
    return Delivery{*next, std::move(announcement), std::move(bytes)};
}

void Bank::markDelivered(int number)
{
    const std::lock_guard lock(mutex_);
    // The type has to be read first, because the rename below takes the file away from this path.
    const int type = core::leadingNumber(readMessage(pathOf(kOutbox, number)).first.value(item::kType));
    require(platform::renameFile(pathOf(kOutbox, number), pathOf(kDelivered, number)), pathOf(kDelivered, number));

    // The client has been told to switch: from now on it signs and encrypts under its certificates.
    if (switchSettings_ && !switchSettings_->signers.empty() && type == kSwitchSignalType)
        completeSwitch();
}

// The parts are simply joined, so settings_.folder has to end with a separator.
std::string Bank::pathOf(std::string_view subfolder, int number) const
{
    return formatText("%s%s%s.msg", settings_.folder, subfolder, receiptIdOf(number));
}

int Bank::newNumber()
{
    // The folders, not this object, know the numbers taken: another hand may have added a file.
    for (const std::string_view subfolder : {kInbox, kOutbox, kDelivered})
        if (const std::set<int> taken = numbersIn(subfolder); !taken.empty())
            lastNumber_ = std::max(lastNumber_, *taken.rbegin());
    // The counter never goes back, even if files are removed. With lastNumber_ at 4 and a file 9
    // in DELIVERED, the next number is 10.
    return ++lastNumber_;
}

std::set<int> Bank::numbersIn(std::string_view subfolder) const
{
    std::set<int> numbers;
    for (const platform::FileInfo& file : platform::listFolder(settings_.folder + std::string(subfolder), "*.msg"))
        numbers.insert(core::leadingNumber(file.name));
    return numbers;
}

Document Bank::readDocument(int number) const
{
    auto [header, content] = readMessage(pathOf(kInbox, number));
    return {.receiptId = receiptIdOf(number),
            .guid = header.value(item::kGuid),
            .type = core::leadingNumber(header.value(item::kType)),
            .length = header.number(item::kLength).value_or(0),
            .comment = header.value(item::kComment),
            .signers = split(header.value(kSigners), '|'),
            .content = std::move(content)};
}

void Bank::queueAs(int number, const Answer& answer)
{
    // An archive goes out just as it is; other content is signed first and the signed result
    // encrypted.
    const std::string bytes = answer.isArchive ? answer.content : seal_->encrypt(seal_->sign(answer.content));

    // The client keeps no read receipt for a GUID in braces, and no name longer than 11 characters.
    Header announcement;
    // Number 7 gives "b000007.ans", exactly 11 characters; the limit holds up to number 999999.
    announcement.add(item::kFile, formatText("b%06d.ans", number))
        .add(item::kBinLength, std::ssize(bytes))
        .add(item::kGuid, formatText("%08d-%016X", number, platform::stableHash(platform::randomBytes(kGuidLength))))
        .add(item::kType, answer.type)
        .add(item::kComment, DOS2WIN(answer.comment).bytes())
        .add(item::kReceiptId, answer.receiptId.empty() ? receiptIdOf(number) : answer.receiptId);
    if (!answer.pairingKey.empty())
        announcement.add(item::kParent, answer.pairingKey).add(item::kSignOnly, answer.isArchive ? "true" : "false");
    writeMessage(pathOf(kOutbox, number), announcement, bytes);
}

}  // namespace practicebank
