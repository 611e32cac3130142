// The C interface. Every export runs through the guard of a C interface: what the C++ beneath throws becomes
// ZBR_OUT_OF_MEMORY or ZBR_FAILED, and nothing leaves the library.

#include "crypto/ukt/ukt.h"

#include "crypto/ukt/context.h"
#include "crypto/ukt/encoded_file.h"
#include "crypto/ukt/key_files.h"
#include "crypto/ukt/names.h"
#include "crypto/ukt/operations.h"
#include "crypto/ukt/signed_file.h"
#include "crypto/ukt/storage.h"
#include "crypto/ukt/token_storage.h"
#include "kernel/data/binding/export.h"
#include "platform/os/export_guard.h"

#include <cstring>
#include <optional>

namespace {

using namespace ukt;

// The first code is for failures in general, the second for lack of memory. Exports with another
// result type or meaning pass their own.
constexpr platform::FailureCodes<int> kFailure{ZBR_FAILED, ZBR_OUT_OF_MEMORY};

// Keeps a null apart from an empty text, so that the functions beneath can still be told that no
// name was given.
std::optional<std::string> stored(const char* text)
{
    if (!text)
        return std::nullopt;
    return storedText(text);
}

// Cut after the conversion, so the limit counts bytes of the stored form. Making, reading and
// changing a key all come through here and so cut a long password alike. The callers test for null
// first.
std::string storedPassword(const char* text)
{
    std::string password = storedText(text);
    if (password.size() > kPasswordLimit)
        password.resize(kPasswordLimit);
    return password;
}

// The caller's buffer must have room for the text and its closing zero, as no size is passed in. A
// null buffer means that the value is not wanted.
void copyOut(char* out, std::string_view text)
{
    if (!out)
        return;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
}

// Looks only at presence and length; the characters themselves are not examined.
bool isDate(const char* date)
{
    return date && std::strlen(date) == kDateSize;
}

// With 3 slots, 0 to 2 pass and -1 or 3 is refused. Without a context there is nowhere to keep an
// error text, so that case returns its code alone.
int checkedIndex(ZbrContext* ctx, int index, const char* step)
{
    if (!ctx)
        return ZBR_NULL_CONTEXT;
    if (index < 0 || static_cast<std::size_t>(index) >= ctx->slots.size())
        return ctx->fail(step, ZBR_FAILED);
    return 0;
}

}  // namespace

EXPORTED ETokenPasswordCallbackFun I_ZBRSetETokenPasswordCallbackFun(ETokenPasswordCallbackFun fn)
{
    // Both failure codes are a null callback, as this result has no room for an error number.
    return platform::guardExport<ETokenPasswordCallbackFun>({nullptr, nullptr},
                                                            [fn] { return setTokenPasswordCallback(fn); });
}

// The session key is made once, here, and wrapSessionKey later wraps this same key for each
// recipient. On failure *out stays as it was.
EXPORTED int I_ZBRCreateEContext(EContext** out)
{
    return platform::guardExport(kFailure, [&] {
        // The casts in these lambdas give every return the type int, which a deduced return type
        // requires.
        if (!out)
            return static_cast<int>(ZBR_FAILED);
        ZbrContext* context = newContext();
        context->sessionKey.emplace();
        platform::gost::fillRandom(*context->sessionKey);
        *out = context;
        return 0;
    });
}

EXPORTED int I_ZBRAddToEContext(EContext* ctx, const char* pubDir, const char* secDir, const char* userName,
                                const char* password, const char* recipientPubDir, const char* recipientName, int byId)
{
    return platform::guardExport(kFailure, [&] {
        if (!ctx)
            return static_cast<int>(ZBR_NULL_CONTEXT);
        if (!ctx->sessionKey) {
            ctx->fail("Rnd key in zbrCContext not init before call of _I_ZBRAddToEContext", ZBR_FAILED);
            return static_cast<int>(ZBR_FAILED);
        }
        if (!pubDir || !secDir || !userName || !password || !recipientPubDir) {
            ctx->fail("Bad some args1 in _I_ZBRAddToEContext", ZBR_FAILED);
            return static_cast<int>(ZBR_FAILED);
        }
        // Exactly two pairings are recognised: 0 with a recipient's name and 1 without one. A 0
        // without a name, a 1 with one, or any other number ends at "Bad some args2".
        if (byId == 0 && recipientName)
            return addRecipient(*ctx, pubDir, secDir, storedText(userName), storedPassword(password), recipientPubDir,
                                storedText(recipientName));
        if (byId == 1 && !recipientName) {
            // An encryption context names no file whose key IDs could be looked up.
            ctx->fail("Bad call _ZBRGetPubKeyByID in _I_ZBRAddToEContext", ZBR_NO_KEY_ID);
            return static_cast<int>(ZBR_FAILED);
        }
        ctx->fail("Bad some args2 in _I_ZBRAddToEContext", ZBR_FAILED);
        return static_cast<int>(ZBR_FAILED);
    });
}

