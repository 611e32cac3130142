/*
 * Sets the signing engine against the bare algorithms it is compared with, in time and in peak
 * memory. Test orders are generated text, written to a file for the engine and passed in memory to
 * the primitives. The last pair signs 1,000 queued documents through a user's queue and compares
 * that with 1,000 bare RSA operations.
 */
#include "bench/harness/comparison.h"
#include "crypto/rsa/engine/compression.h"
#include "crypto/rsa/engine/primitives.h"
#include "tests/support/signing/signing_user.h"

#include <malloc.h>

#include <random>

namespace {

constexpr std::size_t kMegabyte = 1'000'000;
constexpr int kOrders = 1'000;

std::string orders(std::size_t size)
{
    // The default seed makes each call start the same sequence, so wholeEngine and barePrimitives
    // work on identical text.
    std::mt19937 random;
    std::string text;
    // Adds whole orders until the size is reached, so the text can run past it by part of one
    // order. A size of 0 gives an empty string.
    while (text.size() < size)
        text += formatText("[PAYMENT]\r\nNUM = %d\r\nACC = 407028%d\r\nSUM = %d\r\n", random(), random(), random());
    return text;
}

// Signs into message, then encrypts that file onto itself. A failed signature skips the
// encryption, and either failure throws with the engine's protocol as its text.
void signAndEncrypt(test::KeyHolder& client, const std::string& source)
{
    const std::string message = client.folder.path("message");
    if (client.engine.sign(source, message, "Signer", client.passPhrase) != rsa::EngineExitCode::Success ||
        client.engine.code(message, message, {{"Signer"}}) != rsa::EngineExitCode::Success)
        throw std::runtime_error(client.protocol());
}

void wholeEngine(benchmark::State& state)
{
    test::KeyHolder client({"Signer"}, {"Signer"}, "pass");
    const std::string source = client.folder.write("source", orders(10 * kMegabyte));
    for ([[maybe_unused]] auto _ : state)
        signAndEncrypt(client, source);
}

void barePrimitives(benchmark::State& state)
{
    const std::string text = orders(10 * kMegabyte);
    for ([[maybe_unused]] auto _ : state) {
        rsa::Md5 md5;
        md5.update(text);
        std::string packed;
        rsa::Protocol protocol;
        rsa::Deflater deflater([&packed](std::string_view bytes) { packed += bytes; }, protocol);
        deflater.write(text);
        // Must come before the encryption: it pushes the last compressed bytes into packed. The
        // MD5 digest of the text then serves as the IDEA key.
        deflater.finish();
        rsa::IdeaCfb(md5.finish()).encrypt(packed);
    }
}

bench::Measurement peakMemory(std::size_t size)
{
    return [size](benchmark::State& state) {
        test::KeyHolder client({"Signer"}, {"Signer"}, "pass");
        const std::string source = client.folder.write("source", orders(size));
        // Hands free heap pages back to the system, so the memory used to generate the text weighs
        // less on the peak read after the loop.
        malloc_trim(0);
        bench::takePeakBytes();
        for ([[maybe_unused]] auto _ : state)
            signAndEncrypt(client, source);
        state.counters[bench::kBytesCounter] = bench::takePeakBytes();
    };
}

void signingRun(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        // Held in an optional so that reset() can destroy the user while the timer is stopped. A
        // plain local would be destroyed after ResumeTiming and be counted.
        std::optional<test::SigningUser> user(std::in_place);
        for (int order = 0; order < kOrders; ++order)
            user->queueDocument(user->kPaymentType, orders(500));
        state.ResumeTiming();

        user->signAs(user->kDirector);

        state.PauseTiming();
        if (user->columnOf("STAT") != test::Texts(kOrders, "4"))
            state.SkipWithError("not every order was signed");
        user.reset();
        state.ResumeTiming();
    }
}

void bareSignatures(benchmark::State& state)
{
    const rsa::SecretKey& key = test::keyOf("Signer").key;
    const rsa::Number block = rsa::Number::fromBytes(std::string(127, 'b'));
    for ([[maybe_unused]] auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a result that nothing reads.
        for (int order = 0; order < kOrders; ++order)
            benchmark::DoNotOptimize(rsa::rsaSecret(block, key.secret));
    }
}

const bench::Comparison throughput{"RSA: signing and encrypting 10 MB against bare MD5, deflate and IDEA", wholeEngine,
                                   barePrimitives, 1.5};
const bench::Comparison memory{"RSA: peak memory for 20 MB against 1 MB", peakMemory(20 * kMegabyte),
                               peakMemory(kMegabyte), 1.2};
const bench::Comparison run{"RSA: signing 1,000 orders against 1,000 bare signatures", signingRun, bareSignatures, 5};

}  // namespace
