/*
 * Compares signing, encrypting, decoding and verifying a 50 MB file with the bare hash, cipher and
 * zlib work that each of them needs. One Office, built on first use, holds the keys and the
 * signed, encrypted and packed files that the measurements work on. Each measurement calls
 * office() before its timed loop, so that making the files is not timed. The operations go from
 * file to file, while the bare primitives work on equal data in memory. A failed library call
 * throws through check, so no figure comes from a broken run.
 */
#include "bench/harness/comparison.h"
#include "crypto/ukt/encoded_file.h"
#include "crypto/ukt/ukt.h"
#include "platform/gost/gost.h"
#include "tests/support/folders.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <stdexcept>

namespace {

namespace gost = platform::gost;

constexpr std::size_t kMegabyte = 1'000'000;
constexpr std::size_t kFileSize = 50 * kMegabyte;
constexpr int kKeys = 20;

std::string orders(std::size_t size)
{
    // Left at its default seed, so each call gives the same text and both sides of a comparison
    // work on equal data.
    std::mt19937 random;
    std::string text;
    // One order takes at most 66 bytes, so the text can overshoot `size` by less than the 100 to
    // spare and is never moved while it grows.
    text.reserve(size + 100);
    while (text.size() < size)
        text += "[PAYMENT]\r\nNUM = " + std::to_string(random()) + "\r\nACC = 407028" + std::to_string(random()) +
                "\r\nSUM = " + std::to_string(random() % 100000) + "\r\n";
    // Cuts the last order short to give the exact size.
    text.resize(size);
    return text;
}

// The library's calls return 0 for success.
void check(int result, const char* what)
{
    if (result != 0)
        throw std::runtime_error(std::string(what) + " failed with " + std::to_string(result));
}

/// Packing reports its progress on the standard output, where it would break up the table.
class QuietOutput {
public:
    QuietOutput() : saved_(::dup(STDOUT_FILENO))
    {
        // Text already buffered belongs to the real output and must leave before the descriptor is
        // redirected.
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;
    ~QuietOutput()
    {
        // Flushes while the output still leads to /dev/null; otherwise the buffered progress would
        // appear after the restoring.
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
};

/// Users Signer0 .. Signer19 in one key folder, with a 50 MB order file signed by the last of them.
class Office {
public:
    // The steps build on each other: the keys, then the plain file, then the signed one, and from
    // that both encrypted ones.
    Office()
    {
        // Makes the key folder exist before the first key goes into it.
        folder.write("keys/.keep", "");
        for (int user = 0; user < kKeys; ++user) {
            char id[65];
            char key[201];
            check(I_ZBRMakeKey(keys.c_str(), keys.c_str(), name(user).c_str(), "pass", "01.01.2026", "01.01.2027", "1",
                               id, key),
                  "making a key");
        }
        plain = folder.write("plain", orders(kFileSize));
        signedFile = folder.path("signed");
        sign();
        check(encode(signedFile, folder.path("encoded"), false), "encrypting");
        check(encode(signedFile, folder.path("packed"), true), "encrypting packed");
    }

    static std::string name(int user) { return "Signer" + std::to_string(user); }

    void sign() const
    {
        // The context is freed before the result is checked, because check throws and would leave
        // it behind.
        EContext* context = nullptr;
        check(I_ZBRCreateEContext(&context), "a context");
        const int result = I_ZBRMakeSignFile(context, plain.c_str(), signedFile.c_str(), keys.c_str(), keys.c_str(),
                                             name(kKeys - 1).c_str(), "pass");
        I_ZBRFree(reinterpret_cast<void**>(&context));
        check(result, "signing");
    }

    /// For two recipients, as the client encrypts for the bank and for itself.
    int encode(const std::string& in, const std::string& out, bool pack) const
    {
        EContext* context = nullptr;
        check(I_ZBRCreateEContext(&context), "a context");
        // Signer0 and Signer1 receive and Signer19 sends. decode must therefore open the file as
        // one of these two, and it does so as Signer0.
        for (int recipient : {0, 1})
            check(I_ZBRAddToEContext(context, keys.c_str(), keys.c_str(), name(kKeys - 1).c_str(), "pass", keys.c_str(),
                                     name(recipient).c_str(), 0),
                  "adding a recipient");
        // The result is returned unchecked, so that the caller can name the operation in its
        // error.
        const int result = pack ? I_ZBREncodePackFile(context, in.c_str(), out.c_str())
                                : I_ZBREncodeFile(context, in.c_str(), out.c_str());
        I_ZBRFree(reinterpret_cast<void**>(&context));
        return result;
    }

    /// Decodes as the first user, with every key of the folder as a candidate sender.
    void decode(const std::string& in) const
    {
        DContext* context = nullptr;
        check(I_ZBRCreateDContext(&context, nullptr), "a context");
        // The sender is not named: all 20 keys of the folder are loaded, Signer19's among them.
        check(I_ZBRAddAllPubKeysToDContext(context, keys.c_str(), keys.c_str(), name(0).c_str(), "pass", keys.c_str()),
              "adding the senders");
        const int result = I_ZBRDecodeFile(in.c_str(), folder.path("decoded").c_str(), context);
        I_ZBRFree(reinterpret_cast<void**>(&context));
        check(result, "decoding");
    }

    /// Checks the signed file against the first `count` keys and the signer's.
    void verify(int count) const
    {
        DContext* context = nullptr;
        check(I_ZBRCreateDContext(&context, nullptr), "a context");
        // Takes the last `count` users: 1 gives Signer19 alone, 20 gives Signer0 to Signer19. The
        // signer is thus added last in either case. `count` must lie between 1 and kKeys.
        for (int sender = kKeys - count; sender < kKeys; ++sender)
            check(I_ZBRAddToDContext(context, keys.c_str(), keys.c_str(), name(0).c_str(), "pass", keys.c_str(),
                                     name(sender).c_str(), 0),
                  "adding a sender");
        const int result = I_ZBRVerifySignFile(context, signedFile.c_str());
        char* signer = nullptr;
        // The index follows the order of adding, so count - 1 asks about Signer19. A name that
        // stays null means that the signature was not found to be his.
        check(I_ZBRGetNameFromSignContext(context, &signer, count - 1), "asking the signer");
        const bool found = signer != nullptr;
        I_ZBRFree(reinterpret_cast<void**>(&signer));
        I_ZBRFree(reinterpret_cast<void**>(&context));
        check(result == 0 && found ? 0 : 1, "verifying");
    }

    // Must stay above `keys`, whose initialiser uses it, since members are initialised in the
    // order of their declaration.
    test::TempFolder folder;
    const std::string keys = folder.path("keys");
    std::string plain;
    std::string signedFile;
};

const Office& office()
{
    // The output is silenced only while the files are made, as one of them is packed. The Office
    // is built in place and never copied. Should its constructor throw, the next call tries again.
    static const Office made = [] {
        const QuietOutput quiet;
        return Office();
    }();
    return made;
}

std::string packedOrders(const std::string& data)
{
    z_stream stream{};
    // Negative window bits give a raw deflate stream, without the zlib header and checksum.
    // `inflated` must use the same -15.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most that the data can take, so a single call with Z_FINISH is
    // enough. The string is then cut to what was written.
    std::string packed(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// `size` must be the length before packing, since the buffer does not grow.
std::string inflated(const std::string& packed, std::size_t size)
{
    std::string data(size, '\0');
    z_stream stream{};
    inflateInit2(&stream, -15);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(data.data());
    stream.avail_out = static_cast<uInt>(data.size());
    inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return data;
}

/// The bare primitives that an operation cannot do without, over bytes already in memory.
enum Primitive : unsigned { Hash = 1, SecondHash = 2, Cipher = 4, Deflate = 8, Inflate = 16 };

// The primitives are bits to be joined: Inflate | Cipher | Hash | SecondHash is 16 + 4 + 1 + 2 =
// 23. The data and its packed form are made before the loop, so only the chosen steps and the
// copying of the bytes are timed.
bench::Measurement bare(unsigned primitives)
{
    return [primitives](benchmark::State& state) {
        const std::string data = orders(kFileSize);
        const std::string packed = packedOrders(data);
        const gost::CipherKey key{1};
        for ([[maybe_unused]] auto _ : state) {
            // What travels: the data itself, or packed as the operation packs it or finds it packed.
            std::string bytes = primitives & Deflate ? packedOrders(data) : primitives & Inflate ? packed : data;
            // The enciphered text is thrown away and the hash below reads the plain bytes; the
            // length is the same, and only the cost matters here.
            if (primitives & Cipher)
                benchmark::DoNotOptimize(gost::encryptCfb(key, ukt::kGammaIv, bytes));
            if (primitives & Hash)
                benchmark::DoNotOptimize(gost::hashWithTestParameters(bytes));
            if (primitives & Inflate)
                benchmark::DoNotOptimize(inflated(packed, data.size()));
            // Covers the full data even when the travelling bytes are packed, as a signature is
            // checked on the unpacked content.
            if (primitives & SecondHash)
                benchmark::DoNotOptimize(gost::hashWithTestParameters(data));
        }
    };
}

void signing(benchmark::State& state)
{
    office();
    // Each pass writes the signed file anew from the same plain file and with the same key, so the
    // later measurements can still use it.
    for ([[maybe_unused]] auto _ : state)
        office().sign();
}

bench::Measurement encrypting(bool pack)
{
    return [pack](benchmark::State& state) {
        const QuietOutput quiet;
        office();
        for ([[maybe_unused]] auto _ : state)
            check(office().encode(office().signedFile, office().folder.path("out"), pack), "encrypting");
    };
}

// `file` names one of the files that Office made, "encoded" or "packed". Only the pointer is kept,
// so it must outlive the measurement, as a literal does.
bench::Measurement decoding(const char* file)
{
    return [file](benchmark::State& state) {
        office();
        for ([[maybe_unused]] auto _ : state)
            office().decode(office().folder.path(file));
    };
}

bench::Measurement verifying(int keys)
{
    return [keys](benchmark::State& state) {
        office();
        for ([[maybe_unused]] auto _ : state)
            office().verify(keys);
    };
}

void peakMemory(benchmark::State& state)
{
    const QuietOutput quiet;
    const Office& work = office();
    // Hands the heap left free by making the office back to the system, so that it does not count
    // towards the peak.
    malloc_trim(0);
    // This reading is dropped; the one after the loop is then for the loop's own work.
    bench::takePeakBytes();
    for ([[maybe_unused]] auto _ : state) {
        // Each decoding reads the file that the step before it wrote to "out", so the order
        // matters. The packed form goes first and the plain one then replaces it.
        work.sign();
        check(work.encode(work.signedFile, work.folder.path("out"), true), "encrypting");
        work.decode(work.folder.path("out"));
        check(work.encode(work.signedFile, work.folder.path("out"), false), "encrypting");
        work.decode(work.folder.path("out"));
    }
    state.counters[bench::kBytesCounter] = bench::takePeakBytes();
}

void fileSize(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(kFileSize);
    // A constant put into the same counter, so that the memory can be compared with the file's
    // 50,000,000 bytes. The empty loop is there because the library expects one to run.
    state.counters[bench::kBytesCounter] = kFileSize;
}

const bench::Comparison signingCost{"ukt: signing 50 MB against hashing it", signing, bare(Hash), 1.5};
const bench::Comparison encryptingCost{"ukt: encrypting 50 MB against hashing and enciphering it", encrypting(false),
                                       bare(Hash | Cipher), 1.5};
// With Deflate the hash and the cipher run over the packed bytes only, so they cost less here than
// in the comparison above.
const bench::Comparison packingCost{"ukt: encrypting 50 MB packed against deflate, hash and cipher", encrypting(true),
                                    bare(Deflate | Hash | Cipher), 1.5};
// The body's hash and the signature's hash cover different bytes, so decoding needs both.
const bench::Comparison decodingCost{"ukt: decoding 50 MB against the cipher and both hashes", decoding("encoded"),
                                     bare(Cipher | Hash | SecondHash), 1.5};
// Inflate without Deflate starts from bytes packed before the loop, so no packing is timed. The
// cipher and the first hash take the packed length, the second hash the full 50 MB.
const bench::Comparison unpackingCost{"ukt: decoding 50 MB packed against cipher, inflate and both hashes",
                                      decoding("packed"), bare(Inflate | Cipher | Hash | SecondHash), 1.5};
// Hashing the file twice would double the figure; each further key costs one signature check.
const bench::Comparison verifyingCost{"ukt: verifying 50 MB against 20 keys against 1 key", verifying(kKeys),
                                      verifying(1), 1.25};
const bench::Comparison memory{"ukt: peak memory of all operations on 50 MB against the file", peakMemory, fileSize, 3};

}  // namespace