EXPORTED int I_ZBREncodeFile(EContext* ctx, const char* inFile, const char* outFile)
{
    // A null context gives ZBR_FAILED here and in the packing and decoding exports, not
    // ZBR_NULL_CONTEXT.
    return platform::guardExport(kFailure,
                                 [&] { return ctx ? encodeFile(*ctx, inFile, outFile, Packing::Off) : ZBR_FAILED; });
}

EXPORTED int I_ZBREncodePackFile(EContext* ctx, const char* inFile, const char* outFile)
{
    return platform::guardExport(kFailure,
                                 [&] { return ctx ? encodeFile(*ctx, inFile, outFile, Packing::On) : ZBR_FAILED; });
}

// The file is optional. If one is named, it must be readable and encrypted, or no context is made,
// and then there is no error text to ask for either. The key IDs are copied out, so the file is
// not needed afterwards.
EXPORTED int I_ZBRCreateDContext(DContext** out, const char* encodedFile)
{
    return platform::guardExport(kFailure, [&] {
        if (!out)
            return static_cast<int>(ZBR_FAILED);
        std::string keyIds;
        if (encodedFile) {
            const FileRead file = readWhole(encodedFile);
            const auto ids = file.code == 0 ? keyIdsOf(file.bytes) : std::nullopt;
            if (!ids)
                return static_cast<int>(ZBR_FAILED);
            keyIds = *ids;
        }
        ZbrContext* context = newContext();
        context->headerKeyIds = std::move(keyIds);
        *out = context;
        return 0;
    });
}

EXPORTED int I_ZBRAddToDContext(DContext* ctx, const char* pubDir, const char* secDir, const char* userName,
                                const char* password, const char* senderPubDir, const char* senderName, int byId)
{
    return platform::guardExport(kFailure, [&] {
        if (!ctx)
            return static_cast<int>(ZBR_NULL_CONTEXT);
        // The sender is given either by name or by key ID, never both. A byId of 0 with no name,
        // or 1 with one, satisfies neither and is refused.
        const bool byName = byId == 0 && senderName;
        const bool byKeyId = byId == 1 && !senderName;
        if (!pubDir || !secDir || !userName || !password || !senderPubDir || !(byName || byKeyId)) {
            ctx->fail("Bad args1 in I_ZBRAddToDContext", ZBR_FAILED);
            return static_cast<int>(ZBR_FAILED);
        }
        // A named local, because addSender gets a pointer to the text inside it. By key ID the
        // pointer is null.
        const auto sender = stored(senderName);
        return addSender(*ctx, pubDir, secDir, storedText(userName), storedPassword(password), senderPubDir,
                         sender ? &*sender : nullptr);
    });
}

EXPORTED int I_ZBRAddAllPubKeysToDContext(DContext* ctx, const char* pubDir, const char* secDir, const char* userName,
                                          const char* password, const char* keyDir)
{
    return platform::guardExport(kFailure, [&] {
        if (!ctx)
            return static_cast<int>(ZBR_NULL_CONTEXT);
        if (!pubDir || !secDir || !userName || !password) {
            ctx->fail("Bad args1 in I_ZBRAddToDContext", ZBR_FAILED);
            return static_cast<int>(ZBR_FAILED);
        }
        return addAllSenders(*ctx, pubDir, secDir, storedText(userName), storedPassword(password), keyDir);
    });
}

EXPORTED int I_ZBRDecodeFile(const char* inFile, const char* outFile, DContext* ctx)
{
    return platform::guardExport(kFailure, [&] { return ctx ? decodeFile(*ctx, inFile, outFile) : ZBR_FAILED; });
}

EXPORTED int I_ZBRVerifySignFile(DContext* ctx, const char* file)
{
    return platform::guardExport(kFailure, [&] { return ctx ? verifySignedFile(*ctx, file) : ZBR_NULL_CONTEXT; });
}

