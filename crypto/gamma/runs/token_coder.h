#pragma once

#include "crypto/gamma/settings.h"
#include "crypto/providers/shared/coding_walk.h"
#include "crypto/providers/shared/decoding_walk.h"
#include "view/files.h"

namespace sealgamma {

/// The token library as the two walks see it, in the hands of one signature. Each signature reads the key from its
/// files anew, so that a token may be changed between documents.
class TokenCoder final : public providers::CodingEngine, public providers::DecodingEngine {
public:
    TokenCoder(const Signature& signature, const WinText& bankKey, bool packs, providers::Attendance attendance)
        : signature_(signature), bankKey_(bankKey), packs_(packs), attendance_(attendance)
    {}

    std::optional<std::string_view> acceptancePart(std::string_view document) override;
    bool sign(const std::string& input, const std::string& output) override;
    std::optional<std::string> signedContent(const std::string& signedFile) override;
    std::optional<std::string> keyId() override;
    bool complete(const std::string& signedFile, int type) override;
    bool encrypt(const std::string& input, const std::string& output) override;

    providers::Decoding decode(const std::string& input, const std::string& output) override;
    std::string signerListHeader(std::string_view document) override;

private:
    /// Tells of the library's failure in a step, unless the run is silent.
    bool fail(int code, const WinText& step) const;

    /// The same, but a wrong password is told as such.
    bool complain(int code, const WinText& step) const;
    void tellWrongPassword() const;

    const Signature& signature_;
    const WinText& bankKey_;
    const bool packs_;
    const providers::Attendance attendance_;
};

/// The text after the first line that begins with "PAYMENT"; nothing without such a line.
[[nodiscard]] std::optional<std::string_view> paymentPart(std::string_view document);

/// Puts the block of the type's section, up to its first empty line, and "\n[*END*]\n" in front of the file. A block
/// without that empty line is reported with the code of a file that could not be replaced, 4, as it always was.
[[nodiscard]] wxf::PifResult buildPif(const std::string& path, std::string_view typeName);

}  // namespace sealgamma
