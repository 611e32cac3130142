/*
 * Fills a report form with a certificate's texts and either leaves the result in a data file or
 * has docdesk.dll print that file and then removes it. The four public functions differ in the
 * form, the data file and the function that builds the main list of values. All of them pass
 * through write, which gets the certificate, and writeOf, which fills the form. The main values
 * carry no names, so their order has to agree with the form's fields.
 */
#include "crypto/alpha/certificates/certificate_printing.h"
#include "crypto/alpha/certificates/certificate_file.h"

#include "account/user.h"
#include "contracts/document_lists.h"
#include "crypto/alpha/keys/key_library.h"
#include "kernel/data/binding/binding.h"
#include "kernel/report/form_maker.h"
#include "kernel/report/report_form.h"
#include "platform/certs/certificate.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <vector>

namespace sealalpha {
namespace {

using platform::certs::CertificateRecord;
using platform::certs::NameRecord;

// The numbers under which a form holds its objects, so each form used here has to number them
// alike. They do not give the print order: Validity, 6, comes between PublicKey and KeyParameters.
enum Object { Fields = 1, PublicKey = 2, KeyParameters = 3, Signature = 4, End = 5, Validity = 6 };

constexpr int kNoForm = 1016;
constexpr int kNoPrinting = 1017;
constexpr int kNoFingerprint = 1018;

void addName(std::vector<std::string>& texts, const NameRecord& name)
{
    // An empty field is added as well, because skipping it would move every later value to another
    // place. The country is not among the seven.
    for (const WinText* field : {&name.stateOrProvince, &name.locality, &name.organization, &name.organizationalUnit,
                                 &name.title, &name.commonName, &name.email})
        texts.push_back(WIN2DOS(*field));
}

/// The 19 values that both printouts show, in their order.
std::vector<std::string> certificateTexts(const CertificateRecord& record)
{
    // The issuer's seven names take places 0 to 6, the subject's 7 to 13, and the five values
    // below 14 to 18.
    std::vector<std::string> texts;
    addName(texts, record.issuer);
    addName(texts, record.subject);
    // These go in as their stored bytes, without the conversion that the names get.
    for (const WinText* field :
         {&record.serialNumber, &record.notBefore, &record.notAfter, &record.publicKey, &record.signature})
        texts.push_back(field->bytes());
    return texts;
}

/// One report line per line that a line feed ends; what follows the last one is not printed.
void printTextLines(core::FormMaker& maker, core::ReportForm& form, Object object, const WinText& text)
{
    maker.useObject(form.getObject(object));
    std::string_view rest = text.bytes();
    // "AB\n\nCD\n" gives three reports: "AB", an empty line and "CD". The prefix removed is one
    // longer than the line, to take the line feed too; otherwise the loop would find the same one
    // for ever.
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        maker.report(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
}

using FieldsOf = std::function<std::vector<std::string>(const CertificateRecord&, const std::string&)>;

int writeOf(const platform::certs::Certificate& certificate, std::string_view formFile, const std::string& dataFile,
            const FieldsOf& fieldsOf)
{
    // Taken before the data file is opened, so that a failure here leaves no file behind.
    const std::string fingerprint = certificate.fingerprint();
    if (fingerprint.empty()) {
        wxf::wxfWinErrorMessage("Ошибка получения свертки сертификата"_win);
        return kNoFingerprint;
    }
    const CertificateRecord record = certificate.record();
    core::FormMaker maker;
    core::ReportForm form;
    // The data file is opened first and exists already when the form turns out to be missing. It
    // is therefore closed and then removed, in that order, since Windows does not normally remove
    // a file that is open. Either failure gives kNoForm.
    if (!maker.open(dataFile) || !form.open(account::remakePath(formFile))) {
        maker.close();
        platform::removeFile(dataFile);
        wxf::wxfWinErrorMessage("Не найдена форма печати !"_win);
        return kNoForm;
    }
    // A report goes to the object chosen last, so each useObject has to come before its reports.
    maker.useObject(form.getObject(Fields));
    maker.report(fieldsOf(record, fingerprint));
    printTextLines(maker, form, PublicKey, record.publicKey);
    maker.useObject(form.getObject(Validity));
    maker.report(record.notBefore.bytes(), record.notAfter.bytes());
    printTextLines(maker, form, KeyParameters, record.keyParameters);
    printTextLines(maker, form, Signature, record.signature);
    maker.useObject(form.getObject(End));
    // The closing object takes no values, but still has to be reported to appear.
    maker.report(std::span<const std::string>());
    maker.resume();
    // The result of closing decides between success and WriteFailed, so it must not be dropped.
    return maker.close() ? 0 : platform::certs::number(platform::certs::Code::WriteFailed);
}

int write(std::string_view certFile, std::string_view formFile, const std::string& dataFile, const FieldsOf& fieldsOf)
{
    // Capturing by reference is enough, because useCertificateFile calls the function before it
    // returns and does not keep it.
    return useCertificateFile(certFile, {}, [&](const platform::certs::Certificate& certificate) {
        return writeOf(certificate, formFile, dataFile, fieldsOf);
    });
}

/// The title names the preview, and the file that a printout to a file is proposed in.
int print(std::string_view certFile, std::string_view formFile, std::string_view dataName, std::string_view title,
          const FieldsOf& fieldsOf)
{
    // The name is appended without a separator, so the user path has to end in one.
    const std::string dataFile = account::getUserPath() + std::string(dataName);
    if (const int code = write(certFile, formFile, dataFile, fieldsOf); code != 0)
        return code;
    // Looked up only after the data file has been written, which is why the failure below has to
    // remove it.
    auto* printFile = core::getFunction("docdesk.dll", contracts::kPrintTitledFile);
    if (!printFile) {
        wxf::wxfWinErrorMessage("Ошибка DLL печати"_win);
        platform::removeFile(dataFile);
        return kNoPrinting;
    }
    printFile(dataFile, title);
    // The file goes as soon as the call returns, so printFile has to have finished with it by
    // then.
    platform::removeFile(dataFile);
    return 0;
}

std::vector<std::string> certificateFields(const CertificateRecord& record, const std::string& fingerprint)
{
    // The fingerprint follows the 19 certificate values, which makes 20.
    auto texts = certificateTexts(record);
    texts.push_back(fingerprint);
    return texts;
}

// The returned function refers to `card` and does not copy it, so the card has to outlive it. The
// callers below use it up within one call.
FieldsOf cardFields(const contracts::CardTexts& card)
{
    return [&card](const CertificateRecord& record, const std::string& fingerprint) {
        constexpr std::size_t kBeforeCertificate = 14;
        // The card's first 14 texts, 19 certificate values, the card's last text and the
        // fingerprint make 35 values. The card must hold at least 14 texts for this range to be
        // valid.
        std::vector<std::string> texts(card.begin(), card.begin() + kBeforeCertificate);
        const auto certificate = certificateTexts(record);
        texts.insert(texts.end(), certificate.begin(), certificate.end());
        texts.push_back(card.back());
        texts.push_back(fingerprint);
        return texts;
    };
}

}  // namespace

int printCertificate(std::string_view certFile, std::string_view formFile)
{
    return print(certFile, formFile, "mespcert.txt", "Сертификат"_dos, certificateFields);
}

int printCertificateCard(std::string_view certFile, const contracts::CardTexts& card)
{
    return print(certFile, kCardForm, "cardcert.txt", "Карточка регистрации открытого ключа"_dos, cardFields(card));
}

int writeCertificatePrintout(std::string_view certFile, std::string_view formFile, const std::string& dataFile)
{
    // After kNoForm or kNoFingerprint there is no data file to remove: the first removes it, the
    // second comes before it is opened.
    return write(certFile, formFile, dataFile, certificateFields);
}

int writeCardPrintout(std::string_view certFile, const contracts::CardTexts& card, const std::string& dataFile)
{
    return write(certFile, kCardForm, dataFile, cardFields(card));
}

}  // namespace sealalpha
