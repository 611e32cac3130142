/*
 * Re-encrypts one secret key under a new pass phrase. The user ID is looked up in the public ring,
 * and the ID of the key found there picks the packet in the secret ring. That packet is unlocked
 * with the old pass phrase, packed again with the new one and spliced between the unchanged parts
 * of the ring. All checks come before the secret ring is replaced.
 */
#include "crypto/rsa/engine/pass_phrase_change.h"

#include "crypto/rsa/engine/key_lookup.h"
#include "crypto/rsa/engine/work_files.h"
#include "platform/os/file_system.h"

namespace rsa {
namespace {

constexpr std::string_view kBackupExtension = ".bak";

ChangeResult failure(std::string_view status = {})
{
    return {-1, std::string(status)};
}

std::string backupPathOf(const std::string& ring)
{
    const std::string backup = std::string(dropExtension(ring)).append(kBackupExtension);
    // A ring that ends in ".bak" itself would be its own backup, so "ring.bak" is saved as
    // "ring.bak.bak".
    return platform::isSameFile(backup, ring) ? std::string(ring).append(kBackupExtension) : backup;
}

// The ring is never out of its place: the backup is a copy, and the new ring is renamed over the old.
bool saveWithBackup(const Keyring& ring, const RingKey& entry, std::string_view keyPacket)
{
    auto file = platform::AtomicFile::create(ring.path(), platform::Privacy::OwnerOnly);
    if (!file)
        return false;
    file->write(ring.bytes().substr(0, entry.offset));
    file->write(keyPacket);
    file->write(ring.bytes().substr(entry.offset + entry.size));
    // The backup comes first: when it can't be written, the commit is skipped and the ring stays
    // as it was.
    return platform::writeFile(backupPathOf(ring.path()), ring.bytes(), platform::Privacy::OwnerOnly) && file->commit();
}

ChangeResult changeKey(const PassPhraseChange& change, std::string_view keyId, Protocol& protocol)
{
    const Keyring ring(change.secretRing);
    if (ring.end() == Keyring::End::Missing)
        return failure("Не найден файл секретных ключей"_dos);

    const auto found = findKey(ring, {.keyId = keyId}, protocol);
    // A key that isn't found counts as damaged, so both end in the same message; only a wrong pass
    // phrase has its own.
    const auto unlocked = found ? getSecretKey(ring, *found, {change.oldPass}, protocol) : UnlockError::Damaged;
    if (const auto* error = std::get_if<UnlockError>(&unlocked))
        return failure(*error == UnlockError::BadPassPhrase ? "Неверный пароль"_dos : "Не найден секретный ключ"_dos);

    if (!saveWithBackup(ring, found->entry, secretKeyPacket(std::get<SecretKey>(unlocked), change.newPass)))
        return failure("Ошибка изменения пароля"_dos);
    return {};
}

}  // namespace

ChangeResult changeSecretKeyPass(const PassPhraseChange& change, Protocol& protocol)
{
    if (change.publicRing.empty() || change.userId.empty())
        return failure();

    const Keyring ring(change.publicRing);
    if (ring.end() == Keyring::End::Missing)
        return failure("Не найден файл открытых ключей"_dos);
    const auto found = findKey(ring, {.userId = change.userId, .print = true}, protocol);
    if (!found)
        return failure("Ключ не найден"_dos);
    // Nothing is written to the public ring, but the change goes on only if the ring can be opened
    // for writing.
    if (!platform::File::open(change.publicRing, {.access = platform::Access::ReadWrite}))
        return failure("Ошибка чтения каталога открытых ключей"_dos);
    if (found->entry.revoked)
        return failure();
    return changeKey(change, found->entry.key.id(), protocol);
}

}  // namespace rsa
