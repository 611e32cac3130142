#pragma once

#include "starter/practicebank/certificate_seal.h"
#include "starter/practicebank/documents.h"

#include <optional>

namespace practicebank {

inline constexpr int kClassicRegistrationType = 102;
inline constexpr int kRegistrationType = 264;
inline constexpr int kReadinessType = 272;

/// The bank's registration desk: it issues certificates from the practice authority for the requests of a
/// registration letter, makes the client's new keys known to the bank, and writes the answers that bring the
/// certificates back. Failures of its own are thrown as parcel::Failure.
class Registrar {
public:
    Registrar(Settings& settings, CertificateSeal& seal) : settings_(settings), seal_(seal) {}

    /// The answers to a letter of type 264 or 102, by the kind of request: a user certificate (267) for each key
    /// asked for, the data of a cipher switch (269), or of a new organisation (271; the older letter gets one for
    /// each of its organisations). A request whose entry is missing, or that the authority refuses, gets no
    /// certificate; a letter that cannot be read, or that gets none, gets no answer, and so does every letter while the
    /// authority cannot be opened.
    [[nodiscard]] std::vector<Answer> answer(const Document& letter);

    /// The signal that moves the client to another server (273).
    [[nodiscard]] Answer switchSignal(std::string_view host, int port) const;

    /// Has the authority certify the bank's key anew and gives the answer that brings the certificate (275). The
    /// answer is to be sealed before replaceBankCertificate(), for the client knows only the old certificate yet.
    [[nodiscard]] Answer bankCertificateUpdate();
    void replaceBankCertificate();

private:
    Settings& settings_;
    CertificateSeal& seal_;
    std::optional<platform::certs::Certificate> renewed_;
};

/// What the bank says to the client's message that it is ready for the new cipher system.
[[nodiscard]] Answer readinessReply(const Document& readiness, std::string_view bankName);

}  // namespace practicebank
