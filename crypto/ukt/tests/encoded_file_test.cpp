/*
 * Takes signed files through encryption and decoding by the library's C interface and checks the
 * data, signers, pack flags, memory use and error texts that come out. The fixture gives three
 * users their key folders and exchanges public records between them. A test usually chains
 * signedFile(), encrypt() and decode(), each passing a path to the next; those on the contexts
 * themselves call the interface directly. Failures are told apart mainly by the error text,
 * because many different causes share the result 1.
 */
#include "crypto/ukt/tests/heap_peak.h"
#include "crypto/ukt/tests/ukt_fixture.h"

#include <algorithm>
#include <random>

namespace {

// The client signs and encrypts for the bank and for itself; the bank and the client decode.
class EncodedFiles : public test::UktFixture {
protected:
    // Each user's own key is made first, since I_ZBRAddPubKey needs a pubkeys.ukt to add to.
    // Afterwards the client knows the bank, while the bank and the other user know the client;
    // neither the client nor the bank has the other user's key.
    void SetUp() override
    {
        ASSERT_EQ(makeKey(client, "Client", "client"), 0);
        ASSERT_EQ(makeKey(bank, "Bank", "bank"), 0);
        ASSERT_EQ(makeKey(other, "Other", "other"), 0);
        ASSERT_EQ(I_ZBRAddPubKey(client.c_str(), "Bank", (bank + "/pubkeys.ukt").c_str()), 0);
        // By now the client's file holds the bank's record too, and adding the file brings both
        // into the bank's folder. The four signer slots in the last test depend on this order.
        ASSERT_EQ(I_ZBRAddPubKey(bank.c_str(), "Client", (client + "/pubkeys.ukt").c_str()), 0);
        ASSERT_EQ(I_ZBRAddPubKey(other.c_str(), "Client", (client + "/pubkeys.ukt").c_str()), 0);
    }

    // The names "plain" and "signed" are fixed, so a second call replaces the earlier files.
    // EXPECT is used because the ASSERT macros work only in functions that return void.
    std::string signedFile(std::string_view data)
    {
        const std::string plain = folder.write("plain", data);
        const std::string signedPath = folder.path("signed");
        EXPECT_EQ(sign(plain, signedPath, client, "Client", "client"), 0);
        return signedPath;
    }

    enum class Pack { No, Yes };

    /// Encrypts for the bank and the client: 0/1, with the context's error text in `error`.
    int encrypt(const std::string& in, const std::string& out, Pack pack = Pack::No)
    {
        EContext* context = nullptr;
        EXPECT_EQ(I_ZBRCreateEContext(&context), 0);
        // Both recipients are tried even if the first is refused, so the error text can tell of
        // both; encoding is skipped unless both were accepted. The client is a recipient of its
        // own file, without which it could not decode it later.
        int result = 0;
        for (const char* recipient : {"Bank", "Client"})
            result |= I_ZBRAddToEContext(context, client.c_str(), client.c_str(), "Client", "client", client.c_str(),
                                         recipient, 0);
        if (result == 0)
            result = pack == Pack::Yes ? I_ZBREncodePackFile(context, in.c_str(), out.c_str())
                                       : I_ZBREncodeFile(context, in.c_str(), out.c_str());
        // The text belongs to the context, so it is taken before I_ZBRFree releases that.
        error = lastError(context);
        I_ZBRFree(reinterpret_cast<void**>(&context));
        return result;
    }

    struct Decoded {
        // Starts as a value that cannot pass for success.
        int result = -1;
        std::string error;
        std::vector<std::string> signers;
        int packFlag = 0;
    };

