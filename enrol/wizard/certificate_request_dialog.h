#pragma once

// TfReqCert: the data of a certificate request that the key owner completes before the request file is made, kept as
// a new record of the data module's requests.

#include "contracts/certificate_module.h"

#include <string>

namespace enrolwizard {

class Tdm;

/// The owner's passport as the settings keep it beside the signature, cp866.
struct PassportData {
    std::string number;
    std::string issuedBy;
    std::string issueDate;  ///< "dd.mm.yyyy", or empty
    std::string departmentCode;
    std::string note;
};

/// Appends the request of the signature, with the subject's common name, organisation (its first 64 characters),
/// region, locality, unit, title and e-mail, the country always "RU", and shows it. Confirmed, the record stays and
/// `passport` receives what the owner made of it; cancelled, the record goes. A passport date that is no date starts
/// empty.
[[nodiscard]] bool editCertificateRequest(Tdm& data, int signId, const contracts::NameFields& subject, bool titleGreyed,
                                          PassportData& passport);

}  // namespace enrolwizard
