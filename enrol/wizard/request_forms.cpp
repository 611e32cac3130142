/*
 * Prints the paper forms into a passing text file and hands that file to the document lists.
 * printRequestForms() has writeForms() go through copies and requests, and printForm() fills three
 * objects of the report form for each. The key, fingerprint and subject are read from the request
 * file by functions looked up in the certificate module at the time of the call. A lookup or read
 * that fails leaves its values empty and the printing goes on.
 */
#include "enrol/wizard/request_forms.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/document_lists.h"
#include "enrol/wizard/data_module.h"
#include "kernel/data/binding/binding.h"
#include "kernel/report/form_maker.h"
#include "kernel/report/report_form.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <vector>

namespace enrolwizard {
namespace {

// The numbers go to getObject(), so they have to match the objects in the form file; printForm()
// uses them in this order.
enum Object { Form = 1, PublicKeyLine = 2, Closing = 3 };

// The failed lookup is reported here, so callers only have to turn null into an empty value.
template <class Signature>
Signature* certificateFunction(core::Export<Signature> contract)
{
    auto* function = core::getFunction(contracts::kCertificateModule, contract);
    if (!function)
        wxf::wxfWinErrorMessage("Ошибка DLL кодирования"_win);
    return function;
}

/// Empty for no date, and for the date value 0 that stands for none.
std::string printedDate(const std::optional<Date>& date)
{
    return date && *date != kNoDate ? dateText(date) : std::string();
}

std::string textOf(const contracts::TextResult& result)
{
    // The text counts only with code 0; with another code it is dropped, and the form shows a
    // blank.
    return result.code == 0 ? result.text : std::string();
}

std::string requestKey(const std::string& requestFile)
{
    auto* key = certificateFunction(contracts::kGetRequestKey);
    return key ? textOf(key(requestFile)) : std::string();
}

std::string requestFingerprint(const std::string& requestFile)
{
    auto* fingerprint = certificateFunction(contracts::kGetRequestFingerprint);
    return fingerprint ? textOf(fingerprint(requestFile)) : std::string();
}

contracts::NameFields requestSubject(const std::string& requestFile)
{
    contracts::NameFields subject;
    auto* info = certificateFunction(contracts::kGetRequestInfo);
    // On a failure a fresh, empty subject is returned, so fields that the call may have filled
    // before it failed do not get printed.
    if (info && info(requestFile, {}, subject) != 0) {
        wxf::wxfWinErrorMessage("Ошибка получения информации о текущем сертификате"_win);
        return {};
    }
    return subject;
}

/// The 28 values of a form, cp866.
std::vector<std::string> formFields(const Organisation& organisation, const CertificateRequest& request,
                                    const std::string& fingerprint, const contracts::NameFields& subject)
{
    std::vector<std::string> fields;
    // The values go to the form by position, so a field added, dropped or moved here needs the
    // same change in the form file. These 17, then the date, the note, the fingerprint and the 8
    // subject fields make up the 28.
    for (const WinText* text : {&organisation.name, &organisation.address, &organisation.dest, &organisation.orgReg,
                                &organisation.telef, &organisation.fakc, &organisation.email, &organisation.comment,
                                &request.commonName, &request.mAddress, &request.mTelef, &request.mFax, &request.email,
                                &request.title, &request.mSerya, &request.mNumber, &request.mVidan})
        fields.push_back(WIN2DOS(*text));
    fields.push_back(printedDate(request.mDataVid));
    fields.push_back(WIN2DOS(request.mPrim));
    fields.push_back(fingerprint);
    for (const WinText* text : {&subject.country, &subject.stateOrProvince, &subject.locality, &subject.organization,
                                &subject.organizationalUnit, &subject.title, &subject.commonName, &subject.email})
        fields.push_back(WIN2DOS(*text));
    return fields;
}

void printForm(core::FormMaker& maker, core::ReportForm& form, const Organisation& organisation,
               const CertificateRequest& request)
{
    const std::string requestFile = WIN2DOS(request.pathReq);
    maker.useObject(form.getObject(Form));
    const std::string publicKey = requestKey(requestFile);
    const std::string fingerprint = requestFingerprint(requestFile);
    const contracts::NameFields subject = requestSubject(requestFile);
    maker.report(formFields(organisation, request, fingerprint, subject));

    // A line of the key is printed once its line feed ends it.
    maker.useObject(form.getObject(PublicKeyLine));
    std::string_view rest = publicKey;
    // With "AB\nCD\n" the first pass finds end = 2, reports "AB" and removes 3 characters; the
    // second does the same for "CD", and the empty rest ends the loop. An empty key prints no
    // line. `rest` only views publicKey, which must stay unchanged meanwhile.
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        maker.report(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }

    maker.useObject(form.getObject(Closing));
    maker.report(std::span<const std::string>());
    maker.resume();
}

/// False when the forms did not all reach the file.
bool writeForms(const Tdm& data, const std::string& output, int copies)
{
    core::FormMaker maker;
    core::ReportForm form;
    const bool opened = maker.open(output);
    if (!form.open(account::remakePath(kRequestForm))) {
        wxf::wxfWinErrorMessage("Не найдена форма печати !"_win);
        return maker.close() && opened;
    }
    const Organisation noOrganisation;
    // Without a current organisation its fields print empty. The same organisation goes on every
    // form.
    const Organisation* organisation = data.mdOrg.current();
    // Copies are the outer loop, so the sets come out collated: requests A and B in two copies
    // print as A, B, A, B. Zero copies print nothing.
    for (int copy = 0; copy < copies; ++copy)
        for (const CertificateRequest& request : data.mdSert.allRows())
            printForm(maker, form, organisation ? *organisation : noOrganisation, request);
    // close() stands first so that it runs even when the open failed; the other way round, &&
    // would skip it.
    return maker.close() && opened;
}

}  // namespace

void printRequestForms(const Tdm& data, int copies)
{
    const std::string output = account::getUserPath() + "enrolwizard.txt";
    const bool written = writeForms(data, output, copies);
    auto* addFile = core::getFunction("docdesk.dll", contracts::kAddGenFile);
    // A file that was not written completely is not handed over. A missing function and a refused
    // file share the second message.
    if (!written)
        wxf::errMsg(wxf::ErrorText::WriteDisk);
    else if (!addFile || !addFile(output))
        wxf::wxfWinErrorMessage("Ошибка DLL печати"_win);
    // The file goes on every path, also after a successful hand-over, so addFile() has to be
    // finished with it when it returns.
    platform::removeFile(output);
}

}  // namespace enrolwizard