    // The one folder serves for the reader's own key pair and for the sender's public record. A
    // failed decode is returned like a good one, with its error text, so that tests can examine
    // either.
    Decoded decode(const std::string& in, const std::string& out, const std::string& keys, const char* name,
                   const char* password, const char* sender = "Client")
    {
        DContext* context = nullptr;
        EXPECT_EQ(I_ZBRCreateDContext(&context, nullptr), 0);
        EXPECT_EQ(I_ZBRAddToDContext(context, keys.c_str(), keys.c_str(), name, password, keys.c_str(), sender, 0), 0);
        Decoded decoded;
        decoded.result = I_ZBRDecodeFile(in.c_str(), out.c_str(), context);
        decoded.error = lastError(context);
        decoded.signers = signers(context);
        decoded.packFlag = I_ZBRGetPackFlag(context);
        I_ZBRFree(reinterpret_cast<void**>(&context));
        return decoded;
    }

    // Set by encrypt() alone; decode() returns its text in Decoded.
    std::string error;
    // Members are initialised before SetUp() runs, so the folders are there when it makes the
    // keys.
    const std::string client = keyFolder("client");
    const std::string bank = keyFolder("bank");
    const std::string other = keyFolder("other");
};

}  // namespace

TEST_F(EncodedFiles, TwoRecipientsEachDecodeAnEmptyFile)
{
    const std::string encoded = folder.path("encoded");
    ASSERT_EQ(encrypt(signedFile(""), encoded), 0) << error;
    const std::string bytes = folder.read("encoded");
    ASSERT_EQ(bytes.size(), 334u);
    // The literal is split before 64 because \0 followed by 64 would be read as the single octal
    // escape \064. The explicit length keeps the zeros, at the first of which the string would
    // otherwise end: 5 characters and 10 zeros, then 2 characters and 11 zeros, make 28.
    EXPECT_EQ(bytes.substr(0, 28), std::string("02128\0\0\0\0\0\0\0\0\0\0"
                                               "64\0\0\0\0\0\0\0\0\0\0\0",
                                               28));

    // Old content shows that decoding empty data still replaces the output. The existence check
    // below keeps a missing file from passing for an empty one.
    folder.write("bank-out", "old");
    const Decoded atBank = decode(encoded, folder.path("bank-out"), bank, "Bank", "bank");
    ASSERT_EQ(atBank.result, 0) << atBank.error;
    EXPECT_EQ(folder.read("bank-out"), "");
    EXPECT_TRUE(folder.exists("bank-out"));
    EXPECT_EQ(atBank.signers, std::vector<std::string>{"Client"});
    EXPECT_EQ(atBank.packFlag, 0);

    // The client reads its own file with its own key as the sender's.
    const Decoded atClient = decode(encoded, folder.path("client-out"), client, "Client", "client");
    ASSERT_EQ(atClient.result, 0) << atClient.error;
    EXPECT_TRUE(folder.exists("client-out"));
    EXPECT_EQ(folder.read("client-out"), "");
}

TEST_F(EncodedFiles, PackedAndPlainDecodeToTheSameData)
{
    // The 200 records differ only in their number and come to 4290 bytes, so they pack well: the
    // packed file must be less than half the plain one.
    std::string order;
    for (int line = 0; line < 200; ++line)
        order += "[PAYMENT]\r\nSUM = " + std::to_string(line) + "\r\n";
    const std::string signedPath = signedFile(order);
    ASSERT_EQ(encrypt(signedPath, folder.path("plain.enc")), 0) << error;
    ASSERT_EQ(encrypt(signedPath, folder.path("packed.enc"), Pack::Yes), 0) << error;
    EXPECT_LT(folder.read("packed.enc").size(), folder.read("plain.enc").size() / 2);

    const Decoded plain = decode(folder.path("plain.enc"), folder.path("plain.out"), bank, "Bank", "bank");
    const Decoded packed = decode(folder.path("packed.enc"), folder.path("packed.out"), bank, "Bank", "bank");
    ASSERT_EQ(plain.result, 0) << plain.error;
    ASSERT_EQ(packed.result, 0) << packed.error;
    EXPECT_EQ(folder.read("plain.out"), order);
    EXPECT_EQ(folder.read("packed.out"), order);
    EXPECT_EQ(plain.packFlag, 0);
    EXPECT_EQ(packed.packFlag, 1);
}

