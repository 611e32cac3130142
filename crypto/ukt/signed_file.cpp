/*
 * Builds, splits and verifies signed files. Signing and verifying share one layout check, which
 * works from the header and the total size alone. Signing either wraps plain bytes in a new header
 * or appends one more signature to a file already signed. Verifying leaves its outcome in the
 * context: the slots must be filled beforehand, and their signer marks, not the return value, tell
 * whose signatures held.
 */
#include "crypto/ukt/signed_file.h"

#include "crypto/ukt/context.h"
#include "crypto/ukt/key_files.h"
#include "crypto/ukt/layout.h"
#include "crypto/ukt/packer.h"
#include "crypto/ukt/storage.h"

#include <algorithm>
#include <cstring>

namespace ukt {
namespace {

namespace gost = platform::gost;

constexpr std::string_view kSignedTag = "01";
constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kLengthSize = 10;

// The caller keeps `index` below the number of whole signatures, since nothing is checked here.
gost::Signature signatureAt(std::string_view signatures, std::size_t index)
{
    gost::Signature signature;
    std::memcpy(signature.data(), signatures.data() + index * kSignatureSize, kSignatureSize);
    return signature;
}

}  // namespace

bool looksSigned(std::string_view file)
{
    return file.substr(0, kSignedTag.size()) == kSignedTag;
}

std::optional<SignedLayout> signedLayout(std::string_view header, std::uint64_t fileSize)
{
    if (!looksSigned(header) || header.size() < kSignedHeaderSize || fileSize < kSignedHeaderSize)
        return std::nullopt;
    const auto length = readNumberField(header.substr(kLengthAt, kLengthSize));
    // Compared with the space after the header first, so the subtraction below cannot wrap around.
    if (!length || *length > fileSize - kSignedHeaderSize)
        return std::nullopt;
    const std::uint64_t rest = fileSize - kSignedHeaderSize - *length;
    // A file of 140 bytes with length 0 leaves 128, two signatures. A remainder of 0 also passes,
    // so a file with no signature at all still has a valid layout.
    if (rest % kSignatureSize != 0)
        return std::nullopt;
    return SignedLayout{*length, rest};
}

std::optional<SignedParts> splitSigned(std::string_view file)
{
    const auto layout = signedLayout(file.substr(0, kSignedHeaderSize), file.size());
    if (!layout)
        return std::nullopt;
    return SignedParts{file.substr(kSignedHeaderSize, layout->dataSize),
                       file.substr(kSignedHeaderSize + layout->dataSize)};
}

std::string signedHeader(std::size_t dataSize)
{
    return std::string(kSignedTag) + numberField(dataSize, kLengthSize, '0');
}

void markSigners(ZbrContext& context, std::string_view data, std::string_view signatures)
{
    // Returning early spares the hash when there is nothing to compare.
    if (context.slots.empty() || signatures.empty())
        return;
    const gost::Digest digest = gost::hashWithTestParameters(data);
    for (std::size_t index = 0; index < signatures.size() / kSignatureSize; ++index) {
        const gost::Signature signature = signatureAt(signatures, index);
        // The search stops at the first match, so if two slots hold the same key, only the earlier
        // one is marked. Marks are only ever set here; clearing old ones is up to the caller.
        for (auto& slot : context.slots)
            if (gost::verify(slot.publicKey, digest, signature)) {
                slot.signer = true;
                break;
            }
    }
}

bool checkSigners(ZbrContext& context, std::string_view& data, std::string& unpacked, std::string_view signatures)
{
    if (isPacked(data)) {
        PackReason reason = PackReason::Asked;
        if (unpack(data, unpacked, &reason) != 0) {
            // Plain data may begin with the same four letters too, and is signed as it stands.
            markSigners(context, data, signatures);
            // Here a verified signature is the only evidence that the bytes were meant as plain
            // data. Marks set before this call count too, so stale ones must be cleared first.
            return std::ranges::any_of(context.slots, &KeySlot::signer);
        }
        // The flag says what the sender asked for, not what the tag forced.
        if (reason == PackReason::Asked)
            context.packFlag |= 1;
        // From here `data` points into `unpacked`, so the caller must keep that string alive and
        // unchanged while it uses the view.
        data = unpacked;
    }
    markSigners(context, data, signatures);
    // True even if no signature matched.
    return true;
}

std::optional<gost::Signature> signData(std::string_view data, const gost::SecretKey& secret)
{
    return gost::sign(secret, gost::hashWithTestParameters(data));
}

int makeSignedFile(ZbrContext& context, const char* inFile, const char* outFile, const UserKey& key)
{
    FileRead input = readWhole(inFile);
    if (input.code != 0)
        return context.fail("Bad call get_file_data_pointer in I_ZBRMakeSignFile", input.code);

    std::string output;
    std::optional<gost::Signature> signature;
    // A file that begins with "01" is taken as already signed, and is refused if its layout does
    // not fit instead of being signed as plain data.
    if (input.bytes.empty() || !looksSigned(input.bytes)) {
        const std::string_view data = input.bytes.empty() ? kEmptyData : std::string_view(input.bytes);
        if (data.size() > kLongestData)
            return context.fail("Data too long in I_ZBRMakeSignFile", ZBR_FAILED);
        signature = signData(data, key.secret);
        output.reserve(kSignedHeaderSize + data.size() + kSignatureSize);
        output += signedHeader(data.size());
        output += data;
    } else {
        const auto parts = splitSigned(input.bytes);
        if (!parts)
            return context.fail("Sign bad len in I_ZBRMakeSignFile", ZBR_BAD_SIGNATURE_BLOCK);
        // Signed before the move below, because `parts` holds views into input.bytes. The existing
        // header stays valid, as its length counts only the data.
        signature = signData(parts->data, key.secret);
        output = std::move(input.bytes);
    }
    // Releases the input, which has been copied or moved into the output by now, before the file
    // is written.
    input.bytes = {};
    constexpr int kSignFailed = 4;
    if (!signature)
        return context.fail("Bad call ZBRMakeSignRndData in I_ZBRMakeSignFile", kSignFailed);
    output.append(reinterpret_cast<const char*>(signature->data()), signature->size());

    if (const int code = writeWhole(outFile ? outFile : "", output))
        return context.fail("Bad call write_file in I_ZBRMakeSignFile", code);
    return 0;
}

int verifySignedFile(ZbrContext& context, const char* file)
{
    // The checks below only set the pack flag and signer marks, so results from an earlier file
    // must be cleared first.
    context.packFlag = 0;
    context.clearSigners();
    const FileRead input = readWhole(file);
    if (input.code != 0) {
        context.fail("Bad call get_file_data_pointer in _I_ZBRVerifySignFile", input.code);
        return ZBR_FAILED;
    }
    const auto parts = splitSigned(input.bytes);
    // A file without the signed layout is not an error: the result is 0 with no signer marked.
    if (!parts)
        return 0;
    std::string_view data = parts->data;
    std::string unpacked;
    constexpr int kUnpackFailed = 11;
    return checkSigners(context, data, unpacked, parts->signatures) ? 0 : kUnpackFailed;
}

}  // namespace ukt
