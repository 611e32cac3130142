#include "platform/certs/keys.h"

#include "platform/certs/carrier.h"
#include "platform/certs/carrier_change.h"
#include "platform/certs/carrier_files.h"
#include "platform/certs/certificate.h"
#include "platform/certs/engine.h"
#include "platform/certs/openssl.h"
#include "platform/certs/stored_files.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/random.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace platform::certs {
namespace {

constexpr std::string_view kNameField = "Key-Name: ";
constexpr std::string_view kAlgorithmField = "Key-Algorithm: ";
constexpr std::string_view kCreatedField = "Key-Created: ";
constexpr int kRsaBits = 2048;

struct AlgorithmRow {
    std::string_view name;
    int nid;
    const char* parameterSet;  ///< Null for RSA.
};

constexpr AlgorithmRow kAlgorithms[] = {
    {"ECR3410", NID_id_GostR3410_2001, "A"},
    {"GOST2012-256", NID_id_GostR3410_2012_256, "A"},
    {"GOST2012-512", NID_id_GostR3410_2012_512, "A"},
    {"RSA", EVP_PKEY_RSA, nullptr},
};

const AlgorithmRow* algorithmNamed(std::string_view name)
{
    for (const AlgorithmRow& row : kAlgorithms) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

/// A key file's header line, or empty.
std::string headerField(std::string_view bytes, std::string_view field)
{
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        if (line.starts_with("-----"))
            break;
        if (line.starts_with(field))
            return std::string(line.substr(field.size()));
        start = end + 1;
    }
    return {};
}

struct Password {
    std::string utf8;
};

int supplyPassword(char* buffer, int size, int, void* context)
{
    const std::string& password = static_cast<Password*>(context)->utf8;
    if (password.size() > static_cast<std::size_t>(size))
        return -1;  // never cut a password: a shorter one would be another password
    std::copy(password.begin(), password.end(), buffer);
    return static_cast<int>(password.size());
}

struct KeyFile {
    KeyInfo info;
    std::string bytes;
};

/// BadFormat for a file that holds no key.
Outcome<KeyFile> readKeyFile(const std::string& path)
{
    Outcome<std::string> bytes = readStored(path);
    if (!bytes)
        return bytes.code();
    if (carrierFileKind(*bytes) != CarrierFile::Key)
        return Code::BadFormat;
    KeyFile file;
    file.info.name = dosFromUtf8(headerField(*bytes, kNameField));
    file.info.algorithm = headerField(*bytes, kAlgorithmField);
    file.info.created = std::strtoll(headerField(*bytes, kCreatedField).c_str(), nullptr, 10);
    file.info.file = path;
    file.info.protectedByPassword = bytes->find("-----BEGIN ENCRYPTED PRIVATE KEY-----") != std::string::npos;
    file.bytes = std::move(*bytes);
    return file;
}

Outcome<std::vector<KeyFile>> keyFilesOf(const std::string& folder)
{
    const Outcome<std::vector<std::string>> files = carrierFiles(folder);
    if (!files)
        return files.code();
    std::vector<KeyFile> keys;
    for (const std::string& path : *files) {
        Outcome<KeyFile> key = readKeyFile(path);
        if (key)
            keys.push_back(std::move(*key));
        else if (key.code() != Code::BadFormat)
            return key.code();
    }
    return keys;
}

/// The keys of a carrier, after a code of mappedPath().
Outcome<std::vector<KeyFile>> carrierKeyFiles(std::string_view carrierPath)
{
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!folder)
        return folder.code();
    return keyFilesOf(*folder);
}

/// The keys of each folder that a carrier path stands for (carrierFolders()), the first folder first.
Outcome<std::vector<std::vector<KeyFile>>> keyFilesOfEach(std::string_view carrierPath)
{
    const Outcome<std::vector<std::string>> folders = carrierFolders(carrierPath);
    if (!folders)
        return folders.code();
    std::vector<std::vector<KeyFile>> keys;
    for (const std::string& folder : *folders) {
        Outcome<std::vector<KeyFile>> files = keyFilesOf(folder);
        if (!files)
            return files.code();
        keys.push_back(std::move(*files));
    }
    return keys;
}