TEST_F(EncodedFiles, DataThatLooksPackedSurvivesAndThePackFlagSaysWhatTheSenderAsked)
{
    // Data that begins with these letters travels packed even under Pack::No, or the decoder could
    // not tell it from packed data. The flag therefore has to follow the sender's request and not
    // the form of the data.
    const std::string data = "AP32 is how this note begins";
    const std::string signedPath = signedFile(data);
    for (const Pack pack : {Pack::No, Pack::Yes}) {
        ASSERT_EQ(encrypt(signedPath, folder.path("encoded"), pack), 0) << error;
        const Decoded decoded = decode(folder.path("encoded"), folder.path("out"), bank, "Bank", "bank");
        ASSERT_EQ(decoded.result, 0) << decoded.error;
        EXPECT_EQ(folder.read("out"), data);
        EXPECT_EQ(decoded.packFlag, pack == Pack::Yes ? 1 : 0);
    }
}

TEST_F(EncodedFiles, EncryptionHoldsOnlyPackedDataWhole)
{
    // Noise does not pack: packed, it is as large as the file.
    constexpr std::size_t kSize = 16 << 20;
    std::string noise(kSize, '\0');
    // A default-constructed mt19937 has a fixed seed, so the noise is the same in each run.
    std::mt19937 random;
    std::ranges::generate(noise, [&random] { return static_cast<char>(random()); });
    const std::string signedPath = signedFile(noise);
    constexpr std::size_t kWorkingRoom = 8 << 20;  // a few pieces of a megabyte
    {
        // Constructed after the noise and the signed file are made, so the 16 MiB string already
        // in memory lies in the base and is not counted. The limit of 8 MiB is half the file:
        // holding it whole would fail the check.
        const test::HeapPeak peak;
        ASSERT_EQ(encrypt(signedPath, folder.path("plain.enc")), 0) << error;
        EXPECT_LT(peak.bytes(), kWorkingRoom);
    }
    {
        // A new object restarts the measurement. The limit is now 16 + 8 = 24 MiB, which leaves
        // room for one whole copy of the data but not for two.
        const test::HeapPeak peak;
        ASSERT_EQ(encrypt(signedPath, folder.path("packed.enc"), Pack::Yes), 0) << error;
        EXPECT_LT(peak.bytes(), kSize + kWorkingRoom);
    }
    for (const char* encrypted : {"plain.enc", "packed.enc"}) {
        const Decoded decoded = decode(folder.path(encrypted), folder.path("out"), bank, "Bank", "bank");
        ASSERT_EQ(decoded.result, 0) << decoded.error;
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both 16 MiB strings on a
        // mismatch.
        EXPECT_TRUE(folder.read("out") == noise) << encrypted;
    }
}

