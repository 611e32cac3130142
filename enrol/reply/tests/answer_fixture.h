#pragma once

#include "contracts/certificate_module.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/certs/tests/support/pki.h"
#include "starter/practiceca/practice_authority.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace enrolreply {

/// One entry of an answer: its name and its bytes.
using Entry = std::pair<std::string, std::string>;

/// A user of a fresh installation with one signature, "Директор", whose key waits for its certificate; the bank, whose
/// certificate the settings know already; and the bank's authority, which issues both.
class AnswerTest : public testing::Test, protected test::UserFolder {
protected:
    static inline const std::string kDirector = "Директор"_dos;
    static inline const WinText kPassword = "сезам"_win;

    AnswerTest();

    template <class Signature>
    static Signature& sealalpha(core::Export<Signature> contract)
    {
        auto* function = core::getFunction(contracts::kCertificateModule, contract);
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    /// A certificate for the newest key of the carrier, from the authority.
    [[nodiscard]] std::string issueFor(const std::string& carrierPath, std::string_view commonName) const;

    /// "letter.msg" listing certificates: NAME (UTF-8), FILE, TYPE.
    [[nodiscard]] static Entry letter(const std::vector<std::tuple<std::string, std::string, int>>& listed);

    /// The entries, uuencoded one after the other.
    [[nodiscard]] static std::string answerOf(const std::vector<Entry>& entries);

    /// What a decoding run puts behind a document on which it found no signature of the bank.
    [[nodiscard]] static std::string foreignMark();

    /// Puts it into the receive folder and the incoming queue, as a crypto module leaves what it decoded. Returns the
    /// name of the decoded file.
    std::string receive(std::string_view bytes, int type, bool decoded = true) const;

    /// Every certificate of a folder of the installation, as PEM.
    [[nodiscard]] std::vector<std::string> certificatesIn(std::string_view folderName) const;

    [[nodiscard]] core::SimpleTask savedSettings() const;

    /// The bank's authority: the root, in PEM.
    [[nodiscard]] std::string authorityPem() const { return authority.certificate().pem(); }

    const std::string keyPath = folder.path("keys") + "/";
    const std::string certPath = folder.path("certs") + "/";
    mutable starter::PracticeAuthority authority;
    std::string bankCertificate;  ///< PEM, as the settings know it
    std::string ownCertificate;   ///< PEM, issued for the director's key
};

}  // namespace enrolreply