/// A key file named by the settings, with the engine started. ReadFailed when it cannot be read.
Outcome<KeyFile> namedKeyFile(std::string_view keyFile)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const Outcome<std::string> path = mappedPath(keyFile);
    if (!path)
        return path.code();
    if (!isTokenPath(*path))
        settleCarrier(path->substr(0, path->find_last_of(kSeparators) + 1));
    return readKeyFile(*path);
}

KeyPtr openKey(const std::string& bytes, std::string_view password)
{
    Password supplied{toUtf8(password)};
    BioPtr in = memoryIn(bytes);
    KeyPtr key(PEM_read_bio_PrivateKey(in.get(), nullptr, supplyPassword, &supplied));
    OPENSSL_cleanse(supplied.utf8.data(), supplied.utf8.size());
    ERR_clear_error();
    return key;
}

/// OpenSSL asks on the terminal for a password it was not given, and the file's secret half is encrypted.
int refusePassword(char*, int, int, void*)
{
    return 0;
}

KeyPtr publicHalf(const std::string& bytes)
{
    BioPtr in = memoryIn(bytes);
    KeyPtr key(PEM_read_bio_PUBKEY(in.get(), nullptr, refusePassword, nullptr));
    ERR_clear_error();
    return key;
}

/// The file's text: header, the secret key under the password, and the public key, which lets a key be matched to
/// its certificate before any password is asked.
Outcome<std::string> keyFileText(const KeyInfo& info, EVP_PKEY* key, std::string_view password)
{
    BioPtr out = memoryOut();
    const std::string header = std::string(kNameField) + toUtf8(info.name) + "\n" + std::string(kAlgorithmField) +
                               info.algorithm + "\n" + std::string(kCreatedField) + std::to_string(info.created) + "\n";
    BIO_write(out.get(), header.data(), static_cast<int>(header.size()));
    std::string utf8 = toUtf8(password);
    const bool written = utf8.empty()
                             ? PEM_write_bio_PKCS8PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                             : PEM_write_bio_PKCS8PrivateKey(out.get(), key, EVP_aes_256_cbc(), utf8.data(),
                                                             static_cast<int>(utf8.size()), nullptr, nullptr);
    OPENSSL_cleanse(utf8.data(), utf8.size());
    if (!written || !PEM_write_bio_PUBKEY(out.get(), key)) {
        ERR_clear_error();
        return Code::CryptoFailed;
    }
    return drain(out.get());
}

KeyPtr generate(const AlgorithmRow& algorithm)
{
    KeyContextPtr context(EVP_PKEY_CTX_new_id(algorithm.nid, nullptr));
    EVP_PKEY* key = nullptr;
    const bool made =
        context && EVP_PKEY_keygen_init(context.get()) > 0 &&
        (algorithm.parameterSet ? EVP_PKEY_CTX_ctrl_str(context.get(), "paramset", algorithm.parameterSet) > 0
                                : EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), kRsaBits) > 0) &&
        EVP_PKEY_keygen(context.get(), &key) > 0;
    ERR_clear_error();
    return KeyPtr(made ? key : nullptr);
}

std::string madeUpName(std::time_t created)
{
    struct tm parts {};
    gmtime_r(&created, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "K%Y%m%d%H%M%S", &parts);
    return std::string(stamp) + platform::hexText(randomBytes(2), platform::HexCase::Upper);
}

Outcome<std::string> underNewPassword(const KeyFile& file, std::string_view oldPassword, std::string_view newPassword)
{
    const KeyPtr key = openKey(file.bytes, oldPassword);
    if (!key)
        return Code::WrongOldPassword;
    return keyFileText(file.info, key.get(), newPassword);
}