TEST_F(EncodedFiles, ReportsTheStepThatFailed)
{
    const std::string encoded = folder.path("encoded");
    ASSERT_EQ(encrypt(signedFile("payment order"), encoded), 0) << error;
    const std::string bytes = folder.read("encoded");

    std::string flipped = bytes;
    // One bit is changed beyond the 28 leading bytes that the first test pins down. Damage gives
    // code 8, a wrong reader or sender 10, and a file that is not encrypted 1.
    flipped[40] ^= 1;
    const Decoded damaged = decode(folder.write("flipped", flipped), folder.path("out"), bank, "Bank", "bank");
    EXPECT_EQ(damaged.result, 1);
    EXPECT_EQ(damaged.error, "Bad call ZBRDecryptData 1 in _I_ZBRDecodeFile codenum:8");
    // No decode in this test succeeds, so "out" must still be missing after each of them; a
    // failure may not leave partial output behind.
    EXPECT_FALSE(folder.exists("out"));

    // The other user knows the client, but the file was not made for it.
    const Decoded stranger = decode(encoded, folder.path("out"), other, "Other", "other");
    EXPECT_EQ(stranger.error, "Bad call ZBRDecryptData 1 in _I_ZBRDecodeFile codenum:10");

    // The bank with its own key as the only sender: the wrong sender.
    const Decoded wrongSender = decode(encoded, folder.path("out"), bank, "Bank", "bank", "Bank");
    EXPECT_EQ(wrongSender.error, "Bad call ZBRDecryptData 1 in _I_ZBRDecodeFile codenum:10");

    // The file "signed" is still there from signedFile() above.
    const Decoded notEncrypted = decode(folder.path("signed"), folder.path("out"), bank, "Bank", "bank");
    EXPECT_EQ(notEncrypted.error, "Bad call ZBRDecryptData 1 in _I_ZBRDecodeFile codenum:1");
    EXPECT_FALSE(folder.exists("out"));

    // Two different checks are reached: the first text does not begin like a signed file, while
    // the second begins with "01", gets past that check and fails on its length.
    EXPECT_EQ(encrypt(folder.write("plain", "not signed"), folder.path("out")), 1);
    EXPECT_EQ(error, "File not sign in _I_ZBREncodeFile codenum:1");
    EXPECT_EQ(encrypt(folder.write("plain", "01 not signed either"), folder.path("out")), 1);
    EXPECT_EQ(error, "Sign bad len in _I_ZBREncodeFile codenum:1");
    EXPECT_FALSE(folder.exists("out"));
}

TEST_F(EncodedFiles, RecipientsAndSendersAreCheckedWhenAdded)
{
    EContext* context = nullptr;
    ASSERT_EQ(I_ZBRCreateEContext(&context), 0);
    // I_ZBRAddToEContext returns 1 whatever the cause; the code itself shows only in the context's
    // text.
    EXPECT_EQ(I_ZBRAddToEContext(context, client.c_str(), client.c_str(), "Client", "wrong", client.c_str(), "Bank", 0),
              1);
    EXPECT_EQ(
        I_ZBRAddToEContext(context, client.c_str(), client.c_str(), "Client", "client", client.c_str(), "Nobody", 0),
        1);
    EXPECT_EQ(I_ZBRAddToEContext(context, client.c_str(), nullptr, "Client", "client", client.c_str(), "Bank", 0), 1);
    // Each failure adds its text at the end, parted by " | ": the wrong password (117), the
    // unknown recipient (113), then the null argument (1).
    EXPECT_EQ(lastError(context), "Bad call ZBRGet_Keys 1 in _I_ZBRAddToEContext codenum:117 | "
                                  "Bad call ZBRReadPubKeyCurRecord in _I_ZBRAddToEContext codenum:113 | "
                                  "Bad some args1 in _I_ZBRAddToEContext codenum:1");
    // Without a context there is nowhere to keep a text, so the result itself is the code.
    EXPECT_EQ(I_ZBRAddToEContext(nullptr, "", "", "", "", "", "", 0), 111);
    I_ZBRFree(reinterpret_cast<void**>(&context));

    DContext* decoding = nullptr;
    ASSERT_EQ(I_ZBRCreateDContext(&decoding, nullptr), 0);
    // Unlike its encoding counterpart, this call returns the code itself.
    EXPECT_EQ(I_ZBRAddToDContext(decoding, bank.c_str(), bank.c_str(), "Bank", "wrong", bank.c_str(), "Client", 0),
              117);
    EXPECT_EQ(
        I_ZBRAddAllPubKeysToDContext(decoding, bank.c_str(), bank.c_str(), "Bank", "bank", folder.path("none").c_str()),
        107);
    // A context takes 20 entries and refuses the twenty-first. The two failed calls above must not
    // have used up an entry, or this loop would stop short of 20.
    for (int slot = 0; slot < 20; ++slot)
        ASSERT_EQ(I_ZBRAddToDContext(decoding, bank.c_str(), bank.c_str(), "Bank", "bank", bank.c_str(), "Client", 0),
                  0);
    EXPECT_EQ(I_ZBRAddToDContext(decoding, bank.c_str(), bank.c_str(), "Bank", "bank", bank.c_str(), "Client", 0), 1);
    I_ZBRFree(reinterpret_cast<void**>(&decoding));

    // A file that is not encrypted is refused at creation, and the pointer is left null, so there
    // is nothing to free.
    EXPECT_EQ(I_ZBRCreateDContext(&decoding, folder.write("plain", "not encrypted").c_str()), 1);
    EXPECT_EQ(decoding, nullptr);
}

