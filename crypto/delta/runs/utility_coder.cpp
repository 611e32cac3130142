/*
 * Turns the steps of the shared walks into calls of the utility and its codes into messages or
 * verdicts. Signing and encryption leave their result in the output file and answer with a bool,
 * while decoding decrypts, verifies and then asks who signed. The profile of the one signature
 * goes into each of these calls but the last.
 */
#include "crypto/delta/runs/utility_coder.h"

#include "account/queue_row.h"
#include "crypto/providers/shared/messages.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

namespace sealdelta {

using providers::Verdict;

UtilityCoder::UtilityCoder(contracts::CryptoTask& task, const Signature& signature, std::string bankSubject,
                           providers::Attendance attendance)
    : task_(task), signature_(signature), bankSubject_(std::move(bankSubject)), attendance_(attendance),
      utility_(Utility::installed(attendance))
{}

// The pattern has one %d for the code: code 4 in encryption reads "Ошибка при шифровании [4]".
bool UtilityCoder::check(int code, std::string_view pattern) const
{
    if (code != 0)
        providers::report(attendance_, formatText(pattern, code));
    return code == 0;
}

// The content signed is the row's SOURCE, and `input` only tells whether earlier signatures must
// be kept. With the source as input, a first signature is made; with another file, that file is
// copied to the output and a signer is added; with input equal to output, the output is removed
// and signed anew.
bool UtilityCoder::sign(const std::string& input, const std::string& output)
{
    const account::QueueRow row(*task_.docs);
    const auto source = platform::joinPlainName(task_.workDir, row.source());
    if (!source)
        return check(kNotStarted, "Ошибка при подписывании [%d]"_dos);

    // Any input but the source or a copy of it is the file of an earlier signer, which this one joins.
    const bool joins = input != *source && input != output;
    if (joins && !platform::copyFile(input, output)) {
        providers::report(attendance_, providers::kCannotCreateFile);
        return false;
    }
    // A leftover output could hold other content, which the utility refuses to add a signer to.
    if (!joins && input == output)
        platform::removeFile(output);
    return check(utility_.sign(*source, output, signature_.profile), "Ошибка при подписывании [%d]"_dos);
}

bool UtilityCoder::encrypt(const std::string& input, const std::string& output)
{
    // The utility encrypts the output in place, so a separate input is copied first and stays as
    // it was.
    if (input != output && !platform::copyFile(input, output)) {
        providers::report(attendance_, providers::kCannotCreateFile);
        return false;
    }
    return check(utility_.encrypt(output, bankSubject_, signature_.profile), "Ошибка при шифровании [%d]"_dos);
}

providers::Decoding UtilityCoder::decode(const std::string& input, const std::string& output)
{
    // Both texts are misspelt as the system has always shown them.
    if (utility_.decrypt(input, output, signature_.profile) != 0)
        return providers::failedBecause("Ощибка расшифровки файла"_dos);
    // Verification works on the file just decrypted, and signedBy names no file, so it must come
    // after this call.
    if (utility_.verify(output, signature_.profile) != 0)
        return providers::failedBecause("Ощибка проверки подписи файла"_dos);
    return {utility_.signedBy(bankSubject_) ? Verdict::SignedByBank : Verdict::NotSignedByBank};
}

}  // namespace sealdelta
