/*
 * Times the signing and encrypting of queued payment orders in pairs of runs. Three pairs set a
 * module against itself with 1,000 and 100 orders, to show how its time grows with the queue. The
 * last sets one module against the openssl command on a single large document. Each run builds a
 * new user and its queue with the clock stopped, and starts it only for the coding itself.
 */
#include "account/queue_row.h"
#include "bench/harness/comparison.h"
#include "crypto/alpha/tests/support/module_user.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "crypto/delta/tests/support/certificate_user.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/process.h"

#include <random>
#include <stdexcept>

#include <zlib.h>

namespace {

// The language does not fix the order in which the three draws are made, so which number lands in
// which field is up to the compiler.
std::string order(std::mt19937& random)
{
    return formatText("[PAYMENT]\nNUM = %d\nACC = 407028%d\nSUM = %d\n", random(), random(), random());
}

/// Both signatures and the encryption, over that many orders, by the silent entry of the module that `User` sets up.
template <class User>
bench::Measurement signingRun(int orders, const std::function<void(User&, const std::string&)>& signAs)
{
    // Captured by value, because the returned function runs after signingRun has ended and its
    // parameters are gone.
    return [orders, signAs](benchmark::State& state) {
        // Left at its default seed, so every run draws the same sequence of numbers.
        std::mt19937 random;
        for ([[maybe_unused]] auto _ : state) {
            state.PauseTiming();
            // Held in an optional so that it can be torn down by hand while the clock is stopped.
            // At the end of the scope the clock would already be running again.
            std::optional<User> user(std::in_place);
            for (int row = 0; row < orders; ++row)
                user->queueDocument(user->kPaymentType, order(random));
            state.ResumeTiming();

            // An order is complete after both signatures, so the two calls together make up one
            // measured pass over the queue.
            signAs(*user, user->kDirector);
            signAs(*user, user->kAccountant);

            state.PauseTiming();
            // A module that skipped orders would look fast. The column must therefore hold exactly
            // one "0" for every order queued.
            if (user->columnOf("STAT") != test::Texts(orders, "0"))
                state.SkipWithError("not every order was signed and encrypted");
            user.reset();
            state.ResumeTiming();
        }
    };
}

// The three functions from here on bring the modules' differing calls to the one form that
// signingRun takes: a user and a signer.
void signWithLibrary(sealalpha::SignatureUser& user, const std::string& signer)
{
    user.signAs(signer, false);
}

void signWithCarrier(sealbeta::CarrierUser& user, const std::string& signer)
{
    user.signAs(signer, user.kPassword, false);
}

void signWithUtility(sealdelta::CertificateUser& user, const std::string& signer)
{
    // This module is driven through its entry point, so the task that names the queue and the
    // signer is made by hand, inside the measured time.
    contracts::CryptoTask task = user.taskFor(account::QueueBase::Outgoing, signer);
    user.entry(contracts::kCodeFuncNv)(task);
}

// Ten times the orders: a constant cost per order gives a ratio near ten, while work that rereads
// the whole queue for each order pushes it towards a hundred.
const bench::Comparison libraryRun{"library module: coding 1,000 orders against 100",
                                   signingRun<sealalpha::SignatureUser>(1'000, signWithLibrary),
                                   signingRun<sealalpha::SignatureUser>(100, signWithLibrary), 15};

const bench::Comparison carrierRun{"older-carrier module: coding 1,000 orders against 100",
                                   signingRun<sealbeta::CarrierUser>(1'000, signWithCarrier),
                                   signingRun<sealbeta::CarrierUser>(100, signWithCarrier), 15};

const bench::Comparison utilityRun{"utility module: coding 1,000 orders against 100",
                                   signingRun<sealdelta::CertificateUser>(1'000, signWithUtility),
                                   signingRun<sealdelta::CertificateUser>(100, signWithUtility), 15};

constexpr std::size_t kLargeDocument = 10'000'000;

/// A document of orders that any one signature completes, as the user's file that the module reads.
std::string queueLargeDocument(sealalpha::SignatureUser& user)
{
    // A new generator on each call gives the same text each time, so the module and the outside
    // tool work on equal documents.
    std::mt19937 random;
    std::string text;
    // Whole orders are added until the limit is reached, so the text may pass 10,000,000 bytes by
    // less than one order.
    while (text.size() < kLargeDocument)
        text += order(random);
    const std::string name = user.queueDocument(user.kPaymentType, text);
    // Changes the row just queued. The status is stored by updateRecord below; without it the
    // document would still wait for its usual signatures.
    account::QueueRow(user.queue()).setStatus(account::QueueStatus::NeedsAnySignature);
    if (!user.queue().updateRecord())
        throw std::runtime_error("cannot queue the document");
    return user.folder.path(user.kSend + name);
}

/// One signature, the compression and the encryption for the bank, by the silent entry.
void signLargeDocument(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        std::optional<sealalpha::SignatureUser> user(std::in_place);
        // The path is of no use here, since the module finds the document through the queue.
        queueLargeDocument(*user);
        state.ResumeTiming();

        user->signAs(user->kDirector, false);

        state.PauseTiming();
        if (user->columnOf("STAT") != test::Texts{"0"})
            state.SkipWithError("the document was not signed and encrypted");
        user.reset();
        state.ResumeTiming();
    }
}

/// What the module puts between signing and encrypting a document of that size: the mark and a zlib stream at level 9.
/// The outside tool here has no compression of its own.
void pack(const std::string& file)
{
    const std::string plain = platform::readFile(file).value();
    // The largest size zlib may need for this input, so the buffer cannot turn out too small even
    // if the data does not shrink.
    uLongf size = compressBound(plain.size());
    std::string packed(5 + size, '\0');
    // size goes in as the room available and comes back as the length written, which the final cut
    // relies on.
    if (compress2(reinterpret_cast<Bytef*>(packed.data() + 5), &size, reinterpret_cast<const Bytef*>(plain.data()),
                  plain.size(), 9) != Z_OK)
        throw std::runtime_error("cannot compress");
    packed.replace(0, 5, "ILZPK");
    // Drops the unused end of the buffer. A stream of 100 bytes leaves a file of 105 with the mark
    // in front.
    packed.resize(5 + size);
    if (!platform::writeFile(file, packed, platform::Durability::Scratch))
        throw std::runtime_error("cannot write");
}

/// The same signature and encryption by the outside tool, from file to file, with the same compression between them.
void signLargeDocumentOutside(benchmark::State& state)
{
    const auto run = [](std::vector<std::string> arguments) {
        const auto result = platform::runProcess({"openssl", std::move(arguments)});
        // No result means that the program could not be run at all. Otherwise its own output
        // becomes the message.
        if (!result || result->exitCode != 0)
            throw std::runtime_error(result ? result->output : "openssl is missing");
    };
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        std::optional<sealalpha::SignatureUser> user(std::in_place);
        const std::string source = queueLargeDocument(*user);
        const test::Party& signer = user->director;
        // Looked up before the clock starts, like the other paths, so that the timed part holds
        // the tool's work and the packing alone.
        const std::string key = signer.keys().infos().front().file;
        const std::string signed_ = user->pki.folder().path("signed");
        const std::string sealed = user->pki.folder().path("sealed");
        state.ResumeTiming();

        run({"cms", "-sign", "-engine", "gost", "-binary", "-nodetach", "-nocerts", "-outform", "DER", "-in", source,
             "-signer", signer.certificateFile, "-inkey", key, "-passin", "pass:" + signer.password, "-out", signed_});
        // Packs the signed file in place, between the two commands: the signature covers the plain
        // document, and the encryption takes in the packed one.
        pack(signed_);
        run({"cms", "-encrypt", "-engine", "gost", "-binary", "-gost89", "-outform", "DER", "-in", signed_, "-out",
             sealed, user->bank.certificateFile});

        // There is no STAT to check, as the tool leaves the queue alone. A failed step has already
        // thrown.
        state.PauseTiming();
        user.reset();
        state.ResumeTiming();
    }
}

// Both sides start from the same queued document and do one signature, one compression and one
// encryption. The outside time also includes starting two processes and passing the data through
// files.
const bench::Comparison largeDocument{"library module: signing and encrypting 10 MB against openssl cms",
                                      signLargeDocument, signLargeDocumentOutside, 1.3};

}  // namespace
