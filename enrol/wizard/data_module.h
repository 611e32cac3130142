#pragma once

// What the registration wizard, its request writer, the request's printed forms and the request viewer work on: the
// organisation being registered, its accounts, its signatures with their certificate requests and roles, the
// organisations already configured in the user's settings, and the lines of the summary page. The wizard's launcher
// and the letter's hooks make one for a run and hand it to their windows, whose pages keep a reference to it; nothing
// of it is stored but what the sending step copies into the user's settings.
//
// Texts are as the windows show them, in the Windows code page.

#include "enrol/shared/row_table.h"
#include "kernel/data/taskfile/simple_section.h"
#include "platform/os/encoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enrolwizard {

using platform::WinText;

/// A date of the passport; none for an empty or invalid one.
struct Date {
    int day = 0, month = 0, year = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

/// "dd.mm.yyyy"; none for an empty, blank-filled ("  .  .    ") or impossible date.
[[nodiscard]] std::optional<Date> parseDate(std::string_view text);

/// "dd.mm.yyyy". No date is the date value 0, "30.12.1899", as the bank has always received it.
[[nodiscard]] std::string dateText(const std::optional<Date>& date);

/// The date value 0, which a message or a form gives a passport without a date.
inline constexpr Date kNoDate{30, 12, 1899};

/// Assigns a cp866 text to a field, in the Windows code page. A date field takes "dd.mm.yyyy", and an empty or
/// blank-filled text clears it; a text that is no date is refused and leaves the field as it was.
void setFieldFromDosText(WinText& field, std::string_view text);
void setFieldFromDosText(std::optional<Date>& field, std::string_view text);

/// A field in cp866: a date as "dd.mm.yyyy", and empty when there is none.
[[nodiscard]] std::string getFieldAsDosText(const WinText& field);
[[nodiscard]] std::string getFieldAsDosText(const std::optional<Date>& field);

struct Organisation {  // mdOrg
    WinText name, address, fio1, fio2, inn, kpp, okpo, okato, telef, fakc;
    bool existsVal = false;
    WinText nameVal, addressVal;
    int id = 0;
    int sign = 2;  ///< signatures its documents need
    WinText blokWord, dest, orgReg, email, comment;
};

struct Account {  // mdAcc
    WinText account;
    int orgId = 0;
    int id = 0;
    /// A rouble account: "810" in characters 6 to 8.
    [[nodiscard]] bool rur() const;
};

struct SummaryLine {  // mdAll
    WinText name, value;
};

struct Signature {  // mdSign
    WinText name;
    WinText dir;  ///< key folder
    int id = 0;
    WinText blockWord;
    WinText uid;  ///< a GUID in registry form
};

enum class RoleType { First = 1, Second = 2, Operator = 3 };

struct SignatureRole {  // mdSO
    int signId = 0;
    int orgId = 0;
    int type = 0;  ///< RoleType, or whatever a read request holds
    WinText name;
    bool add = false;  ///< the key was chosen among those of the settings, not created in this run
};

/// "Первая", "Вторая", "Оператора", else "???".
[[nodiscard]] WinText roleTypeText(int type);

struct CertificateRequest {  // mdSert
    WinText pathReq;         ///< the request file
    WinText country, sp, locality, org, orgUnit, title, commonName, email;
    int typeSert = 0;
    int signId = 0;
    WinText mAddress, mTelef, mFax, mDocument, mSerya, mNumber, mVidan;
    std::optional<Date> mDataVid;
    WinText mPrim, mIdentCert, mHex;
    WinText addCertName;  ///< the request file's name as a letter carries it
};

struct ConfiguredOrganisation {  // mdTO
    WinText name, inn;
    int id = 0;
    WinText address, fio1, fio2, okpo, kpp, okato, mail, telef, fakc, nameVal, addressVal;
    int sign = 2;
    bool existsVal = false;
};

struct ConfiguredAccount {  // mdTA
    int id = 0;             ///< of the ConfiguredOrganisation; not numbered on its own
    WinText acc;
};

}  // namespace enrolwizard

// A configured account's `id` names its organisation, so the table must not number it.
template <>
inline constexpr bool enrol::kNumberRows<enrolwizard::ConfiguredAccount> = false;

namespace enrolwizard {

class Tdm {
public:
    Tdm() = default;
    // The pages and their grids keep references to the tables.
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    enrol::RowTable<Organisation> mdOrg;
    enrol::RowTable<Account> mdAcc;
    enrol::RowTable<SummaryLine> mdAll;
    enrol::RowTable<Signature> mdSign;
    enrol::RowTable<SignatureRole> mdSO;
    enrol::RowTable<CertificateRequest> mdSert;
    enrol::RowTable<ConfiguredOrganisation> mdTO;
    enrol::RowTable<ConfiguredAccount> mdTA;

    // The filters that pages switch on and off.
    void filterAccountsOfOrganisation(bool on);  ///< mdAcc: OrgID = mdOrgID
    void filterRolesOfOrganisation(bool on);     ///< mdSO: OrgID = mdOrgID
    void filterAccountsOfConfigured(bool on);    ///< mdTA: ID = the current mdTOID

    /// Puts mdOrg into editing; an empty table gets its first record.
    Organisation& editOrganisation();
    /// ID of the current mdOrg record; 0 for none.
    [[nodiscard]] int orgId() const;

    /// Records of section SetPlat of the user's settings; the section is added, empty, when absent.
    [[nodiscard]] int countSettingsOrganisations();
    /// Refills mdTO and mdTA from the settings. False, with the library's file error shown, when the user's
    /// document-type registry cannot be read.
    bool loadSettingsOrganisations();
    /// The current mdTO record into mdOrg, and its accounts into mdAcc.
    void takeChosenOrganisation();
    void buildSummary();

    /// The new signature's ID; 0, with the error shown, when no identifier can be made.
    int addSignature(const WinText& name, const WinText& directory, const WinText& blockWord);
    void addSignatureRole(int signId, int type, const WinText& name, bool add);
    /// The current role row with its signature and that signature's requests; nothing without a current role row.
    void removeCurrentSignature();
    /// mdSert positioned on the first request of the signature, scanning from the first.
    bool findCertificateRequest(int signId);
    /// The signatures that the current organisation's documents need (the first, and the second when it needs two)
    /// that no key will give once the request is answered: no role of this run has them, nor does a key of the working
    /// copy that keeps its role, being in no role of this run.
    [[nodiscard]] std::vector<RoleType> signaturesWithoutKey() const;

    /// The working copy of the crypto module's key section (SignatureRecords), read from the user's settings the first
    /// time a run asks for it, so that going back and forth keeps the records of the keys made in this run. The
    /// settings change only when the request is sent.
    core::SimpleSection& workingKeys(std::string_view sectionName);
    /// Null until workingKeys() was asked for.
    [[nodiscard]] const core::SimpleSection* loadedWorkingKeys() const;
    /// Writes the working copy over the key section of the user's settings, and saves them. True when there was
    /// nothing to write.
    [[nodiscard]] bool storeWorkingKeys();
    /// Puts back, and saves, the key section that the last storeWorkingKeys() replaced.
    bool restoreStoredKeys();

private:
    std::optional<core::SimpleSection> workingKeys_;
    std::optional<core::SimpleSection> formerKeys_;
    int configuredFollower_ = 0;
};

}  // namespace enrolwizard
