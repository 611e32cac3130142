#include "crypto/ukt/key_files.h"

#include "crypto/ukt/storage.h"
#include "crypto/ukt/ukt.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ukt {
namespace {

namespace gost = platform::gost;

constexpr std::string_view kPublicTag = "P1_UKT";
constexpr std::string_view kSecretTag = "S1_UKT";
constexpr std::string_view kContainerTag = "CS_UKT";
constexpr std::size_t kTagSize = 8;
constexpr std::size_t kSaltSize = 32;

// PublicKeyRecord
constexpr std::size_t kPublicKeyAt = 8;
constexpr std::size_t kPublicIdAt = 108;
constexpr std::size_t kPublicNameAt = 140;
constexpr std::size_t kPublicCreatedAt = 204;
constexpr std::size_t kPublicValidAt = 214;
constexpr std::size_t kPublicFlagAt = 224;

// SecretKeyRecord
constexpr std::size_t kSecretKeyAt = 8;
constexpr std::size_t kSecretIdAt = 40;
constexpr std::size_t kSecretNameAt = 72;
constexpr std::size_t kSecretCreatedAt = 136;
constexpr std::size_t kSecretValidAt = 146;
constexpr std::size_t kSecretFlagAt = 156;
constexpr std::size_t kSecretTailAt = 157;

// SecretKeyContainer
constexpr std::size_t kContainerNameAt = 8;
constexpr std::size_t kContainerSaltAt = 72;

std::string tagField(std::string_view tag)
{
    std::string field(kTagSize, '\0');
    field.replace(0, tag.size(), tag);
    return field;
}

bool hasTag(std::string_view bytes, std::string_view tag)
{
    return bytes.substr(0, tag.size()) == tag;
}

/// A stranger's field may lack its terminator: the name is cut where a terminator would have to be.
std::string nameIn(std::string_view field)
{
    return std::string(field.substr(0, std::min(field.find('\0'), kLongestName)));
}

template <std::size_t N>
void copyOut(std::string_view bytes, std::size_t at, std::array<std::uint8_t, N>& out)
{
    std::memcpy(out.data(), bytes.data() + at, N);
}

template <std::size_t N>
void copyIn(std::string& bytes, std::size_t at, const std::array<std::uint8_t, N>& in)
{
    bytes.replace(at, N, reinterpret_cast<const char*>(in.data()), N);
}

std::string randomBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    gost::fillRandom(bytes);
    return std::string(bytes.begin(), bytes.end());
}

/// A name field: the name with its terminator, over random bytes that hide the length of nothing.
std::string newNameField(const std::string& name)
{
    std::string field = randomBytes(kNameFieldSize);
    field.replace(0, name.size() + 1, name.c_str(), name.size() + 1);
    return field;
}

struct SecretKeyRecord {
    gost::SecretKey secret{};
    KeyId keyId{};
    std::string nameField;
    std::string created;
    std::string valid;
    char flag = '1';
    std::string tail;

    [[nodiscard]] std::string bytes() const
    {
        std::string record = tagField(kSecretTag);
        record.resize(kSecretRecordSize, '\0');
        copyIn(record, kSecretKeyAt, secret);
        copyIn(record, kSecretIdAt, keyId);
        record.replace(kSecretNameAt, kNameFieldSize, nameField);
        record.replace(kSecretCreatedAt, kDateSize, created);
        record.replace(kSecretValidAt, kDateSize, valid);
        record[kSecretFlagAt] = flag;
        record.replace(kSecretTailAt, 3, tail);
        return record;
    }

    [[nodiscard]] static SecretKeyRecord parse(std::string_view record)
    {
        SecretKeyRecord parsed;
        copyOut(record, kSecretKeyAt, parsed.secret);
        copyOut(record, kSecretIdAt, parsed.keyId);
        parsed.nameField = record.substr(kSecretNameAt, kNameFieldSize);
        parsed.created = record.substr(kSecretCreatedAt, kDateSize);
        parsed.valid = record.substr(kSecretValidAt, kDateSize);
        parsed.flag = record[kSecretFlagAt];
        parsed.tail = record.substr(kSecretTailAt, 3);
        return parsed;
    }
};

/// One user's container within seckeys.ukt.
struct Container {
    std::size_t begin = 0;  ///< Of its header.
    std::size_t area = 0;   ///< Where its records begin.
    std::size_t end = 0;
    std::string name;
    std::string salt;
};

