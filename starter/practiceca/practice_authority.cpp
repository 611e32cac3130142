/*
 * Runs a certification authority out of one folder, which is itself a key carrier. create() and
 * open() both end with the keys, the root certificate and the algorithm in memory; issue() and
 * revoke() work with these and leave their results under the same folder. enrol() joins the steps
 * for another party: a new carrier, a key, a request, its certificate, then the root and the
 * current list. Errors return as codes at the first step that fails, and what earlier steps wrote
 * stays on disk.
 */
#include "starter/practiceca/practice_authority.h"

#include "platform/os/file_system.h"

namespace starter {

using namespace platform::certs;

namespace {

// Adds a slash unless the folder is empty or already ends with either separator: "ca" and "ca/"
// both give "ca/root.pem" for "root.pem".
std::string joined(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path.append(name);
}

// The authority's own folder is a carrier too: it trusts its root and knows its revocations where every carrier does.

std::string rootFile(std::string_view carrier)
{
    return joined(authorityFolder(carrier), "root.pem");
}

std::string revocationFile(std::string_view carrier)
{
    return joined(revocationFolder(carrier), "list.pem");
}

}  // namespace

PracticeAuthority::PracticeAuthority(std::string folder, Keys keys, Certificate certificate, std::string algorithm)
    : folder_(std::move(folder)), keys_(std::move(keys)), certificate_(std::move(certificate)),
      algorithm_(std::move(algorithm))
{}

Outcome<PracticeAuthority> PracticeAuthority::create(std::string_view folder, std::string_view commonNameUtf8,
                                                     std::string_view algorithm, std::string_view password)
{
    // Ok means that a usable carrier already lies there. Stopping here keeps a second create()
    // from replacing the key under certificates already issued.
    if (checkCarrier(folder) == Code::Ok)
        return Code::CarrierExists;
    if (const Code code = createCarrier(folder, false); code != Code::Ok)
        return code;
    const Outcome<KeyInfo> key = generateKey(folder, {std::string(algorithm), std::string(password), "authority"});
    if (!key)
        return key.code();
    // The new key is read back through the same path that open() uses, and these loaded keys sign
    // the root.
    Outcome<Keys> keys = Keys::load(folder, password);
    if (!keys)
        return keys.code();
    Subject subject;
    subject.country = platform::winFromUtf8("RU");
    subject.commonName = platform::winFromUtf8(commonNameUtf8);
    Outcome<Certificate> root = issueRoot(*keys, subject);
    if (!root)
        return root.code();
    // The root must be on disk before create() succeeds, since open() reads it from this place.
    if (!platform::createFolders(authorityFolder(folder)) || !platform::writeFile(rootFile(folder), root->pem()))
        return Code::WriteFailed;
    return PracticeAuthority(std::string(folder), std::move(*keys), std::move(*root), std::string(algorithm));
}

Outcome<PracticeAuthority> PracticeAuthority::open(std::string_view folder, std::string_view password)
{
    Outcome<Keys> keys = Keys::load(folder, password);
    if (!keys)
        return keys.code();
    // Loading can succeed with no keys at all. This check also guards front() below, which needs
    // at least one element.
    if (keys->empty())
        return Code::KeyUnreadable;
    Outcome<Certificate> root = Certificate::readFile(rootFile(folder));
    if (!root)
        return root.code();
    // The algorithm is not stored separately: it is taken from the first key, so parties enrolled
    // after reopening get the same kind of key as before.
    const std::string algorithm = keys->infos().front().algorithm;
    return PracticeAuthority(std::string(folder), std::move(*keys), std::move(*root), algorithm);
}

Outcome<Certificate> PracticeAuthority::issue(std::string_view request, const Issue& issue)
{
    Outcome<Certificate> issued = issueCertificate(request, keys_, certificate_, issue);
    if (!issued)
        return issued;
    // The serial number names the copy: one that reads 0A1F is kept as "issued/0A1F.pem".
    const std::string name = "issued/" + issued->record().serialNumber.bytes() + ".pem";
    if (!platform::createFolders(joined(folder_, "issued")) ||
        !platform::writeFile(joined(folder_, name), issued->pem()))
        return Code::WriteFailed;
    // The certificate is returned once the copy is written; a failed copy gives WriteFailed
    // instead.
    return issued;
}

Code PracticeAuthority::revoke(const Certificate& certificate)
{
    // The new list is built whole from the given certificate and those stored earlier. Skipping an
    // equal one below keeps a second revocation of the same certificate from listing it twice.
    std::vector<Certificate> revoked{certificate};
    const std::string store = joined(folder_, "revoked");
    for (StoredCertificate& earlier : certificatesIn(store)) {
        if (!(earlier.certificate == certificate))
            revoked.push_back(std::move(earlier.certificate));
    }
    // Qualified because the member function of the same name would hide it.
    const Outcome<std::string> list = platform::certs::revocationList(keys_, certificate_, revoked);
    if (!list)
        return list.code();
    // The list is made first, so a failure there changes nothing on disk. The certificate is
    // stored before the list is written: if that write fails, the next revoke() still picks it up
    // from "revoked".
    if (!storeCertificate(store, certificate))
        return Code::WriteFailed;
    if (!platform::createFolders(revocationFolder(folder_)) || !platform::writeFile(revocationFile(folder_), *list))
        return Code::WriteFailed;
    return Code::Ok;
}

std::string PracticeAuthority::revocationList() const
{
    // A list that cannot be read also comes back empty, just as when nothing was revoked.
    return platform::readFile(revocationFile(folder_)).value_or(std::string());
}

Outcome<std::string> PracticeAuthority::enrol(std::string_view carrier, std::string_view commonNameUtf8,
                                              std::string_view password, const Issue& issue)
{
    if (const Code code = createCarrier(carrier, false); code != Code::Ok)
        return code;
    // The party's key uses the authority's algorithm but the party's own password.
    if (const Outcome<KeyInfo> key = generateKey(carrier, {algorithm_, std::string(password)}); !key)
        return key.code();
    const Outcome<Keys> keys = Keys::load(carrier, password);
    if (!keys)
        return keys.code();
    Subject subject;
    subject.country = platform::winFromUtf8("RU");
    subject.commonName = platform::winFromUtf8(commonNameUtf8);
    // The request is made with the party's keys, and the authority then issues from it as from any
    // other request.
    const Outcome<std::string> request = makeRequest(*keys, subject);
    if (!request)
        return request.code();
    // Written with this-> because the parameter named issue hides the method.
    const Outcome<Certificate> certificate = this->issue(*request, issue);
    if (!certificate)
        return certificate.code();
    const std::string certificateFile = joined(carrier, "cert.pem");
    const std::string list = revocationList();
    // The && chain stops at the first write that fails. With no revocations yet, the list part
    // counts as done and no list file is made, so the carrier learns of later revocations when
    // someone brings it the new list.
    const bool written =
        platform::writeFile(certificateFile, certificate->pem()) && platform::createFolders(authorityFolder(carrier)) &&
        platform::writeFile(rootFile(carrier), certificate_.pem()) &&
        (list.empty() ||
         (platform::createFolders(revocationFolder(carrier)) && platform::writeFile(revocationFile(carrier), list)));
    if (!written)
        return Code::WriteFailed;
    return certificateFile;
}

Outcome<std::string> sealAnswer(std::string_view content, const Keys& bankKeys, const Certificate& bank,
                                const Certificate& customer, const Trust& trust)
{
    // Signing comes first, so the signature lies inside the encryption and a recipient decrypts
    // before verifying.
    const Outcome<std::string> signed_ = sign(content, bankKeys, bank);
    if (!signed_)
        return signed_;
    Recipients recipients;
    for (const Certificate* recipient : {&customer, &bank}) {
        // One refused recipient stops the whole answer; nothing is encrypted for the other alone.
        if (const Code code = recipients.add(*recipient, trust); code != Code::Ok)
            return code;
    }
    return recipients.encrypt(*signed_);
}

}  // namespace starter