bool newerThan(const KeyInfo& first, const KeyInfo& second)
{
    // Keys of one second are told apart by their file names, which are given out in order.
    return first.created != second.created ? first.created > second.created : first.file > second.file;
}

}  // namespace

std::string markerIdentity(std::string_view marker)
{
    if (!marker.starts_with(kMarkerText))
        return {};
    const std::string_view line = marker.substr(kMarkerText.size());
    if (!line.starts_with(kIdentityField) || !line.ends_with('\n'))
        return {};
    const std::string_view identity = line.substr(kIdentityField.size(), line.size() - kIdentityField.size() - 1);
    const bool hexadecimal = !identity.empty() && std::ranges::all_of(identity, [](char c) {
        return platform::hexValue(c, platform::HexCase::Lower).has_value();
    });
    return hexadecimal ? std::string(identity) : std::string();
}

std::optional<CarrierFile> carrierFileKind(std::string_view bytes)
{
    if (bytes == kMarkerText || !markerIdentity(bytes).empty())
        return CarrierFile::Marker;
    if (bytes.starts_with(kNameField) && bytes.find("-----BEGIN ") != std::string_view::npos)
        return CarrierFile::Key;
    return std::nullopt;
}

Outcome<std::vector<std::string>> carrierFiles(const std::string& folder)
{
    constexpr std::int64_t kLargestCarrierFile = 64 * 1024;
    // What a killed change or key generation left is settled before anything reads the carrier.
    if (!isTokenPath(folder))
        settleCarrier(folder);
    Outcome<std::vector<StoredEntry>> entries = storedEntries(folder);
    if (!entries)
        return entries.code();
    if (isTokenPath(folder) && std::ranges::any_of(*entries, [](const StoredEntry& entry) {
            return entry.isFolder && foldedName(entry.name) == foldedName(kTokenChangeFolder);
        })) {
        settleCarrier(folder);
        entries = storedEntries(folder);
        if (!entries)
            return entries.code();
    }
    // Only older carriers on a disk keep their key in a folder of its own.
    if (!isTokenPath(folder)) {
        if (const std::optional<FileInfo> older = fileInfo(joinedPath(folder, kOlderKeyFile));
            older && !older->isFolder)
            entries->push_back({std::string(kOlderKeyFile), false, older->size});
    }
    std::vector<std::string> files;
    for (const StoredEntry& entry : *entries) {
        if (entry.isFolder || entry.size > kLargestCarrierFile)
            continue;
        const std::string path = joinedPath(folder, entry.name);
        const Outcome<std::string> bytes = readStored(path);
        if (!bytes)
            return bytes.code();
        if (bytes->size() <= kLargestCarrierFile && carrierFileKind(*bytes))
            files.push_back(path);
    }
    return files;
}

Outcome<std::vector<KeyInfo>> listKeys(std::string_view carrierPath)
{
    Outcome<std::vector<KeyFile>> files = carrierKeyFiles(carrierPath);
    if (!files)
        return files.code();
    std::vector<KeyInfo> keys;
    for (KeyFile& file : *files)
        keys.push_back(std::move(file.info));
    return keys;
}

void mixEntropy(std::string_view bytes)
{
    RAND_add(bytes.data(), static_cast<int>(bytes.size()), 0);
}