EXPORTED int I_ZBRMakeSignFile(EContext* ctx, const char* inFile, const char* outFile, const char* pubDir,
                               const char* secDir, const char* userName, const char* password)
{
    return platform::guardExport(kFailure, [&] {
        if (!ctx)
            return static_cast<int>(ZBR_NULL_CONTEXT);
        const auto name = stored(userName);
        UserKey key;
        // A missing directory is reported before a missing password. The key is read only when
        // both are there, which also keeps null from storedPassword. The name may be null and is
        // passed on as null. Whichever step fails, its own code is both recorded and returned.
        int code = !secDir ? ZBR_NO_FILE_NAME : !password ? ZBR_WRONG_PASSWORD : 0;
        if (code == 0)
            code = readUserKey(pubDir, secDir, name ? &*name : nullptr, storedPassword(password), key);
        if (code != 0)
            return ctx->fail("Bad call ZBRGet_Keys in I_ZBRMakeSignFile", code);
        return makeSignedFile(*ctx, inFile, outFile, key);
    });
}

EXPORTED int I_ZBRGetSignContextCount(DContext* ctx, int* out)
{
    return platform::guardExport(kFailure, [&] {
        if (!ctx)
            return static_cast<int>(ZBR_NULL_CONTEXT);
        // A context without slots is an error, not a count of 0. The count takes in all
        // candidates, whether they signed or not.
        if (ctx->slots.empty() || !out)
            return ctx->fail("Bad zbrCContext->num_cl in _I_ZBRGetSignContextCount", ZBR_FAILED);
        *out = static_cast<int>(ctx->slots.size());
        return 0;
    });
}

// The index runs over all slots, and one that did not sign gives null with result 0. If only the
// second of three signed, indexes 0 and 2 give null and 1 gives the name. The marks belong to the
// latest check, so ask after decoding or verifying. The text is the caller's, to be released with
// I_ZBRFree.
EXPORTED int I_ZBRGetNameFromSignContext(DContext* ctx, char** out, int index)
{
    return platform::guardExport(kFailure, [&] {
        if (const int code =
                checkedIndex(ctx, index, "Bad signNum or zbrCContext->num_cl in _I_ZBRGetNameFromSignContext"))
            return code;
        const KeySlot& slot = ctx->slots[static_cast<std::size_t>(index)];
        if (out)
            *out = slot.signer && !slot.name.empty() ? newText(callerText(slot.name)) : nullptr;
        return 0;
    });
}

// Differs from the name query for a signer without a stored name: that one answers null, while
// this one still gives the key ID. The text is released with I_ZBRFree.
EXPORTED int I_ZBRGetKeyIDFromSignContext(DContext* ctx, char** out, int index)
{
    return platform::guardExport(kFailure, [&] {
        if (const int code =
                checkedIndex(ctx, index, "Bad signNum or zbrCContext->num_cl in _I_ZBRGetKeyIDFromSignContext"))
            return code;
        const KeySlot& slot = ctx->slots[static_cast<std::size_t>(index)];
        if (out)
            *out = slot.signer ? newText(hexOf(slot.keyId)) : nullptr;
        return 0;
    });
}

EXPORTED int I_ZBRGetPackFlag(DContext* ctx)
{
    // Only the lowest bit counts: a flag of 3 gives 1 and a flag of 2 gives 0. A null context or a
    // failure also gives 0, so the answer cannot be told from "not packed".
    return platform::guardExport(platform::FailureCodes{0, 0}, [ctx] { return ctx && (ctx->packFlag & 1) ? 1 : 0; });
}

// Hands out a pointer into the context's own text, not a copy. It holds until the next failing
// step is added or the context is released. It was never recorded by newText, so I_ZBRFree would
// not release it. Without a context *out is left as it was.
EXPORTED void I_ZBRGetLastError(ZbrContext* ctx, char** out)
{
    platform::guardExport(platform::untold, [&] {
        if (ctx && out)
            *out = ctx->lastError.empty() ? nullptr : ctx->lastError.data();
    });
}

// Takes the address of the caller's pointer so as to clear it: a second call then finds null and
// does nothing. Contexts and texts are released alike, by the kind recorded when they were handed
// out.
EXPORTED void I_ZBRFree(void** p)
{
    platform::guardExport(platform::untold, [p] {
        if (!p)
            return;
        release(*p);
        *p = nullptr;
    });
}

