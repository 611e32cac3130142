/*
 * Signs files with the keys of several users, then checks them through a context that knows only
 * two of those users. Every test starts from the same key folders, made anew in SetUp, and from
 * there data goes through sign to a file and through a checking context to a list of names. That
 * list has one slot for each known key, holding the name if the key verified in the latest check
 * and "-" if not. Return codes and the error texts gathered in a context are checked as well.
 */
#include "crypto/ukt/tests/ukt_fixture.h"

namespace {

class SignedFiles : public test::UktFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(makeKey(director, "Director", "one"), 0);
        ASSERT_EQ(makeKey(accountant, "Accountant", "two"), 0);
        ASSERT_EQ(makeKey(stranger, "Stranger", "three"), 0);
        // Both signers' records in one folder, as the bank keeps them.
        folder.write("known/pubkeys.ukt", folder.read("director/pubkeys.ukt") + folder.read("accountant/pubkeys.ukt"));
        // The checker's and the stranger's keys stay out of the known folder, so neither can show
        // up as a signer. The joining order above fixes the slots: Director is 0, Accountant is 1.
        ASSERT_EQ(makeKey(checker, "Checker", "four"), 0);
    }

    /// A checking context over the signers' folder, for the checker.
    DContext* checking()
    {
        DContext* context = nullptr;
        EXPECT_EQ(I_ZBRCreateDContext(&context, nullptr), 0);
        EXPECT_EQ(I_ZBRAddAllPubKeysToDContext(context, checker.c_str(), checker.c_str(), "Checker", "four",
                                               folder.path("known").c_str()),
                  0);
        // The caller owns the context and has to release it with I_ZBRFree.
        return context;
    }

    int verify(DContext* context, const std::string& file) { return I_ZBRVerifySignFile(context, file.c_str()); }

    const std::string director = keyFolder("director");
    const std::string accountant = keyFolder("accountant");
    const std::string stranger = keyFolder("stranger");
    const std::string checker = keyFolder("checker");
};

}  // namespace

TEST_F(SignedFiles, AnEmptyFileSignsToTheTwoMarkerBytes)
{
    const std::string empty = folder.write("empty", "");
    const std::string once = folder.path("once");
    const std::string twice = folder.path("twice");
    ASSERT_EQ(sign(empty, once, director, "Director", "one"), 0);
    const std::string signedOnce = folder.read("once");
    // 12 header + 2 marker + 64 signature bytes. The length field says 2, not 0: an empty file is
    // signed as if the two marker bytes were its data.
    ASSERT_EQ(signedOnce.size(), 78u);
    EXPECT_EQ(signedOnce.substr(0, 14), std::string("012\0"
                                                    "00000000\x95\x95",
                                                    14));

    ASSERT_EQ(sign(once, twice, accountant, "Accountant", "two"), 0);
    const std::string signedTwice = folder.read("twice");
    // A second signature adds just its own 64 bytes, 78 + 64 = 142. The bytes before it must not
    // change, or the first signature would no longer verify.
    ASSERT_EQ(signedTwice.size(), 142u);
    EXPECT_EQ(signedTwice.substr(0, 78), signedOnce);

    DContext* context = checking();
    EXPECT_EQ(verify(context, twice), 0);
    EXPECT_EQ(signers(context), (std::vector<std::string>{"Director", "Accountant"}));
    I_ZBRFree(reinterpret_cast<void**>(&context));
}