Outcome<KeyInfo> generateKey(std::string_view carrierPath, const NewKey& request)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const AlgorithmRow* algorithm = algorithmNamed(request.algorithm);
    if (!algorithm)
        return Code::UnknownAlgorithm;
    if (const Code carrier = checkCarrier(carrierPath); carrier != Code::Ok)
        return carrier;
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!folder)
        return folder.code();
    if (request.name.find_first_of("\r\n") != std::string::npos)
        return Code::BadName;

    const Outcome<std::vector<KeyFile>> present = keyFilesOf(*folder);
    if (!present)
        return present.code();
    KeyInfo info;
    info.created = std::time(nullptr);
    info.name = request.name.empty() ? madeUpName(info.created) : request.name;
    info.algorithm = std::string(algorithm->name);
    info.protectedByPassword = !request.password.empty();
    for (const KeyFile& key : *present) {
        if (key.info.name == info.name)
            return Code::BadName;
    }
    if (!request.file.empty()) {
        info.file = joinedPath(*folder, request.file);
        const Outcome<bool> taken = storedExists(info.file);
        if (!taken)
            return taken.code();
        if (*taken && !request.replace)
            return Code::KeyExists;
    } else if (isTokenPath(*folder)) {
        const Outcome<std::string> free = freeNumberedName(*folder);
        if (!free)
            return free.code();
        info.file = joinedPath(*folder, *free);
    } else {
        for (int number = 1; info.file.empty(); ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "key%04d.pem", number);
            if (!exists(joinedPath(*folder, name)))
                info.file = joinedPath(*folder, name);
        }
    }

    const KeyPtr key = generate(*algorithm);
    if (!key)
        return Code::CryptoFailed;
    const Outcome<std::string> text = keyFileText(info, key.get(), request.password);
    if (!text)
        return text.code();
    // Refused even now, for a key that another process put there meanwhile.
    const Replace replace = request.replace ? Replace::Allowed : Replace::Refused;
    if (const Code written = writeStored(info.file, *text, replace); written != Code::Ok)
        return written;
    return info;
}

Code changePasswords(std::string_view carrierPath, std::string_view oldPassword, std::string_view newPassword)
{
    return changePasswords(carrierPath, std::vector<std::string>{std::string(oldPassword)}, newPassword);
}

Code changePasswords(std::string_view carrierPath, const std::vector<std::string>& oldPasswordForms,
                     std::string_view newPassword)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const Outcome<std::vector<std::string>> folders = carrierFolders(carrierPath);
    if (!folders)
        return folders.code();
    // Of the folders a path stands for, the change is for the one holding a key that an old password opens.
    std::string folder = folders->front();
    std::vector<KeyFile> files;
    for (const std::string& candidate : *folders) {
        Outcome<std::vector<KeyFile>> read = keyFilesOf(candidate);
        if (!read)
            return read.code();
        const bool opens = std::ranges::any_of(*read, [&](const KeyFile& file) {
            return std::ranges::any_of(oldPasswordForms,
                                       [&](const std::string& form) { return openKey(file.bytes, form) != nullptr; });
        });
        if (candidate == folders->front() || opens) {
            folder = candidate;
            files = std::move(*read);
        }
        if (opens)
            break;
    }
    if (files.empty())
        return Code::NoCarrier;

    std::vector<FileChange> changes;
    auto form = oldPasswordForms.begin();
    for (const KeyFile& file : files) {
        Outcome<std::string> text = Code::WrongOldPassword;
        for (; form != oldPasswordForms.end(); ++form) {
            text = underNewPassword(file, *form, newPassword);
            if (text.code() != Code::WrongOldPassword)
                break;
        }
        if (!text)
            return text.code();
        changes.push_back({file.info.file, std::move(*text)});
    }
    return changeCarrierFiles(folder, changes);
}

Code changeKeyFilePassword(std::string_view keyFile, std::string_view oldPassword, std::string_view newPassword)
{
    const Outcome<KeyFile> file = namedKeyFile(keyFile);
    if (!file)
        return file.code();
    const Outcome<std::string> text = underNewPassword(*file, oldPassword, newPassword);
    if (!text)
        return text.code();
    return writeStored(file->info.file, *text);
}

std::optional<std::string> passwordFromFile(std::string_view path)
{
    const Outcome<std::string> text = readStored(path);
    if (!text)
        return std::nullopt;
    std::string_view line(*text);
    line = line.substr(0, line.find('\n'));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return dosFromUtf8(line);
}

