/*
 * Picks a key out of a loaded ring, describes it, unlocks its secret part and judges how far it is
 * trusted. findKey drives the search: matches compares an entry with the query, accept may print
 * the entry or turn it down, and explainAbsence speaks when no entry is left. The FoundKey it
 * returns refers into the ring and is what getSecretKey, trustSigner and trustRecipient work on,
 * so the ring has to stay alive through those calls. Callers learn of success from return values,
 * while the wording for people goes to the Protocol.
 */
#include "crypto/rsa/engine/key_lookup.h"

#include "platform/os/file.h"

#include <tuple>

namespace rsa {
namespace {

// Kept in lower case because it is compared after lowerLatin, so "0X" in a query works too.
constexpr std::string_view kKeyIdPrefix = "0x";
constexpr std::size_t kFingerprintGroup = 8;

constexpr std::string_view kRevokedWarning = "\a\nWARNING:  This key has been revoked by its owner,\n"
                                             "possibly because the secret key was compromised.\n";

// By trust level.
constexpr std::string_view kTrustWarnings[] = {
    "\a\nWARNING:  Because this public key is not certified with a trusted\n"
    "signature, it is not known with high confidence that this public key\n"
    "actually belongs to: \"%s\".\n",
    "\a\nWARNING:  This public key is not trusted to actually belong to:\n\"%s\".\n",
    "\a\nWARNING:  Because this public key is not certified with enough trusted\n"
    "signatures, it is not known with high confidence that this public key\n"
    "actually belongs to: \"%s\".\n",
};

// A set key ID decides alone and comes before the disabled test, which is how a disabled public
// key can still be found. An entry that has secret fields passes that test even when it is
// disabled.
bool matches(const RingKey& entry, std::string_view userId, const KeyQuery& query)
{
    if (!query.keyId.empty())
        return entry.key.id() == query.keyId;
    if (entry.isDisabled() && !entry.secretFields)
        return false;

    // The query is lowered once and serves both forms. "0xA1B2C3" becomes "0xa1b2c3", and what
    // follows the prefix is compared with the lowered six-digit text of the entry's key ID.
    const std::string wanted = lowerLatin(query.userId);
    if (wanted.starts_with(kKeyIdPrefix))
        return wanted.substr(kKeyIdPrefix.size()) == lowerLatin(keyIdText(entry.key.id()));
    return wanted.empty() || wanted == lowerLatin(userId);
}

// The lookup by key ID ignores user IDs, so a certifier is named by its first one. The query
// leaves print off, which keeps this from coming back through accept into printKey.
void printCertifiers(const Keyring& ring, const RingKey& entry, Protocol& protocol)
{
    for (const std::string_view keyId : entry.certifiers) {
        // A certifier that is not in the ring is normal here, so the messages of the failed search
        // go to a Protocol nobody reads.
        Protocol unheard;
        if (const auto certifier = findKey(ring, {.keyId = keyId}, unheard))
            protocol.write("  Certified by: %s\n", certifier->userId);
        else
            protocol.write("  Certified by: (KeyID: %s)\n", keyIdText(keyId));
    }
}

void printFingerprint(const PublicKey& key, Protocol& protocol)
{
    const std::string digest = key.fingerprint();
    protocol.write("Key fingerprint =");
    for (std::size_t index = 0; index < digest.size(); ++index) {
        const std::string digits = platform::hexText(digest.substr(index, 1), platform::HexCase::Upper);
        // The extra space in front falls on bytes 0, 8 and so on, which sets the groups of eight
        // apart.
        protocol.write(index % kFingerprintGroup == 0 ? " %s " : "%s ", digits);
    }
    protocol.write("\n");
}

// Printing comes before the refusal, so a revoked key is still described. That is also why the
// refusal after a printed key leaves out the user ID, which the other one has to name.
bool accept(const Keyring& ring, const FoundKey& found, const KeyQuery& query, Protocol& protocol)
{
    if (query.print)
        printKey(ring, found.entry, protocol);
    if (!query.refuseRevoked || !found.entry.revoked)
        return true;
    if (query.print)
        return protocol.fail("\n\aSorry, this key has been revoked by its owner.\n");
    return protocol.fail("\nKey for user ID \"%s\"\nhas been revoked.  You cannot use this key.\n", found.userId);
}

// A fault that stopped the reading may have hidden the wanted key, so it is reported in place of
// "not found". This also runs after a matching key was refused as revoked.
void explainAbsence(const Keyring& ring, const KeyQuery& query, Protocol& protocol)
{
    switch (ring.end()) {
    case Keyring::End::Missing:
        // A ring without a path has no file to name, so nothing is said.
        if (!ring.path().empty())
            protocol.write("\n\aKeyring file '%s' does not exist. ", ring.path());
        return;
    case Keyring::End::UnknownVersion:
        protocol.write(texts::kUnsupportedVersion);
        [[fallthrough]];
    case Keyring::End::Damaged:
        return protocol.write(texts::kUnreadableKey, ring.path());
    case Keyring::End::Whole:
        if (query.keyId.empty())
            return protocol.write("\n\aKey matching userid '%s' not found in file '%s'.\n", query.userId, ring.path());
        return protocol.write("\n\aKey matching expected Key ID %s not found in file '%s'.\n", keyIdText(query.keyId),
                              ring.path());
    }
}

// A call has one pass phrase, so the attempts after the first could only fail alike.
void explainBadPassPhrase(std::string_view userId, Protocol& protocol)
{
    // With three attempts the loop runs twice, and the last line of the function stands for the
    // third: three complaints with two prompts between them. The user ID is given with the first
    // prompt alone.
    for (int attempt = 1; attempt < kPassPhraseAttempts; ++attempt) {
        protocol.write(texts::kBadPassPhrase);
        protocol.write("\nYou need a pass phrase to unlock your RSA secret key. ");
        if (attempt == 1)
            protocol.write("\nKey for user ID \"%s\"\n", userId);
    }
    protocol.write(texts::kBadPassPhrase);
}

bool isCertified(const RingKey& entry)
{
    // The mask drops the other bits, so 0x83, complete and approved, counts as certified just as
    // 0x03 does.
    return (entry.trust & trust::kLevelMask) == trust::kComplete;
}

void warnOfTrust(const FoundKey& found, Protocol& protocol)
{
    // This return also guards the table below, which has entries for levels 0 to 2 and none for
    // level 3.
    if (isCertified(found.entry))
        return;
    protocol.write(kTrustWarnings[found.entry.trust & trust::kLevelMask], found.userId);
    if (found.entry.trust & trust::kApproved)
        protocol.write("But you previously approved using this public key anyway.\n");
}

// The mark only spares a question in later protocols, so a ring that cannot be written is no obstacle.
void rememberApproval(const Keyring& ring, const RingKey& entry)
{
    // Without a one-byte trust packet between the key and its first user ID or signature there is
    // no byte to mark.
    if (!entry.trustOffset)
        return;
    // One byte is replaced in place, 0x01 becoming 0x81, so the packets after it keep their
    // offsets. The offset dates from when the ring was loaded, so the file must not have been
    // rewritten since. The loaded entry keeps its old trust value.
    if (auto file = platform::File::open(ring.path(), {.access = platform::Access::ReadWrite}))
        std::ignore = file->writeAt(*entry.trustOffset, bigEndian(entry.trust | trust::kApproved, 1));
}

}  // namespace

// Keys are tried in ring order, and the first one accepted wins. A key without user IDs is never
// found, not even by key ID, because the match is made inside the loop over them.
std::optional<FoundKey> findKey(const Keyring& ring, const KeyQuery& query, Protocol& protocol)
{
    for (const RingKey& entry : ring.keys()) {
        for (const std::string_view userId : entry.userIds) {
            if (!matches(entry, userId, query))
                continue;
            if (const FoundKey found{entry, userId}; accept(ring, found, query, protocol))
                return found;
            // A refused key is not tried again under its other user IDs; otherwise a query by key
            // ID would print and refuse it once for each. The search goes on with the next key.
            break;
        }
    }
    explainAbsence(ring, query, protocol);
    return std::nullopt;
}

// The entry needs at least one user ID, because front() and subspan(1) are both undefined on an
// empty list. Entries that come from findKey have one.
void printKey(const Keyring& ring, const RingKey& entry, Protocol& protocol, KeyDetails details)
{
    protocol.write("\nKey for user ID: %s\n", entry.userIds.front());
    protocol.write("%d-bit key, Key ID %s, created %s\n", entry.key.n.bitCount(), keyIdText(entry.key.id()),
                   dateText(entry.key.created));
    if (entry.revoked)
        protocol.write("Key has been revoked.\n");
    if (entry.isDisabled())
        protocol.write("Key is disabled.\n");
    for (const std::string_view userId : std::span(entry.userIds).subspan(1))
        protocol.write("Also known as: %s\n", userId);
    if (details.certifications)
        printCertifiers(ring, entry, protocol);
    if (details.fingerprint)
        printFingerprint(entry.key, protocol);
}

std::variant<SecretKey, UnlockError> getSecretKey(const Keyring& ring, const FoundKey& found, PassPhrase passPhrase,
                                                  Protocol& protocol)
{
    // Shared by the two cases that count as no secret key: an entry without secret fields, and one
    // whose exponent turns out to be useless once unlocked.
    const auto notSecret = [&] {
        protocol.write("\n\aKey file '%s' is not a secret key file.\n", ring.path());
        return UnlockError::Damaged;
    };
    const auto& secretFields = found.entry.secretFields;
    if (!secretFields)
        return notSecret();

    auto result = unlock(found.entry.key, *secretFields, passPhrase.text);
    if (const auto* key = std::get_if<SecretKey>(&result)) {
        // An exponent of 1 would hand the input back unchanged, and 0 would give 1 for it.
        if (key->secret.d <= 1)
            return notSecret();
        // An unprotected key gets here too, so success alone does not show that a pass phrase was
        // checked.
        protocol.write(isProtected(*secretFields)
                           ? "Pass phrase is good.  "
                           : "\nAdvisory warning: This RSA secret key is not protected by a passphrase.\n");
    } else if (std::get<UnlockError>(result) == UnlockError::Damaged) {
        protocol.write(texts::kUnreadableKey, ring.path());
    } else if (passPhrase.expected) {
        explainBadPassPhrase(found.userId, protocol);
    }
    return result;
}

// Folds an absent key and a failed unlocking into one empty result. When no pass phrase was
// expected, a wrong one leads to that result without a message.
std::optional<SecretKey> getSecretKey(const Keyring& ring, const KeyQuery& query, PassPhrase passPhrase,
                                      Protocol& protocol)
{
    const auto found = findKey(ring, query, protocol);
    if (!found)
        return std::nullopt;
    const auto result = getSecretKey(ring, *found, passPhrase, protocol);
    const auto* key = std::get_if<SecretKey>(&result);
    return key ? std::optional(*key) : std::nullopt;
}

// Revocation alone decides the result. An uncertified key draws a warning but still returns true,
// and a revoked one may draw both warnings.
bool trustSigner(const FoundKey& found, Protocol& protocol)
{
    if (found.entry.revoked)
        protocol.write("%sThis could mean that this signature is a forgery.\n", kRevokedWarning);
    warnOfTrust(found, protocol);
    return !found.entry.revoked;
}

bool trustRecipient(const Keyring& ring, const FoundKey& found, Protocol& protocol)
{
    // Revocation is settled before the question, so no approval is asked for or stored for a
    // revoked key.
    if (found.entry.revoked)
        return protocol.fail("%sYou cannot use this revoked key.\n", kRevokedWarning);
    warnOfTrust(found, protocol);
    // A trust byte of 0x81 is warned about but not asked about again; 0x01 leads to both, and 0x03
    // to neither.
    if (!isCertified(found.entry) && (found.entry.trust & trust::kApproved) == 0) {
        protocol.ask("\nAre you sure you want to use this public key (y/N)? ");
        rememberApproval(ring, found.entry);
    }
    return true;
}

}  // namespace rsa
