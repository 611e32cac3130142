/*
 * Writes and reads the bank's registration answers, in two forms. The main answer is a run of
 * uuencoded entries: the writer collects names and bytes, checks them and encodes them in order,
 * while the reader looks up each name and follows the letter to the certificates. Organisation
 * settings and the switch signal are plain task-file text with one record of interest. Writers and
 * readers share the names below, so a change to one of them changes both sides.
 */
#include "starter/practiceca/registration_answer.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/format_text.h"

#include <algorithm>
#include <set>

namespace starter {
namespace {

constexpr std::string_view kHelpPage = "help.html";
constexpr std::string_view kLetter = "letter.msg";
constexpr std::string_view kBankCertificate = "bank.pem";
constexpr std::string_view kAuthority = "cacert.pem";
constexpr std::string_view kNumberedAuthority = "cacert%d.pem";
constexpr std::string_view kSettings = "zbr.ini";
constexpr std::string_view kSignSection = "SIGN";
constexpr std::string_view kHostSection = "Host";
constexpr std::string_view kOrganisationSection = "SetPlat";

std::optional<std::string> entryOf(std::string_view bytes, std::string_view name)
{
    // Each lookup gets its own device over a copy of the bytes and so starts at the beginning,
    // whatever was read before. The cost is one pass over the answer per name.
    core::MemoryDevice input{std::string(bytes)};
    return core::uu_decodeBytes(input, name);
}

/// An entry's name is all of its "begin" line, and a client takes what follows the last backslash.
bool plainEntryName(std::string_view name)
{
    // The unsigned type matters: cp866 letters above 127 would be negative in a signed char and be
    // taken for control characters.
    return !name.empty() && std::ranges::none_of(name, [](unsigned char c) { return c < ' ' || c == '\\'; });
}

std::string bareName(std::string_view name)
{
    const std::size_t slash = name.find_last_of('\\');
    return std::string(slash == name.npos ? name : name.substr(slash + 1));
}

std::string letterOf(const std::vector<AnswerCertificate>& certificates)
{
    core::SimpleTask letter;
    core::SimpleSection& signs = letter.add(kSignSection);
    // One record per certificate, in the order given, including those without text.
    for (const AnswerCertificate& certificate : certificates)
        signs.add(
            {{"NAME", certificate.name}, {"FILE", certificate.entry}, {"TYPE", std::to_string(certificate.type)}});
    return letter.toText().value_or("");
}

}  // namespace

std::optional<std::string> writeRegistrationAnswer(const RegistrationAnswer& answer)
{
    std::vector<std::pair<std::string, std::string>> entries;
    const auto add = [&entries](std::string name, std::string_view bytes) {
        // Empty texts leave no entry, which the reader turns back into an empty text.
        if (!bytes.empty())
            entries.emplace_back(std::move(name), std::string(bytes));
    };
    add(std::string(kHelpPage), answer.helpPage);
    // The letter bypasses add() because its presence carries meaning: readers set withLetter by
    // whether the entry exists, even if it has no text.
    if (answer.withLetter)
        entries.emplace_back(kLetter, letterOf(answer.certificates));
    for (const AnswerCertificate& certificate : answer.certificates) {
        // Checked even when the certificate has no text, since the letter already lists the name
        // and the client will look for it.
        if (!plainEntryName(certificate.entry))
            return std::nullopt;
        add(certificate.entry, certificate.pem);
    }
    add(std::string(kBankCertificate), answer.bankCertificate);
    // The first authority has no number and the rest count from zero: three of them become
    // "cacert.pem", "cacert0.pem" and "cacert1.pem".
    for (std::size_t i = 0; i < answer.authorities.size(); ++i)
        add(i == 0 ? std::string(kAuthority) : formatText(kNumberedAuthority, i - 1), answer.authorities[i]);
    add(std::string(kSettings), answer.settings);

    // Readers take the first entry of a name, so a second one would be lost without a word.
    std::set<std::string> names;
    core::MemoryDevice output;
    for (const auto& [name, bytes] : entries) {
        // The fixed names take part as well: a certificate whose entry is "bank.pem" makes the
        // whole answer fail when the bank's certificate is also present. Nothing half-written is
        // returned, as the output is local.
        if (!names.insert(name).second || !core::uu_encodeBytes(output, bytes, name))
            return std::nullopt;
    }
    return output.bytes();
}

std::optional<RegistrationAnswer> readRegistrationAnswer(std::string_view bytes)
{
    // Tells bytes without a single entry from an answer that merely lacks some of the parts, which
    // is still read.
    if (!entryOf(bytes, {}))
        return std::nullopt;
    const auto text = [bytes](std::string_view name) { return entryOf(bytes, name).value_or(""); };

    RegistrationAnswer answer;
    answer.helpPage = text(kHelpPage);
    const auto letter = entryOf(bytes, kLetter);
    answer.withLetter = letter.has_value();
    if (letter) {
        const core::SimpleTask list = core::SimpleTask::fromText(*letter);
        for (const core::SimpleRecord& sign : list.section(kSignSection)) {
            // The letter may give a path, but the entry is looked up by its last part. A listed
            // certificate whose entry is missing stays in the result with an empty pem.
            const std::string entry = bareName(sign.asString("FILE"));
            answer.certificates.push_back(
                {.name = sign.asString("NAME"), .entry = entry, .type = sign.asInt("TYPE"), .pem = text(entry)});
        }
    }
    answer.bankCertificate = text(kBankCertificate);
    // Numbered authorities count only after the unnumbered one. The loop stops at the first gap:
    // with "cacert0.pem" and "cacert2.pem", the latter is not read.
    if (auto first = entryOf(bytes, kAuthority)) {
        answer.authorities.push_back(std::move(*first));
        for (int number = 0; auto next = entryOf(bytes, formatText(kNumberedAuthority, number)); ++number)
            answer.authorities.push_back(std::move(*next));
    }
    answer.settings = text(kSettings);
    return answer;
}

std::string organisationSettingsFile(const OrganisationSettings& organisation, std::string_view extra)
{
    core::SimpleTask settings;
    settings.add(kOrganisationSection).add({{"NAME_PLAT", organisation.name}, {"INN", organisation.inn}});
    // The extra text is added unparsed after the organisation's section, so it should start at a
    // section of its own; the organisation's record stays the first.
    return settings.toText().value_or("") + std::string(extra);
}

std::optional<OrganisationSettings> readOrganisationSettings(std::string_view settingsFile)
{
    const core::SimpleTask settings = core::SimpleTask::fromText(settingsFile);
    // Both a missing section and a blank first record mean no organisation. The count is tested
    // first, so record() is called when there is one to give.
    if (settings.section(kOrganisationSection).getCount() == 0 || settings.record(kOrganisationSection).empty())
        return std::nullopt;
    const core::SimpleRecord& organisation = settings.record(kOrganisationSection);
    return OrganisationSettings{organisation.asString("NAME_PLAT"), organisation.asString("INN")};
}

std::string writeSwitchSignal(const SwitchSignal& signal)
{
    core::SimpleTask file;
    // The port is written as decimal text, which the reader turns back with asInt().
    file.add(kHostSection).add({{"HOST", signal.host}, {"PORT", std::to_string(signal.port)}, {"NAME", signal.name}});
    return file.toText().value_or("");
}

std::optional<SwitchSignal> readSwitchSignal(std::string_view bytes)
{
    const core::SimpleTask file = core::SimpleTask::fromText(bytes);
    // The same test as for the organisation. A record with some fields but not others is accepted,
    // so callers check the host and port themselves.
    if (file.section(kHostSection).getCount() == 0 || file.record(kHostSection).empty())
        return std::nullopt;
    const core::SimpleRecord& host = file.record(kHostSection);
    return SwitchSignal{host.asString("HOST"), host.asInt("PORT"), host.asString("NAME")};
}

}  // namespace starter