Keys::Keys(std::unique_ptr<Opened> opened) : opened_(std::move(opened)) {}
Keys::Keys(Keys&&) noexcept = default;
Keys& Keys::operator=(Keys&&) noexcept = default;
Keys::~Keys() = default;

Outcome<Keys> Keys::load(std::string_view carrierPath, std::string_view password, const RejectCallback& onReject)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const Outcome<std::vector<std::vector<KeyFile>>> folders = keyFilesOfEach(carrierPath);
    if (!folders)
        return folders.code();
    // Where a path stands for several folders, a folder of which the password opens no key holds another
    // signature's keys, and is passed over without a word; unless none opens, when the first folder is told of.
    auto opened = std::make_unique<Opened>();
    std::vector<KeyInfo> rejected;
    bool anyKey = false;
    for (const std::vector<KeyFile>& files : *folders) {
        anyKey = anyKey || !files.empty();
        std::vector<OpenedKey> keys;
        std::vector<KeyInfo> refused;
        for (const KeyFile& file : files) {
            if (KeyPtr key = openKey(file.bytes, password))
                keys.push_back({file.info, std::move(key)});
            else
                refused.push_back(file.info);
        }
        if (keys.empty() && folders->size() > 1)
            continue;
        for (OpenedKey& key : keys)
            opened->keys.push_back(std::move(key));
        rejected.insert(rejected.end(), refused.begin(), refused.end());
    }
    if (!anyKey)
        return Code::NoCarrier;
    if (opened->keys.empty() && rejected.empty())
        for (const KeyFile& file : folders->front())
            rejected.push_back(file.info);
    if (onReject)
        for (const KeyInfo& key : rejected)
            onReject(key);
    return Keys(std::move(opened));
}

Outcome<Keys> Keys::loadFile(std::string_view keyFile, std::string_view password)
{
    // The floppy's fixed key file may be in either of its folders, each signature's where it was made: the one that
    // the password opens is the signature's.
    const Outcome<std::vector<std::string>> paths = mappedPaths(keyFile);
    if (!paths)
        return paths.code();
    Code failed = Code::NoCarrier;
    for (const std::string& path : *paths) {
        const Outcome<KeyFile> file = namedKeyFile(path);
        if (!file) {
            if (&path == &paths->front())
                failed = file.code() == Code::ReadFailed ? Code::NoCarrier : file.code();
            continue;
        }
        KeyPtr key = openKey(file->bytes, password);
        if (!key) {
            if (&path == &paths->front())
                failed = Code::KeyUnreadable;
            continue;
        }
        auto opened = std::make_unique<Opened>();
        opened->keys.push_back({file->info, std::move(key)});
        return Keys(std::move(opened));
    }
    return failed;
}

bool Keys::empty() const
{
    return opened_->keys.empty();
}

std::vector<KeyInfo> Keys::infos() const
{
    std::vector<KeyInfo> infos;
    for (const OpenedKey& key : opened_->keys)
        infos.push_back(key.info);
    return infos;
}

const OpenedKey* openedKeyOf(const Keys& keys, const Certificate& certificate)
{
    EVP_PKEY* wanted = X509_get0_pubkey(raw(certificate));
    for (const OpenedKey& key : keys.opened().keys) {
        if (wanted && EVP_PKEY_eq(key.key.get(), wanted) == 1)
            return &key;
    }
    ERR_clear_error();
    return nullptr;
}

const OpenedKey* newestOpenedKey(const Keys& keys)
{
    const OpenedKey* newest = nullptr;
    for (const OpenedKey& key : keys.opened().keys) {
        if (!newest || newerThan(key.info, newest->info))
            newest = &key;
    }
    return newest;
}

std::optional<KeyInfo> Keys::keyOf(const Certificate& certificate) const
{
    const OpenedKey* key = openedKeyOf(*this, certificate);
    return key ? std::optional(key->info) : std::nullopt;
}

