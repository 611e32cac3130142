#pragma once

#include "comm/parcel/parcel.h"
#include "comm/parcel/partial_file.h"
#include "starter/practicebank/documents.h"
#include "starter/practicebank/registrar.h"
#include "starter/practicebank/seal.h"

#include <map>
#include <mutex>
#include <optional>

namespace practicebank {

/// An answer that waits for the client.
struct Delivery {
    int number = 0;
    parcel::Header announcement;
    std::string bytes;
};

/// All that the bank knows. Every change is on the disk when its call returns, so a new Bank on the same folder goes on
/// where the old one stopped. Any thread may call; failures are thrown as std::runtime_error, with a cp866 text.
class Bank {
public:
    explicit Bank(std::string_view folder);

    [[nodiscard]] const Settings& settings() const { return settings_; }

    /// In the order of arrival.
    [[nodiscard]] std::vector<Document> documents() const;
    [[nodiscard]] std::size_t waitingAnswers() const;

    /// Signs and encrypts it for the next session.
    void queue(const Answer& answer);

    /// Queues a document, which begins with the section `typeName`, for the client to accept or refuse.
    void queueAcceptanceRequest(int type, std::string_view typeName, std::string_view comment,
                                std::string_view document);

    /// Queues such a request of the type that the practice installation knows.
    void queueSampleDemand();

    /// Tells the client to connect to this address from now on. Needs a bank that works with certificates, or a
    /// client of the RSA module that is to switch to them, as do the two below. Once that client has the signal, the
    /// bank takes it under the certificates it has issued, and no longer under the RSA module.
    void queueSwitchSignal(std::string_view host, int port);

    /// Where the bank listens: the server to which a client that switches its crypto module is signalled. By
    /// default the port of bank.ini.
    void listensOn(std::uint16_t port);

    /// Has the practice authority certify the bank's key anew, sends the certificate to the client under the old
    /// one, and signs with the new one from then on.
    void renewBankCertificate();

    // The steps of a session.

    /// True for a good signature of the client over a GUID that no earlier login had.
    [[nodiscard]] bool admit(std::string_view client, std::string_view signedKey);

    [[nodiscard]] std::optional<Document> find(const std::string& guid) const;
    [[nodiscard]] parcel::PartialFile partialFile(const Document& offered) const;

    /// Keeps a document that has arrived whole, answers it if it is a payment, and gives its receipt.
    [[nodiscard]] std::string keep(const Document& document, std::string_view bytes);

    [[nodiscard]] std::optional<Delivery> nextDelivery(int afterNumber) const;
    void markDelivered(int number);

private:
    [[nodiscard]] std::string pathOf(std::string_view subfolder, int number) const;
    [[nodiscard]] std::set<int> numbersIn(std::string_view subfolder) const;
    /// The next number of the series, past every file of the folders.
    [[nodiscard]] int newNumber();
    [[nodiscard]] Document readDocument(int number) const;
    void queueAs(int number, const Answer& answer);

    /// Answers a document that asks for answers: a payment, a registration letter, a readiness message.
    void answer(const Document& document);
    [[nodiscard]] Answer answerReadiness(const Document& readiness);
    [[nodiscard]] Registrar& registrar();
    void completeSwitch();

    Settings settings_;  ///< learns of the client's new signers
    mutable std::recursive_mutex mutex_;
    const std::string workFolder_;
    std::unique_ptr<Seal> seal_;

    // The certificate side of a client of the RSA module that is to switch to a certificate module.
    std::optional<Settings> switchSettings_;
    std::unique_ptr<CertificateSeal> switchSeal_;

    std::optional<Registrar> registrar_;
    std::uint16_t port_ = 0;
    std::set<std::string> logins_;
    std::map<std::string, int> numberByGuid_;
    int lastNumber_ = 0;  ///< Documents and the bank's own messages share one series; an answer has its document's.
};

}  // namespace practicebank
