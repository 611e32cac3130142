/*
 * Fills a context with the keys an operation needs: recipients get the session key wrapped for
 * them, senders become slots that signatures can later be checked against. Each step looks up the
 * other party's public record and the user's own key, then combines the two. The bulk versions
 * read a key file once for its names and run the single step for each record, stopping at the
 * first failure.
 */
#include "crypto/ukt/operations.h"

#include "crypto/ukt/context.h"
#include "crypto/ukt/encoded_file.h"
#include "crypto/ukt/key_files.h"

#include <cstring>

namespace ukt {
namespace {

/// The first record of the folder whose key ID the encrypted file names.
int findByKeyId(const ZbrContext& context, const char* folder, PublicKeyRecord& found)
{
    std::vector<PublicKeyRecord> records;
    if (const int code = readPublicKeys(folder, records))
        return code;
    // Records are the outer loop, so when the header names several known keys, the one that comes
    // first in the key file wins, whatever the order in the header. A trailing piece shorter than
    // a key ID is not compared.
    for (const auto& record : records)
        for (std::size_t at = 0; at + kKeyIdSize <= context.headerKeyIds.size(); at += kKeyIdSize)
            if (std::memcmp(record.keyId.data(), context.headerKeyIds.data() + at, kKeyIdSize) == 0) {
                found = record;
                return 0;
            }
    return ZBR_NO_KEY_ID;
}

}  // namespace

int addRecipient(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
                 const std::string& password, const char* recipientPubDir, const std::string& recipient)
{
    PublicKeyRecord record;
    // The detailed code goes into the context while the caller gets plain ZBR_FAILED; the later
    // steps here do the same.
    if (const int code = readCurrentPublicKey(recipientPubDir, &recipient, record)) {
        context.fail("Bad call ZBRReadPubKeyCurRecord in _I_ZBRAddToEContext", code);
        return ZBR_FAILED;
    }
    UserKey sender;
    if (const int code = readUserKey(pubDir, secDir, &user, password, sender)) {
        context.fail("Bad call ZBRGet_Keys 1 in _I_ZBRAddToEContext", code);
        return ZBR_FAILED;
    }
    if (const int step = wrapSessionKey(context, sender, record.publicKey)) {
        context.fail("Bad call ZBRMakeSignRndData 1 in _I_ZBRAddToEContext", step);
        return ZBR_FAILED;
    }
    return 0;
}

int addSender(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
              const std::string& password, const char* senderPubDir, const std::string* sender)
{
    UserKey key;
    // This step returns the result of context.fail, unlike the failures below, which return
    // ZBR_FAILED and leave the detail in the context.
    if (const int code = readUserKey(pubDir, secDir, &user, password, key))
        return context.fail("Bad call ZBRGet_Keys in I_ZBRAddToDContext", code);
    PublicKeyRecord record;
    // Without a sender name, the key IDs in the encrypted file's header decide whose record is
    // used, so the context must already hold that header.
    if (sender) {
        if (const int code = readCurrentPublicKey(senderPubDir, sender, record)) {
            context.fail("Bad call ZBRReadPubKeyCurRecord in I_ZBRAddToDContext", code);
            return ZBR_FAILED;
        }
    } else if (const int code = findByKeyId(context, senderPubDir, record)) {
        context.fail("Bad call _ZBRGetPubKeyByID in I_ZBRAddToDContext", code);
        return ZBR_FAILED;
    }
    // Checked before the mutual key is computed, so a full context is refused without that work
    // and the slot count never passes kMostSlots here.
    if (context.slots.size() >= kMostSlots) {
        context.fail("Bad zbrCContext->num_cl in I_ZBRAddToDContext", ZBR_FAILED);
        return ZBR_FAILED;
    }
    const auto mutual = mutualKeyOf(key.secret, record.publicKey);
    if (!mutual) {
        context.fail("Bad call ZBRMakeMutualKey_LR in I_ZBRAddToDContext", ZBR_FAILED);
        return ZBR_FAILED;
    }
    context.slots.push_back({record.publicKey, record.name(), record.keyId, *mutual, false});
    return 0;
}

int addAllSenders(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
                  const std::string& password, const char* keyDir)
{
    std::vector<PublicKeyRecord> records;
    if (const int code = readPublicKeys(keyDir, records))
        return code;
    for (const auto& record : records) {
        const std::string name = record.name();
        // The lookup goes by name, so the key added is the current one for that name, which need
        // not be the record the loop is at. The user's own key is read again for each record.
        // After a failure, the loop does not take back the slots it has already added.
        if (const int code = addSender(context, pubDir, secDir, user, password, keyDir, &name))
            return code;
    }
    return 0;
}

int addAllRecipients(ZbrContext& context, const char* pubDir, const char* secDir, const std::string& user,
                     const std::string& password)
{
    std::vector<PublicKeyRecord> records;
    if (const int code = readPublicKeys(pubDir, records))
        return code;
    // The user's public folder serves twice here, for the user's own key and as the list of
    // recipients.
    for (const auto& record : records)
        if (const int code = addRecipient(context, pubDir, secDir, user, password, pubDir, record.name()))
            return code;
    return 0;
}

}  // namespace ukt
