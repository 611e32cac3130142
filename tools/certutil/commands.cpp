/*
 * Carries out one certutil command line and returns the exit code and the texts to print. The
 * control path is fixed: run parses the arguments, reads the whole input, opens the profile with
 * its trust and, where needed, its keys, then calls the function of the chosen operation. The
 * steps before the operation report trouble as a Failure, which run turns into an Outcome; the
 * operations return an Outcome themselves. Each operation writes its output file as its last step,
 * once the cryptographic work has given a result.
 */
#include "tools/certutil/commands.h"

#include "platform/certs/certs.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tools/certutil/output/signer_lines.h"
#include "tools/certutil/profiles.h"

#include <filesystem>
#include <map>
#include <optional>
#include <variant>

namespace certutil {
namespace {

namespace certs = platform::certs;

enum class Operation { Sign, Encrypt, Decrypt, Verify };

// Filled by parse. After it, input and output are absolute paths, recipient is empty unless the
// operation is Encrypt, and deleteInput can be true only for Verify.
struct CommandLine {
    Operation operation = Operation::Sign;
    std::string profile;
    std::string input;  ///< Stored paths.
    std::string output;
    std::string recipient;  ///< UTF-8.
    bool deleteInput = false;
};

struct Failure {
    Exit exit;
    std::string message;
};

// The path is made absolute against the current folder before it is converted: with /tmp as the
// current folder, "a.txt" becomes the stored form of /tmp/a.txt.
std::string stored(const std::string& utf8)
{
    return platform::storedPath(std::filesystem::absolute(std::filesystem::path(utf8)));
}

// Stops at the first argument that does not fit, with the reason in error and an empty result.
// After the operation come pairs of option and value, in any order.
std::optional<CommandLine> parse(const std::vector<std::string>& arguments, std::string& error)
{
    static const std::map<std::string, Operation> kOperations{{"-sign", Operation::Sign},
                                                              {"-encrypt", Operation::Encrypt},
                                                              {"-decrypt", Operation::Decrypt},
                                                              {"-verify", Operation::Verify}};
    if (arguments.empty() || !kOperations.contains(arguments.front())) {
        error = "the first argument must be -sign, -encrypt, -decrypt or -verify";
        return std::nullopt;
    }
    CommandLine line;
    line.operation = kOperations.at(arguments.front());
    std::map<std::string, std::string> values;
    // i stands on an option and i + 1 on its value. The value is taken as it is, even with a
    // leading dash.
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        const bool known = option == "-profile" || option == "-in" || option == "-out" ||
                           (option == "-recsubj" && line.operation == Operation::Encrypt) ||
                           (option == "-delete" && line.operation == Operation::Verify);
        // This test must come before the value is read below. For "-decrypt -in a -out" the size
        // is 4 and i reaches 3, so i + 1 equals the size and the missing value is refused instead
        // of read past the end.
        if (!known || i + 1 == arguments.size() || values.contains(option)) {
            error = "unexpected argument " + option;
            return std::nullopt;
        }
        values[option] = arguments[i + 1];
    }
    // operator[] adds an empty string for an absent option, so a missing option and an empty value
    // are refused alike.
    if (values["-in"].empty() || values["-out"].empty() ||
        (line.operation == Operation::Encrypt && values["-recsubj"].empty())) {
        error = "-in and -out are needed, and -recsubj for -encrypt";
        return std::nullopt;
    }
    // contains is asked first so that a command without -delete passes, while an explicit empty
    // value is refused.
    if (values.contains("-delete") && values["-delete"] != "0" && values["-delete"] != "1") {
        error = "-delete takes 0 or 1";
        return std::nullopt;
    }
    // Without -profile this is empty, and findProfile then looks for the default profile.
    line.profile = values["-profile"];
    line.input = stored(values["-in"]);
    line.output = stored(values["-out"]);
    line.recipient = values["-recsubj"];
    line.deleteInput = values["-delete"] == "1";
    return line;
}

std::string describe(certs::Code code)
{
    return "code " + std::to_string(certs::number(code));
}

/// What a profile offers: what its carrier trusts, and, for the operations that need them, its keys and certificate.
struct Opened {
    Profile profile;
    certs::Trust trust;
    // Set for Sign and Decrypt only; signFile and decryptFile dereference it without asking.
    std::optional<certs::Keys> keys;
    // Set for Sign only, and dereferenced by signFile.
    std::optional<certs::Certificate> certificate;
};

// Returns nothing on success. The order of the steps decides which failure is reported when
// several apply: password file, then certificate, then carrier.
std::optional<Failure> openKeys(Opened& opened, bool withCertificate)
{
    ProfileError error;
    const std::optional<std::string> password = profilePassword(opened.profile, error);
    if (!password)
        return Failure{Exit::Profile, error.message};
    if (withCertificate) {
        certs::Outcome<certs::Certificate> certificate = certs::Certificate::readFile(opened.profile.certificate);
        if (!certificate)
            return Failure{Exit::Crypto, "cannot read the profile's certificate: " + describe(certificate.code())};
        opened.certificate = std::move(*certificate);
    }
    // The flag matters only if no key came out at all, where it tells a wrong password from an
    // empty carrier. A rejected key beside one that opened is no failure.
    bool rejected = false;
    certs::Outcome<certs::Keys> keys =
        certs::Keys::load(opened.profile.carrier, *password, [&](const certs::KeyInfo&) { rejected = true; });
    if (!keys)
        return Failure{Exit::Crypto, "cannot open the profile's carrier: " + describe(keys.code())};
    if (keys->empty())
        return Failure{Exit::Crypto, rejected ? "the password does not open the keys" : "the carrier holds no key"};
    opened.keys = std::move(*keys);
    return std::nullopt;
}

/// Verifying and encrypting need no key, and so no password.
std::variant<Opened, Failure> open(const std::string& name, Operation operation)
{
    const std::optional<std::string> text = platform::readFile(profilesFile());
    if (!text)
        return Failure{Exit::Profile, "cannot read the profiles " + platform::toUtf8(profilesFile())};
    ProfileError error;
    std::optional<Profile> profile = findProfile(*text, name, error);
    if (!profile)
        return Failure{Exit::Profile, error.message};

    // The local profile is moved from here, so everything below reads opened.profile.
    Opened opened{std::move(*profile), {}, {}, {}};
    // The braced list is evaluated from left to right before the loop body runs. All the sources
    // are therefore loaded first, and the first bad code in that order is reported. A profile
    // without a store counts as Ok.
    for (const certs::Code code :
         {opened.trust.addAuthorities(opened.profile.authorities),
          opened.trust.addRevocationLists(opened.profile.revocationLists),
          opened.profile.store.empty() ? certs::Code::Ok : opened.trust.addKnownCertificates(opened.profile.store)}) {
        if (code != certs::Code::Ok)
            return Failure{Exit::Crypto, "cannot read the profile's trust: " + describe(code)};
    }
    // A certificate that cannot be read is passed over here. Signing reads it again in openKeys
    // and reports the failure there.
    if (const certs::Outcome<certs::Certificate> own = certs::Certificate::readFile(opened.profile.certificate))
        opened.trust.addKnownCertificate(*own);
    // Only signing asks for the certificate as well; decryptFile works with the keys alone.
    if (operation == Operation::Sign || operation == Operation::Decrypt) {
        if (std::optional<Failure> failure = openKeys(opened, operation == Operation::Sign))
            return std::move(*failure);
    }
    return opened;
}

std::variant<std::string, Failure> readInput(const std::string& path)
{
    std::optional<std::string> bytes = platform::readFile(path);
    if (!bytes)
        return Failure{Exit::Files, "cannot read " + platform::toUtf8(path)};
    return std::move(*bytes);
}

// Passes the given outcome through when the write succeeds. When it fails, the text for the
// standard output is kept and only the exit code and the error change.
Outcome written(const std::string& path, const std::string& bytes, Outcome outcome = {})
{
    if (!platform::writeFile(path, bytes))
        return {Exit::Files, std::move(outcome.output), "cannot write " + platform::toUtf8(path)};
    return outcome;
}

Outcome signFile(const CommandLine& line, const Opened& opened, const std::string& content)
{
    // The profile's own certificate is in the message: the bank must not need to know it beforehand.
    std::string base = content;
    // An output file that is absent or holds no signed message is no obstacle: the bare content is
    // signed and takes its place. A signed one must verify with code Ok and carry the same bytes
    // as the input, otherwise nothing is written.
    if (const std::optional<std::string> present = platform::readFile(line.output);
        present && certs::isSignedMessage(*present)) {
        const certs::Verification earlier = certs::verify(*present, opened.trust);
        if (earlier.code != certs::Code::Ok || earlier.content != content)
            return {Exit::OtherContent, {}, platform::toUtf8(line.output) + " holds signed data of another content"};
        base = *present;
    }
    const certs::Outcome<std::string> signed_ = certs::sign(base, *opened.keys, *opened.certificate);
    if (!signed_)
        return {Exit::Crypto, {}, "cannot sign: " + describe(signed_.code())};
    return written(line.output, *signed_);
}

Outcome encryptFile(const CommandLine& line, const Opened& opened, const std::string& content)
{
    // The newest of the store's certificates with exactly that subject that still checks out.
    std::optional<certs::Certificate> chosen;
    // NoKey is what the error shows if no subject matches. After a match it holds the code of the
    // last matching certificate checked.
    certs::Code refusal = certs::Code::NoKey;
    for (certs::StoredCertificate& stored : certs::certificatesIn(opened.profile.store)) {
        if (platform::toUtf8(stored.certificate.subjectLine()) != line.recipient)
            continue;
        refusal = opened.trust.check(stored.certificate);
        // The later notBefore wins whatever the order in the store: of two valid certificates from
        // January and June, June's is chosen. The comparison is strict, so of two equal dates the
        // first one found stays.
        if (refusal == certs::Code::Ok && (!chosen || stored.certificate.notBefore() > chosen->notBefore()))
            chosen = std::move(stored.certificate);
    }
    if (!chosen)
        return {Exit::Crypto, {}, "no usable certificate of " + printable(line.recipient) + ": " + describe(refusal)};
    certs::Recipients recipients;
    // The recipient list gets the trust too and can refuse the certificate even though it passed
    // the check above.
    if (const certs::Code code = recipients.add(*chosen, opened.trust); code != certs::Code::Ok)
        return {Exit::Crypto, {}, "the recipient does not check out: " + describe(code)};
    const certs::Outcome<std::string> sealed = recipients.encrypt(content);
    if (!sealed)
        return {Exit::Crypto, {}, "cannot encrypt: " + describe(sealed.code())};
    return written(line.output, *sealed);
}

Outcome decryptFile(const CommandLine& line, const Opened& opened, const std::string& content)
{
    const certs::Outcome<std::string> opened_ = certs::decrypt(content, *opened.keys);
    if (!opened_)
        return {Exit::Crypto, {}, "cannot decrypt: " + describe(opened_.code())};
    return written(line.output, *opened_);
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a state is added. The "?" is for a value outside the enumeration.
std::string stateText(certs::SignerState state)
{
    switch (state) {
    case certs::SignerState::Valid:
        return "valid";
    case certs::SignerState::BadSignature:
        return "bad signature";
    case certs::SignerState::UnknownSigner:
        return "unknown signer";
    case certs::SignerState::Untrusted:
        return "untrusted";
    case certs::SignerState::Revoked:
        return "revoked";
    case certs::SignerState::Expired:
        return "expired";
    }
    return "?";
}

// Only BadSignature holds the content back. Unknown, untrusted, revoked and expired signers get a
// "Not trusted" line, yet the content is written and the exit code is Done, so the signer lines,
// not the exit code, tell who is vouched for.
Outcome verifyFile(const CommandLine& line, const Opened& opened, const std::string& content)
{
    const certs::Verification verification = certs::verify(content, opened.trust);
    // Unsigned input is a success with "Not signed" as its only output line.
    if (verification.code == certs::Code::NotSigned)
        return written(line.output, verification.content, {Exit::Done, "Not signed\n", {}});
    if (verification.code != certs::Code::Ok)
        return {Exit::Crypto, {}, "cannot read the signed data: " + describe(verification.code)};

    Outcome outcome;
    bool bad = false;
    for (const certs::SignerCheck& signer : verification.signers) {
        // A signer may come without a certificate; its subject is then empty and the line ends
        // after the colon.
        const std::string subject = signer.certificate ? platform::toUtf8(signer.certificate->subjectLine()) : "";
        if (signer.state == certs::SignerState::Valid) {
            outcome.output += signerLine(subject);
        } else {
            outcome.output += "Not trusted (" + stateText(signer.state) + "): " + printable(subject) + "\n";
            // The loop goes on after a bad signature, so the report still covers every signer.
            bad = bad || signer.state == certs::SignerState::BadSignature;
        }
    }
    if (bad)
        return {Exit::BadSignature, outcome.output, "a signature does not hold; nothing was written"};
    return written(line.output, verification.content, std::move(outcome));
}

}  // namespace

// The input is read before the profile is opened, so when both are missing the caller gets
// Exit::Files, not Exit::Profile.
Outcome run(const std::vector<std::string>& arguments)
{
    std::string error;
    const std::optional<CommandLine> line = parse(arguments, error);
    if (!line)
        return {Exit::Usage, {}, error};

    std::variant<std::string, Failure> input = readInput(line->input);
    if (const auto* failure = std::get_if<Failure>(&input))
        return {failure->exit, {}, failure->message};
    std::variant<Opened, Failure> opened = open(line->profile, line->operation);
    if (const auto* failure = std::get_if<Failure>(&opened))
        return {failure->exit, {}, failure->message};
    // Both variants have been tested for Failure above, so these get calls cannot throw. The
    // references point into input and opened, which live until run returns.
    const std::string& content = std::get<std::string>(input);
    const Opened& profile = std::get<Opened>(opened);

    Outcome outcome;
    switch (line->operation) {
    case Operation::Sign:
        outcome = signFile(*line, profile, content);
        break;
    case Operation::Encrypt:
        outcome = encryptFile(*line, profile, content);
        break;
    case Operation::Decrypt:
        outcome = decryptFile(*line, profile, content);
        break;
    case Operation::Verify:
        outcome = verifyFile(*line, profile, content);
        break;
    }
    // The input is a copy made for this run: it goes whatever the result.
    if (line->deleteInput && !platform::removeFile(line->input) && outcome.exit == Exit::Done)
        return {Exit::Files, outcome.output, "cannot delete " + platform::toUtf8(line->input)};
    // Also reached when the delete failed after a failed operation: the operation's own error is
    // then the one reported.
    return outcome;
}

}  // namespace certutil
