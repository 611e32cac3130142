#pragma once

// Tdm: the organisations, keys, certificate requests and signature roles of one request to connect organisations.
// Everything lives in memory for one run; only the request files and the letter reach the disk. Keys and requests are
// made by the carrier crypto module, bound by name.

#include "contracts/certificate_module.h"
#include "enrol/shared/row_table.h"
#include "platform/os/encoding.h"

#include <optional>
#include <string>
#include <vector>

namespace enrolclassic {

/// The results of the request maker's dialogs, which the caller goes on by.
enum class DialogResult { Ok = 1, Cancel = 2, Exit = 3 };

/// A signature's role for an organisation.
inline constexpr int kFirstSign = 1;
inline constexpr int kSecondSign = 2;

struct OrgRow {
    WinText name;
    WinText account;  ///< 20 digits in groups 5, 3, 1, 11, with the blanks between them
    int clientNumber = 0;
    int id = 0;
    int countSign = kSecondSign;  ///< 1 only first signatures, 2 first and second
};

struct UserRow {
    WinText name;
    std::string keyFolder;  ///< absolute stored path with a trailing separator, or the floppy
    int id = 0;
};

struct SertRow {
    std::string pathReq;  ///< stored path of the request file
    contracts::NameFields fields;
    int userId = 0;
};

struct LinkRow {
    int orgId = 0;
    int userId = 0;
    int sign = kFirstSign;
    WinText userName;
};

}  // namespace enrolclassic

namespace enrol {
// Their ids point at other tables.
template <>
inline constexpr bool kNumberRows<enrolclassic::SertRow> = false;
template <>
inline constexpr bool kNumberRows<enrolclassic::LinkRow> = false;
}  // namespace enrol

namespace enrolclassic {

/// What the key-source dialog settled.
struct KeySource {
    std::string folder;  ///< as UserRow::keyFolder
    bool createKey = true;
};

/// The name and password of a key about to be made.
struct NewKey {
    WinText name;
    std::string password;  ///< cp866, as the crypto module takes it
};

/// A signature offered for an organisation.
struct OfferedSignature {
    WinText name;
    int userId = 0;
};

/// "Из списка" with the chosen signature, or "Новая подпись" (no userId).
struct AddChoice {
    std::optional<int> userId;
};

/// The dialogs that fill the data module; each is modal and has checked its values when it returns Ok.
class ClassicDialogs {
public:
    virtual ~ClassicDialogs() = default;

    /// TfOrg, on the row as it is; true when "Сохранить" was pressed.
    virtual bool editOrganisation(OrgRow& row) = 0;
    /// TfSelKeys, with the folder preset.
    virtual DialogResult selectKeys(KeySource& source) = 0;
    /// TfMakeKey.
    virtual std::optional<NewKey> makeKey() = 0;
    /// TfTypeSign for the key, with the last role chosen preset; nothing when cancelled.
    virtual std::optional<int> chooseRole(const WinText& keyName, int lastRole) = 0;
    /// TfAddSign over signatures that the organisation has not yet got; nothing when cancelled.
    virtual std::optional<AddChoice> addSignature(const std::vector<OfferedSignature>& offered) = 0;
    /// TfReqSert, on the fields of the request.
    virtual DialogResult requestCertificate(contracts::NameFields& fields) = 0;
    /// A question with Yes and No under its own title; true for Yes.
    virtual bool ask(const WinText& title, const WinText& question) = 0;
};

class Tdm {
public:
    explicit Tdm(ClassicDialogs& dialogs) : dialogs_(dialogs) {}

    enrol::RowTable<OrgRow> mdOrg;
    enrol::RowTable<UserRow> mdUser;
    enrol::RowTable<SertRow> mdSert;
    enrol::RowTable<LinkRow> mdOU;

    /// A new organisation, or the current one; true when confirmed.
    bool editOrganisation(bool isNew);

    /// Chooses a key folder and makes a key there with its role and certificate request. Ok means go on.
    DialogResult newSignature();

    /// Gives the current organisation a signature it has not got: an existing one, or a new key.
    void addSignature();

    /// Links the current signature to the current organisation in the role that the user chooses.
    void chooseRole();

    /// Makes the certificate request of the current key.
    DialogResult makeCertificateRequest();

    /// After the user's word: the current organisation loses the signature.
    void removeSignature(int userId);

    /// "Удалить запись ?" under the title "Удаление"; true for Yes.
    [[nodiscard]] bool confirmDeletion();

    // The state of the run.
    [[nodiscard]] const std::string& currentKeyFolder() const { return keyFolder_; }
    [[nodiscard]] const WinText& currentKeyName() const { return keyName_; }
    [[nodiscard]] int currentRole() const { return role_; }
    [[nodiscard]] int currentUserId() const { return userId_; }

    /// The links of an organisation, in table order.
    [[nodiscard]] std::vector<LinkRow> linksOf(int orgId) const;

    [[nodiscard]] const UserRow* userById(int userId) const;
    [[nodiscard]] const SertRow* requestOf(int userId) const;

private:
    [[nodiscard]] bool linked(int orgId, int userId) const;
    void offerSecondToFirst(const OrgRow& row, int countBefore);
    DialogResult makeRequestRow();

    ClassicDialogs& dialogs_;
    std::string keyFolder_;
    WinText keyName_;
    std::string password_;  ///< of the key just made, for its request; cp866
    int role_ = 0;
    int userId_ = 0;
};

}  // namespace enrolclassic