/// Finds the named container: 0, 113 when there is none, 114 for a boundary without a container.
int findContainer(std::string_view file, const std::string& name, Container& found)
{
    std::size_t at = 0;
    while (at < file.size()) {
        if (file.size() - at < kContainerHeaderSize || !hasTag(file.substr(at), kContainerTag))
            return ZBR_BAD_CONTAINER;
        Container container;
        container.begin = at;
        container.area = at + kContainerHeaderSize;
        container.name = nameIn(file.substr(at + kContainerNameAt, kNameFieldSize));
        container.salt = file.substr(at + kContainerSaltAt, kSaltSize);
        // The records run in whole steps up to the next header or the end; a short rest belongs to them.
        std::size_t end = container.area;
        while (end < file.size() && !hasTag(file.substr(end), kContainerTag))
            end = std::min(end + kSecretRecordSize, file.size());
        container.end = end;
        if (container.name == name) {
            found = container;
            return 0;
        }
        at = end;
    }
    return ZBR_NO_KEY;
}

gost::CipherKey containerKey(const std::string& salt, const std::string& password)
{
    gost::CipherKey key;
    std::memcpy(key.data(), salt.data(), key.size());
    std::memcpy(key.data(), password.data(), std::min(password.size(), kPasswordLimit));
    return key;
}

/// Deciphers a container's records: 0, 102 for a broken area, 117 when the password does not open them.
int openContainer(std::string_view file, const Container& container, const std::string& password,
                  std::vector<SecretKeyRecord>& records)
{
    std::string area(file.substr(container.area, container.end - container.area));
    if (area.size() % kSecretRecordSize != 0)
        return ZBR_BAD_SECRET_RECORDS;
    if (!gost::decryptEcb(containerKey(container.salt, password), area))
        return ZBR_WRONG_PASSWORD;
    for (std::size_t at = 0; at < area.size(); at += kSecretRecordSize) {
        const std::string_view record = std::string_view(area).substr(at, kSecretRecordSize);
        // The tag as well as the name: a short name alone is matched by chance too often.
        if (!hasTag(record, kSecretTag) || nameIn(record.substr(kSecretNameAt, kNameFieldSize)) != container.name)
            return ZBR_WRONG_PASSWORD;
        records.push_back(SecretKeyRecord::parse(record));
    }
    return 0;
}

std::string sealedArea(const std::vector<SecretKeyRecord>& records, const Container& container,
                       const std::string& password)
{
    std::string area;
    for (const auto& record : records)
        area += record.bytes();
    if (!gost::encryptEcb(containerKey(container.salt, password), area))
        area.clear();
    return area;
}

std::string containerHeader(const std::string& nameField, const std::string& salt)
{
    std::string header = tagField(kContainerTag);
    header.resize(kContainerHeaderSize, '\0');
    header.replace(kContainerNameAt, kNameFieldSize, nameField);
    header.replace(kContainerSaltAt, kSaltSize, salt);
    return header;
}

int readCurrentSecret(const char* folder, const std::string& name, const std::string& password,
                      SecretKeyRecord& current)
{
    const FileRead file = readWhole(keyFilesOf(folder).secretKeys.c_str());
    if (file.code != 0)
        return file.code;
    Container container;
    if (const int code = findContainer(file.bytes, name, container))
        return code;
    std::vector<SecretKeyRecord> records;
    if (const int code = openContainer(file.bytes, container, password, records))
        return code;
    const auto found = std::find_if(records.begin(), records.end(), [](const auto& r) { return r.flag == '1'; });
    if (found == records.end())
        return ZBR_NO_CURRENT_KEY;
    current = *found;
    return 0;
}

/// A key file that cannot be read gives 107, unless the token said why.
int keyFileCode(int readCode)
{
    switch (readCode) {
    case ZBR_TOKEN_FAILED:
    case ZBR_NO_TOKEN:
    case ZBR_TOKEN_LOGIN_REFUSED:
    case ZBR_BAD_TOKEN_PATH:
        return readCode;
    default:
        return ZBR_KEY_FILE_UNREADABLE;
    }
}

bool validName(const std::string* name, int& code)
{
    code = !name ? ZBR_NO_NAME : name->empty() ? ZBR_NO_KEY : 0;
    return code == 0;
}

}  // namespace

KeyFilePaths keyFilesOf(std::string_view folder)
{
    const std::string base(folder);
    if (isTokenPath(folder))
        return {base + "\\0001", base + "\\0002"};
    return {base + "\\pubkeys.ukt", base + "\\seckeys.ukt"};
}

