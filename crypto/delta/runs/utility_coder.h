#pragma once

#include "crypto/delta/settings.h"
#include "crypto/delta/utility/utility.h"
#include "crypto/providers/shared/coding_walk.h"
#include "crypto/providers/shared/decoding_walk.h"

namespace sealdelta {

/// The utility as the two walks see it, under one signature's profile.
///
/// Every signer signs the row's SOURCE: the utility adds a signer to an output that holds the same content signed
/// already, and refuses one that holds another content. So the bank gets the document itself, with no send number.
class UtilityCoder final : public providers::CodingEngine, public providers::DecodingEngine {
public:
    UtilityCoder(contracts::CryptoTask& task, const Signature& signature, std::string bankSubject,
                 providers::Attendance attendance);

    bool sign(const std::string& input, const std::string& output) override;
    bool encrypt(const std::string& input, const std::string& output) override;

    providers::Decoding decode(const std::string& input, const std::string& output) override;

private:
    /// Tells of a code that is not 0, unless the run is silent.
    bool check(int code, std::string_view pattern) const;

    const contracts::CryptoTask& task_;
    const Signature& signature_;
    const std::string bankSubject_;
    const providers::Attendance attendance_;
    Utility utility_;
};

}  // namespace sealdelta