EXPORTED int I_ZBRMakeKey(const char* pubDir, const char* secDir, const char* userName, const char* password,
                          const char* createDate, const char* validDate, const char* current, char* outKeyId,
                          char* outPubKey)
{
    return platform::guardExport(kFailure, [&] {
        if (!pubDir || !secDir)
            return static_cast<int>(ZBR_NO_FILE_NAME);
        if (!userName)
            return static_cast<int>(ZBR_NO_NAME);
        // The length is measured in the caller's form, before conversion. A null name, one that is
        // too long and an empty one each have a code of their own, so the order of these tests
        // decides what is reported.
        if (std::strlen(userName) > kLongestName)
            return static_cast<int>(ZBR_NAME_TOO_LONG);
        if (!*userName)
            return static_cast<int>(ZBR_NO_KEY);
        if (!isDate(createDate) || !isDate(validDate))
            return static_cast<int>(ZBR_BAD_DATE);
        if (!password)
            return static_cast<int>(ZBR_FAILED);
        // Only the first character of current is used: "0" gives '0', while null or an empty text
        // gives '1'.
        const NewKey request{storedText(userName), storedPassword(password), createDate, validDate,
                             current && *current ? *current : '1'};
        UserKey made;
        if (const int code = makeKey(pubDir, secDir, request, made))
            return code;
        // Written only after the key has been made, so a failure leaves both buffers untouched.
        copyOut(outKeyId, hexOf(made.keyId));
        copyOut(outPubKey, hexOf(made.publicKey));
        return 0;
    });
}

EXPORTED int I_ZBRGetKey(const char* pubDir, const char* secDir, const char* userName, const char* password,
                         char* outCreateDate, char* outValidDate, char* outKeyId, char* outPubKey)
{
    return platform::guardExport(kFailure, [&] {
        // A password is demanded only along with a secret directory. Without that directory an
        // empty password goes down and the password argument is not looked at.
        if (secDir && !password)
            return static_cast<int>(ZBR_WRONG_PASSWORD);
        const auto name = stored(userName);
        UserKey key;
        if (const int code =
                readUserKey(pubDir, secDir, name ? &*name : nullptr, secDir ? storedPassword(password) : "", key))
            return code;
        // Each of the four results may be declined with a null buffer.
        copyOut(outCreateDate, key.created);
        copyOut(outValidDate, key.valid);
        copyOut(outKeyId, hexOf(key.keyId));
        copyOut(outPubKey, hexOf(key.publicKey));
        return 0;
    });
}

EXPORTED int I_ZBRChangeContPsw(const char* secDir, const char* userName, const char* oldPassword,
                                const char* newPassword)
{
    return platform::guardExport(kFailure, [&] {
        // With no context to hold a text, the code is all the caller learns, so each missing
        // argument is tested by itself.
        if (!secDir)
            return static_cast<int>(ZBR_KEY_FILE_UNREADABLE);
        if (!userName)
            return static_cast<int>(ZBR_NO_NAME);
        if (!oldPassword)
            return static_cast<int>(ZBR_WRONG_PASSWORD);
        if (!newPassword)
            return static_cast<int>(ZBR_FAILED);
        return changePassword(secDir, storedText(userName), storedPassword(oldPassword), storedPassword(newPassword));
    });
}

EXPORTED int I_ZBRAddPubKey(const char* pubDir, const char* userName, const char* recordFile)
{
    return platform::guardExport(kFailure, [&] {
        if (!pubDir)
            return static_cast<int>(ZBR_NO_FILE_NAME);
        if (!userName)
            return static_cast<int>(ZBR_NO_NAME);
        return addPublicKeys(pubDir, storedText(userName), recordFile);
    });
}

EXPORTED int I_ZBRGetCountPubKey(const char* pubDir, int* out)
{
    return platform::guardExport(kFailure, [&] {
        std::vector<PublicKeyRecord> records;
        if (const int code = readPublicKeys(pubDir, records))
            return code;
        // The file is read and parsed even if no count is wanted, so a null out still tells
        // whether the public keys are readable.
        if (out)
            *out = static_cast<int>(records.size());
        return 0;
    });
}

// Reads the file anew at each call, so an index is good only while the file stays unchanged.
// Numbering starts at 0: with 5 records, 0 to 4 give a name and 5 gives ZBR_NO_KEY.
EXPORTED int I_ZBRGetPubKeyFromNumber(const char* pubDir, char* outName, int index)
{
    return platform::guardExport(kFailure, [&] {
        if (!pubDir)
            return static_cast<int>(ZBR_NO_FILE_NAME);
        // The temporary path lives until the end of this full expression, long enough for the
        // read.
        const FileRead file = readWhole(keyFilesOf(pubDir).publicKeys.c_str());
        if (file.code != 0)
            return file.code;
        std::vector<PublicKeyRecord> records;
        if (const int code = parsePublicKeys(file.bytes, records))
            return code;
        if (index < 0 || static_cast<std::size_t>(index) >= records.size())
            return static_cast<int>(ZBR_NO_KEY);
        copyOut(outName, callerText(records[static_cast<std::size_t>(index)].name()));
        return 0;
    });
}