std::string PublicKeyRecord::name() const
{
    return nameIn(nameField);
}

std::string PublicKeyRecord::bytes() const
{
    std::string record = tagField(kPublicTag);
    record.resize(kPublicRecordSize, '\0');
    copyIn(record, kPublicKeyAt, publicKey);
    copyIn(record, kPublicIdAt, keyId);
    record.replace(kPublicNameAt, kNameFieldSize, nameField);
    record.replace(kPublicCreatedAt, kDateSize, created);
    record.replace(kPublicValidAt, kDateSize, valid);
    record[kPublicFlagAt] = flag;
    return record;
}

std::optional<PublicKeyRecord> PublicKeyRecord::parse(std::string_view record)
{
    if (record.size() < kPublicRecordSize || !hasTag(record, kPublicTag))
        return std::nullopt;
    PublicKeyRecord parsed;
    copyOut(record, kPublicKeyAt, parsed.publicKey);
    copyOut(record, kPublicIdAt, parsed.keyId);
    parsed.nameField = record.substr(kPublicNameAt, kNameFieldSize);
    parsed.created = record.substr(kPublicCreatedAt, kDateSize);
    parsed.valid = record.substr(kPublicValidAt, kDateSize);
    parsed.flag = record[kPublicFlagAt];
    return parsed;
}

int parsePublicKeys(std::string_view file, std::vector<PublicKeyRecord>& records)
{
    for (std::size_t at = 0; at < file.size(); at += kPublicRecordSize) {
        auto record = PublicKeyRecord::parse(file.substr(at, kPublicRecordSize));
        if (!record)
            return ZBR_BAD_PUBLIC_RECORD;
        records.push_back(std::move(*record));
    }
    return 0;
}

int readPublicKeys(const char* folder, std::vector<PublicKeyRecord>& records)
{
    if (!folder)
        return ZBR_KEY_FILE_UNREADABLE;
    const FileRead file = readWhole(keyFilesOf(folder).publicKeys.c_str());
    if (file.code != 0)
        return keyFileCode(file.code);
    return parsePublicKeys(file.bytes, records);
}

int readCurrentPublicKey(const char* folder, const std::string* name, PublicKeyRecord& record)
{
    std::vector<PublicKeyRecord> records;
    if (const int code = readPublicKeys(folder, records))
        return code;
    int code = 0;
    if (!validName(name, code))
        return code;
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const PublicKeyRecord& r) { return r.current() && r.name() == *name; });
    if (found == records.end())
        return ZBR_NO_KEY;
    record = *found;
    return 0;
}

int readUserKey(const char* publicFolder, const char* secretFolder, const std::string* name,
                const std::string& password, UserKey& key)
{
    int code = 0;
    if (!validName(name, code))
        return code;
    PublicKeyRecord publicRecord;
    if (secretFolder) {
        SecretKeyRecord secret;
        if ((code = readCurrentSecret(secretFolder, *name, password, secret)))
            return code;
        key.secret = secret.secret;
        key.keyId = secret.keyId;
        key.created = secret.created;
        key.valid = secret.valid;
        if ((code = readCurrentPublicKey(publicFolder, name, publicRecord)))
            return code;
    } else {
        if ((code = readCurrentPublicKey(publicFolder, name, publicRecord)))
            return code;
        key.keyId = publicRecord.keyId;
        key.created = publicRecord.created;
        key.valid = publicRecord.valid;
    }
    key.publicKey = publicRecord.publicKey;
    return 0;
}

KeyId keyIdOf(const gost::SecretKey& secret, const gost::Point& publicKey)
{
    gost::Hasher hasher;
    hasher.update(std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()));
    hasher.update(std::string_view(reinterpret_cast<const char*>(publicKey.data()), publicKey.size()));
    return hasher.finish();
}

