#pragma once

// What the certificate window shows of one answer, without the window: the certificates that it lists, the
// organisation that it names, and the fields of the selected certificate. The window's buttons act on it.

#include "crypto/providers/shared/row_files.h"
#include "enrol/reply/answer.h"
#include "enrol/reply/bank_origin.h"
#include "enrol/shared/row_table.h"
#include "platform/os/encoding.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace enrolreply {

class AnswerFile;

/// A certificate that the answer carries.
struct CertificateRow {
    int id = 0;
    WinText name;      ///< the signature's name
    std::string file;  ///< the entry that holds it
    int role = 0;      ///< the StatRSA it gives its signature
};

struct OrganisationRow {
    WinText name;
    std::string inn;
};

struct FieldRow {
    std::string name;
    WinText value;
    WinText description;
};

/// A certificate of an authority, extracted for viewing.
struct ExtractedAuthority {
    std::string entry;
    std::string path;
};

class CertificateAnswer {
public:
    CertificateAnswer(std::string path, WindowMode mode);
    CertificateAnswer(const CertificateAnswer&) = delete;
    CertificateAnswer& operator=(const CertificateAnswer&) = delete;

    /// Fills the tables, and on request takes the help page. Failures are told, and what was loaded stays.
    void load(bool withHelp);

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] WindowMode mode() const { return mode_; }

    /// Where the file came from; by default from nobody known.
    [[nodiscard]] const AnswerOrigin& origin() const { return origin_; }
    void setOrigin(AnswerOrigin origin)
    {
        origin_ = std::move(origin);
        originAccepted_ = false;
    }

    /// Whether to act upon it: asks the user once per answer, when its origin calls for it; a Yes is kept.
    [[nodiscard]] bool originAccepted();

    /// The answer's page for the user, when it carried one (cp1251 HTML); empty otherwise.
    [[nodiscard]] const std::string& helpPage() const { return helpPage_; }

    /// The settings file of a new organisation, extracted from the answer; empty when it carried none.
    [[nodiscard]] std::string settingsFile() { return hasSettings_ ? settings_.path() : std::string(); }

    enrol::RowTable<CertificateRow> certificates;
    enrol::RowTable<OrganisationRow> organisation;
    enrol::RowTable<FieldRow> fields;

    /// Shows the fields of the current certificate in `fields`; true when they could be read.
    bool describeSelected();

    /// Shows the current certificate in the module's viewer.
    void viewSelected();

    /// The certificates of the authority, extracted into temporary files that live until the next call or the end of
    /// this object. Empty, after the message, when the answer has none.
    [[nodiscard]] std::vector<ExtractedAuthority> extractAuthorities();

private:
    void loadLetter(AnswerFile& answer);
    void loadOrganisation(AnswerFile& answer);

    std::string path_;
    WindowMode mode_;
    AnswerOrigin origin_;
    bool originAccepted_ = false;
    std::string helpPage_;
    providers::ScratchFile settings_;
    bool hasSettings_ = false;
    std::vector<std::unique_ptr<providers::ScratchFile>> authorities_;
};

/// Shows a certificate file in the module's viewer.
void showCertificate(std::string_view file);

}  // namespace enrolreply