TEST_F(EncodedFiles, ASenderIsFoundByTheKeyIdInTheFile)
{
    const std::string encoded = folder.path("encoded");
    ASSERT_EQ(encrypt(signedFile("order"), encoded), 0) << error;
    DContext* context = nullptr;
    // The context is created from the encoded file so that it has the key id at hand. The next
    // call passes no sender name and 1 as its last argument, and the sender's record is found by
    // that id.
    ASSERT_EQ(I_ZBRCreateDContext(&context, encoded.c_str()), 0);
    ASSERT_EQ(I_ZBRAddToDContext(context, bank.c_str(), bank.c_str(), "Bank", "bank", bank.c_str(), nullptr, 1), 0)
        << lastError(context);
    ASSERT_EQ(I_ZBRDecodeFile(encoded.c_str(), folder.path("out").c_str(), context), 0) << lastError(context);
    EXPECT_EQ(signers(context), std::vector<std::string>{"Client"});
    I_ZBRFree(reinterpret_cast<void**>(&context));
}

TEST_F(EncodedFiles, CyrillicNamesWorkThroughEveryKeyOfAFolder)
{
    // cp1251 "Фёдор №2", kept as "Федор N2".
    const char name[] = "\xD4\xB8\xE4\xEE\xF0 \xB9\x32";
    const std::string keys = keyFolder("cyrillic");
    ASSERT_EQ(makeKey(keys, name, "pass"), 0);
    // Done before the next line adds the bank's record to the same file, so that just the new
    // name's record comes over.
    ASSERT_EQ(I_ZBRAddPubKey(bank.c_str(), name, (keys + "/pubkeys.ukt").c_str()), 0);
    ASSERT_EQ(I_ZBRAddPubKey(keys.c_str(), "Bank", (bank + "/pubkeys.ukt").c_str()), 0);

    const std::string plain = folder.write("plain", "order");
    ASSERT_EQ(sign(plain, folder.path("signed"), keys, name, "pass"), 0);
    EContext* encoding = nullptr;
    ASSERT_EQ(I_ZBRCreateEContext(&encoding), 0);
    ASSERT_EQ(I_ZBRAddToEContext(encoding, keys.c_str(), keys.c_str(), name, "pass", keys.c_str(), "Bank", 0), 0);
    ASSERT_EQ(I_ZBREncodeFile(encoding, folder.path("signed").c_str(), folder.path("encoded").c_str()), 0);
    I_ZBRFree(reinterpret_cast<void**>(&encoding));

    DContext* context = nullptr;
    ASSERT_EQ(I_ZBRCreateDContext(&context, nullptr), 0);
    // Adds an entry for each record in the bank's folder. The signers come back in the same order,
    // with "-" for an entry that yielded none.
    ASSERT_EQ(I_ZBRAddAllPubKeysToDContext(context, bank.c_str(), bank.c_str(), "Bank", "bank", bank.c_str()), 0);
    ASSERT_EQ(I_ZBRDecodeFile(folder.path("encoded").c_str(), folder.path("out").c_str(), context), 0)
        << lastError(context);
    // Bank, Client, Bank again (from the client's folder), then the new name; folded letters stay folded.
    EXPECT_EQ(signers(context), (std::vector<std::string>{"-", "-", "-", "\xD4\xE5\xE4\xEE\xF0 N2"}));
    I_ZBRFree(reinterpret_cast<void**>(&context));
}