int makeKey(const char* publicFolder, const char* secretFolder, const NewKey& request, UserKey& made)
{
    const KeyFilePaths paths{keyFilesOf(publicFolder).publicKeys, keyFilesOf(secretFolder).secretKeys};

    made.secret = gost::makeSecretKey();
    const auto publicKey = gost::publicKeyOf(made.secret);
    if (!publicKey)
        return ZBR_FAILED;
    made.publicKey = *publicKey;
    made.keyId = keyIdOf(made.secret, made.publicKey);
    made.created = request.created;
    made.valid = request.valid;
    const std::string nameField = newNameField(request.name);
    const bool current = request.flag == '1';

    // Both new contents first, so that a wrong password or a broken file changes nothing.
    const FileRead oldPublic = readWhole(paths.publicKeys.c_str());
    if (oldPublic.code != 0 && !oldPublic.absent)
        return oldPublic.code;
    std::vector<PublicKeyRecord> records;
    if (const int code = parsePublicKeys(oldPublic.bytes, records))
        return code;
    std::string newPublic;
    for (auto& record : records) {
        if (current && record.name() == request.name)
            record.flag = '0';
        newPublic += record.bytes();
    }
    newPublic += PublicKeyRecord{made.publicKey, made.keyId, nameField, made.created, made.valid, request.flag}.bytes();

    const SecretKeyRecord secretRecord{made.secret, made.keyId,   nameField,     made.created,
                                       made.valid,  request.flag, randomBytes(3)};
    const FileRead oldSecret = readWhole(paths.secretKeys.c_str());
    if (oldSecret.code != 0 && !oldSecret.absent)
        return oldSecret.code;
    std::string newSecret;
    Container container;
    const int found = oldSecret.absent ? ZBR_NO_KEY : findContainer(oldSecret.bytes, request.name, container);
    if (found == ZBR_NO_KEY) {
        container.salt = randomBytes(kSaltSize);
        std::string area = secretRecord.bytes();
        if (!gost::encryptEcb(containerKey(container.salt, request.password), area))
            return ZBR_FAILED;
        newSecret = oldSecret.bytes + containerHeader(nameField, container.salt) + area;
    } else if (found != 0) {
        return found;
    } else {
        std::vector<SecretKeyRecord> secrets;
        if (const int code = openContainer(oldSecret.bytes, container, request.password, secrets))
            return code;
        for (auto& old : secrets)
            if (current)
                old.flag = '0';
        secrets.push_back(secretRecord);
        const std::string area = sealedArea(secrets, container, request.password);
        if (area.empty())
            return ZBR_FAILED;
        newSecret = oldSecret.bytes;
        newSecret.replace(container.area, container.end - container.area, area);
    }

    if (const int code = rewriteKeyFile(paths.publicKeys, newPublic, Secrecy::Normal))
        return code;
    if (const int code = rewriteKeyFile(paths.secretKeys, newSecret, Secrecy::OwnerOnly)) {
        if (oldPublic.absent)
            removeKeyFile(paths.publicKeys);
        else
            (void)writeWhole(paths.publicKeys, oldPublic.bytes);
        return code;
    }
    return 0;
}

int changePassword(const char* secretFolder, const std::string& name, const std::string& oldPassword,
                   const std::string& newPassword)
{
    const std::string path = keyFilesOf(secretFolder).secretKeys;
    const FileRead file = readWhole(path.c_str());
    if (file.code != 0)
        return keyFileCode(file.code);
    Container container;
    if (const int code = findContainer(file.bytes, name, container))
        return code;
    std::vector<SecretKeyRecord> records;
    if (const int code = openContainer(file.bytes, container, oldPassword, records))
        return code;
    const std::string area = sealedArea(records, container, newPassword);
    if (area.size() != container.end - container.area)
        return ZBR_FAILED;
    std::string rewritten = file.bytes;
    rewritten.replace(container.area, area.size(), area);
    return rewriteKeyFile(path, rewritten, Secrecy::OwnerOnly);
}

int addPublicKeys(const char* publicFolder, const std::string& name, const char* recordFile)
{
    const std::string path = keyFilesOf(publicFolder).publicKeys;
    const FileRead file = readWhole(path.c_str());
    if (file.code != 0)
        return file.code;
    std::vector<PublicKeyRecord> records;
    if (const int code = parsePublicKeys(file.bytes, records))
        return code;
    if (std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.current() && r.name() == name; }))
        return 0;

    const FileRead added = readWhole(recordFile);
    if (added.code != 0)
        return added.code;
    // A stray file appended here would spoil every later lookup: take whole records or nothing.
    std::vector<PublicKeyRecord> newRecords;
    if (added.bytes.empty() || added.bytes.size() % kPublicRecordSize != 0 ||
        parsePublicKeys(added.bytes, newRecords) != 0)
        return ZBR_BAD_PUBLIC_RECORD;
    return rewriteKeyFile(path, file.bytes + added.bytes, Secrecy::Normal);
}

}  // namespace ukt
