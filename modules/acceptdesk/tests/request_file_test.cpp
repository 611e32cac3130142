/*
 * Checks how a request's text is split into two signers and an inner document, and how a refusal
 * reason is put into that text and taken out again. The first character, '@', '*' or '$', selects
 * the form, and with it where the signers, the reason and the document stand. The tests feed
 * literal texts and compare results, the last one chaining refuse, ask and cancel over the forms.
 */
#include "modules/acceptdesk/request_file.h"

#include <gtest/gtest.h>

namespace acceptdesk {
namespace {

// A uuencoded block that the cases expect to unwrap to "abc"; the first character of its data line
// gives the length, '#' being 35 - 32 = 3 bytes.
const std::string kSource = "begin 644 source\n#86)C\n`\nend\n";

// The document starts at the first complete "[BILL]", so "noise[BI" before it is skipped. A '$'
// text needs a bar after the second signer: "Ann|no money" yields Ann alone. A first name of 6000
// letters is cut to 255, and Bob is then not reported.
TEST(RequestFile, UnwrapsEveryForm)
{
    const struct {
        std::string bytes, sign1, sign2, document;
    } cases[] = {
        {"@Ann|Bob\r\nreason\r\n" + kSource, "Ann", "Bob", "abc"},
        {"*Ann|BILL\nnoise[BI[BILL]\nA = 1", "Ann", "", "[BILL]\nA = 1"},
        {"*Ann|BILLno money\n[BILL]", "Ann", "", "[BILL]"},
        {"*Ann|Bob|[BILL]", "", "", "[BILL]"},
        {"$Ann|no money\n[BILL]", "Ann", "", "[BILL]"},
        {"$Ann|Bob|\n[BILL]\nA = 1", "Ann", "Bob", "[BILL]\nA = 1"},  // as a decoding run lists the signers
        {"@" + std::string(6000, 'a') + "|Bob\n" + kSource, std::string(255, 'a'), "", "abc"},
    };
    for (const auto& [bytes, sign1, sign2, document] : cases) {
        const auto request = unwrap(bytes, "BILL");
        ASSERT_TRUE(request) << bytes;
        EXPECT_EQ(std::tie(request->sign1, request->sign2, request->document), std::tie(sign1, sign2, document));
    }
    // No form character, a section name with a blank in it, and a block that stops before its
    // "end" line all give nothing.
    for (const char* bytes : {"", "[BILL]\n", "*BILL\n[ BILL]", "@a|b\nbegin 644 source\n#86)C\n"})
        EXPECT_FALSE(unwrap(bytes, "BILL")) << bytes;
}

// In the '*' and '$' forms the bar and the bracket become blanks like the line break, one for one,
// so "no\r\nmoney|[BILL" turns into "no  money  BILL". The '@' form gives the reason a line of its
// own, where both may stay.
TEST(RequestFile, CancelledRefusalRestoresTheBytes)
{
    const struct {
        std::string request, refusal;
    } cases[] = {
        {"@Ann|Bob\r\n" + kSource, "@Ann|Bob\r\nno  money|[BILL\n" + kSource},
        {"*Ann|BILL\n[BILL]", "*Ann|BILLno  money  BILL\n[BILL]"},
        {"$Ann|Bob|\n[BILL]", "$Ann|Bob|no  money  BILL\n[BILL]"},
        {"$\n[BILL]", "$no  money  BILL\n[BILL]"},
    };
    for (const auto& [request, refusal] : cases) {
        EXPECT_EQ(withRefusal(request, "no\r\nmoney|[BILL"), refusal);
        EXPECT_EQ(withoutRefusal(refusal, "BILL"), request);
    }
    EXPECT_FALSE(withRefusal("*Ann|[BILL]", "no"));
    EXPECT_FALSE(withoutRefusal("*Ann|\n[BILL]", "BILL"));
    EXPECT_FALSE(withoutRefusal("@Ann\nreason", "BILL"));
}

TEST(RequestFile, ASecondRefusalLeavesOneReason)
{
    // Every form a request comes in, refused once; the second reason is one that would read as the block's start.
    // A text left refused or not by an older start must come out of either decision with one reason or none.
    const std::string requests[] = {
        "@Ann|Bob\n" + kSource, "@Ann|Bob\r\n" + kSource,           "@\n" + kSource,
        "*Ann|BILL\n[BILL]",    "*Ann|Bob|BILL\r\n[BILL]\r\nA = 1", "$Ann|Bob|\n[BILL]",
        "$\r\n[BILL]",
    };
    for (const std::string& request : requests) {
        for (const char* reason : {"no money", "begin 644 source"}) {
            SCOPED_TRACE(request + " for " + reason);
            EXPECT_FALSE(hasRefusal(request, "BILL"));
            // Nor does a cancel take what is no reason.
            const auto cancelled = withoutRefusal(request, "BILL");
            ASSERT_TRUE(cancelled && unwrap(*cancelled, "BILL"));
            EXPECT_EQ(unwrap(*cancelled, "BILL")->document, unwrap(request, "BILL")->document);
            const auto refused = asRefusal(request, "BILL", reason);
            ASSERT_TRUE(refused);
            EXPECT_TRUE(hasRefusal(*refused, "BILL"));
            // The optionals are compared whole, so refusing again must hand back the same bytes
            // with the first reason still in them.
            EXPECT_EQ(asRefusal(*refused, "BILL", "no contract"), refused);
            ASSERT_TRUE(unwrap(*refused, "BILL"));
            EXPECT_EQ(unwrap(*refused, "BILL")->document, unwrap(request, "BILL")->document);
        }
    }
}

}  // namespace
}  // namespace acceptdesk