TEST_F(SignedFiles, SignersAreTheKeysThatVerifiedInTheLatestCheck)
{
    const std::string order = folder.write("order", "[PAYMENT]\r\nSUM = 100\r\n");
    const std::string byDirector = folder.path("by-director");
    const std::string byStranger = folder.path("by-stranger");
    ASSERT_EQ(sign(order, byDirector, director, "Director", "one"), 0);
    ASSERT_EQ(sign(order, byStranger, stranger, "Stranger", "three"), 0);

    DContext* context = checking();
    EXPECT_EQ(signers(context), (std::vector<std::string>{"-", "-"})) << "nobody has signed before a check";
    EXPECT_EQ(verify(context, byDirector), 0);
    EXPECT_EQ(signers(context), (std::vector<std::string>{"Director", "-"}));
    EXPECT_EQ(verify(context, byDirector), 0);
    EXPECT_EQ(signers(context), (std::vector<std::string>{"Director", "-"})) << "a second check finds the same";

    // The result is 0 although no known key verified, so a caller that looks only at the return
    // code would take a stranger's file for a good one.
    EXPECT_EQ(verify(context, byStranger), 0) << "callers judge by the signers";
    EXPECT_EQ(signers(context), (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(verify(context, byDirector), 0);
    EXPECT_EQ(signers(context), (std::vector<std::string>{"Director", "-"})) << "a failed check loses nobody";

    EXPECT_EQ(verify(context, order), 0) << "not signed at all";
    EXPECT_EQ(signers(context), (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(verify(context, folder.path("missing")), 1);

    // A signature over part of the data, or over other data, never verifies.
    std::string shortened = folder.read("by-director");
    // The order is 22 bytes long, so the header reads "22". Writing "21" and erasing the byte at
    // 12 + 21 = 33, the final line feed, leaves a well-formed file whose signature was made over
    // one byte more.
    shortened.replace(2, 2, std::string("21\0", 3).substr(0, 2));
    shortened.erase(12 + 21, 1);
    EXPECT_EQ(verify(context, folder.write("shortened", shortened)), 0);
    EXPECT_EQ(signers(context), (std::vector<std::string>{"-", "-"}));

    char* keyId = nullptr;
    EXPECT_EQ(verify(context, byDirector), 0);
    ASSERT_EQ(I_ZBRGetKeyIDFromSignContext(context, &keyId, 0), 0);
    char expected[65];
    // The id is read from the public record alone: no secret key folder and no password are given,
    // and null stands for each output that is not wanted.
    ASSERT_EQ(I_ZBRGetKey(director.c_str(), nullptr, "Director", nullptr, nullptr, nullptr, expected, nullptr), 0);
    EXPECT_STREQ(keyId, expected);
    I_ZBRFree(reinterpret_cast<void**>(&keyId));
    // Slot 1 exists but its key did not verify, so the call succeeds and gives a null id. An index
    // outside the slots is an error instead.
    ASSERT_EQ(I_ZBRGetKeyIDFromSignContext(context, &keyId, 1), 0);
    EXPECT_EQ(keyId, nullptr);
    I_ZBRFree(reinterpret_cast<void**>(&context));
}

TEST_F(SignedFiles, AFileThatOnlyLooksSignedIsRefused)
{
    // Begins with the "01" of a signed file, but no length field follows. Signing must stop with
    // 112 and leave no output, and not add a signature to a broken layout.
    const std::string looksSigned = folder.write("looks", "01 payment order of the year");
    EXPECT_EQ(sign(looksSigned, folder.path("out"), director, "Director", "one"), 112);
    EXPECT_FALSE(folder.exists("out"));

    const std::string order = folder.write("order", "order");
    EXPECT_EQ(sign(order, folder.path("out"), director, "Director", "wrong"), 117);
    EXPECT_FALSE(folder.exists("out"));

    EContext* context = nullptr;
    ASSERT_EQ(I_ZBRCreateEContext(&context), 0);
    EXPECT_EQ(I_ZBRMakeSignFile(context, folder.path("missing").c_str(), folder.path("out").c_str(), director.c_str(),
                                director.c_str(), "Director", "one"),
              104);
    EXPECT_EQ(I_ZBRMakeSignFile(context, order.c_str(), order.c_str(), director.c_str(), director.c_str(), "Director",
                                "wrong"),
              117);
    // Errors pile up in the context in the order of the calls, joined by " | "; a later failure
    // does not replace an earlier one.
    EXPECT_EQ(lastError(context), "Bad call get_file_data_pointer in I_ZBRMakeSignFile codenum:104 | "
                                  "Bad call ZBRGet_Keys in I_ZBRMakeSignFile codenum:117");
    I_ZBRFree(reinterpret_cast<void**>(&context));
    EXPECT_EQ(context, nullptr);
    // The first release set the pointer to null, and releasing null does nothing.
    I_ZBRFree(reinterpret_cast<void**>(&context));
}

TEST_F(SignedFiles, ContextQueriesCheckTheirArguments)
{
    DContext* empty = nullptr;
    ASSERT_EQ(I_ZBRCreateDContext(&empty, nullptr), 0);
    int count = -1;
    // A context without keys answers a count with error 1 and a message, not with a count of 0.
    EXPECT_EQ(I_ZBRGetSignContextCount(empty, &count), 1);
    EXPECT_EQ(lastError(empty), "Bad zbrCContext->num_cl in _I_ZBRGetSignContextCount codenum:1");
    EXPECT_EQ(I_ZBRGetSignContextCount(nullptr, &count), 111);
    I_ZBRFree(reinterpret_cast<void**>(&empty));

    DContext* context = checking();
    char* name = nullptr;
    // Two keys are loaded, so 0 and 1 are the valid indexes; 2 is the first beyond the end and -1
    // the first before the start.
    EXPECT_EQ(I_ZBRGetNameFromSignContext(context, &name, 2), 1);
    EXPECT_EQ(I_ZBRGetNameFromSignContext(context, &name, -1), 1);
    EXPECT_EQ(I_ZBRGetKeyIDFromSignContext(context, &name, 2), 1);
    EXPECT_EQ(lastError(context), "Bad signNum or zbrCContext->num_cl in _I_ZBRGetNameFromSignContext codenum:1 | "
                                  "Bad signNum or zbrCContext->num_cl in _I_ZBRGetNameFromSignContext codenum:1 | "
                                  "Bad signNum or zbrCContext->num_cl in _I_ZBRGetKeyIDFromSignContext codenum:1");
    EXPECT_EQ(I_ZBRGetNameFromSignContext(nullptr, &name, 0), 111);
    // This call has no error code to give: 0 for a null context looks the same as data that was
    // not packed.
    EXPECT_EQ(I_ZBRGetPackFlag(nullptr), 0);
    char* untouched = name;
    I_ZBRGetLastError(nullptr, &untouched);
    EXPECT_EQ(untouched, name);
    I_ZBRFree(reinterpret_cast<void**>(&context));
}