std::optional<KeyInfo> Keys::newest() const
{
    const OpenedKey* key = newestOpenedKey(*this);
    return key ? std::optional(key->info) : std::nullopt;
}

Code checkKeyCertificate(std::string_view carrierPath, std::string_view password, std::string_view certificateFile)
{
    const Outcome<Certificate> certificate = Certificate::readFile(certificateFile);
    if (!certificate)
        return certificate.code();
    const Outcome<std::vector<std::vector<KeyFile>>> folders = keyFilesOfEach(carrierPath);
    if (!folders)
        return folders.code();
    EVP_PKEY* wanted = X509_get0_pubkey(raw(*certificate));
    for (const std::vector<KeyFile>& files : *folders) {
        for (const KeyFile& file : files) {
            const KeyPtr publicKey = publicHalf(file.bytes);
            if (!publicKey || !wanted || EVP_PKEY_eq(publicKey.get(), wanted) != 1)
                continue;
            ERR_clear_error();
            return openKey(file.bytes, password) ? Code::Ok : Code::KeyUnreadable;
        }
    }
    ERR_clear_error();
    return Code::NoKey;
}

}  // namespace platform::certs

namespace platform::certs {

Outcome<std::vector<KeyInfo>> keysInTheWay(std::string_view sourcePath, std::string_view targetPath)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const Outcome<std::vector<KeyFile>> source = carrierKeyFiles(sourcePath);
    if (!source)
        return source.code();
    const Outcome<std::string> folder = writtenCarrierFolder(targetPath);
    if (!folder)
        return folder.code();
    const Outcome<std::vector<KeyFile>> target = keyFilesOf(*folder);
    if (!target)
        return target.code() == Code::NoCarrier ? Outcome<std::vector<KeyInfo>>(std::vector<KeyInfo>{}) : target.code();
    std::vector<KeyPtr> own;
    for (const KeyFile& file : *source)
        if (KeyPtr key = publicHalf(file.bytes))
            own.push_back(std::move(key));
    std::vector<KeyInfo> inTheWay;
    for (const KeyFile& file : *target) {
        const KeyPtr key = publicHalf(file.bytes);
        // A key file whose public half cannot be read is no copy of anything here: it stays.
        const bool copy = key && std::ranges::any_of(
                                     own, [&](const KeyPtr& mine) { return EVP_PKEY_eq(mine.get(), key.get()) == 1; });
        if (!copy)
            inTheWay.push_back(file.info);
    }
    ERR_clear_error();
    return inTheWay;
}

std::vector<std::string> keyOwners(std::string_view carrierPath)
{
    std::vector<std::string> owners;
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!folder || isTokenPath(*folder) || startEngine() != Code::Ok)
        return owners;
    const Outcome<std::vector<KeyFile>> files = keyFilesOf(*folder);
    if (!files)
        return owners;
    std::vector<KeyPtr> keys;
    for (const KeyFile& file : *files)
        if (KeyPtr key = publicHalf(file.bytes))
            keys.push_back(std::move(key));
    for (const std::string& certificates : {*folder, joinedPath(*folder, "cert")}) {
        for (const std::string& path : certificateFiles(certificates)) {
            const Outcome<Certificate> certificate = Certificate::readFile(path);
            EVP_PKEY* held = certificate ? X509_get0_pubkey(raw(*certificate)) : nullptr;
            const bool ours =
                held && std::ranges::any_of(keys, [&](const KeyPtr& key) { return EVP_PKEY_eq(key.get(), held) == 1; });
            ERR_clear_error();
            if (!ours)
                continue;
            std::string name = WIN2DOS(certificate->record().subject.commonName);
            if (!name.empty() && std::ranges::find(owners, name) == owners.end())
                owners.push_back(std::move(name));
        }
    }
    return owners;
}

}  // namespace platform::certs
