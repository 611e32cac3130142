/*
 * Settles which secret and public keyring the engine uses in one run. The constructor passes on
 * the configured paths, and handOver() replaces one when its ring comes from a device.
 * prepareSecretKeys() opens the board whenever either ring is not in a file, and
 * preparePublicKeys() then reads through the same memory_ without opening it, so their order is
 * fixed. A false result has already been shown to the user by refuse(), so callers only pass it
 * on.
 */
#include "crypto/rsa/keys/key_source.h"

#include "account/user.h"
#include "crypto/providers/shared/messages.h"
#include "crypto/rsa/engine/engine.h"
#include "crypto/rsa/engine/work_files.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <algorithm>
#include <cstring>

namespace sealomega {
namespace {

constexpr std::string_view kReadError = "Ошибка чтения данных"_dos;
constexpr std::string_view kNoData = "TM-устройство не содержит необходимых данных"_dos;

constexpr unsigned char kUserIdTag = 0xB4;

// Gives false so that a check and its message fit into one expression, as in "check ||
// refuse(text)".
bool refuse(std::string_view text)
{
    wxf::wxfErrorMessage(text);
    return false;
}

KeySource::Result askSignerIf(bool ready)
{
    return ready ? KeySource::Result::AskSigner : KeySource::Result::Refused;
}

/// The user ID that ends a keyring. Its length byte is either a control character or taken for part of the text.
std::string nameAtEnd(std::string_view ring)
{
    // The search runs backwards, so stop.base() is the byte just after the one that stopped it.
    // For B4 04 "Anna" it stops at 04 and the name is "Anna". With a name of 36 characters the
    // length byte is 24, a printable '$': the search stops at B4, and the '$' is erased below.
    // Bytes are compared as unsigned, or letters above 7F would pass for control characters.
    const auto stop =
        std::find_if(ring.rbegin(), ring.rend(), [](unsigned char byte) { return byte < ' ' || byte == kUserIdTag; });
    std::string name(stop.base(), ring.end());
    if (stop != ring.rend() && static_cast<unsigned char>(*stop) == kUserIdTag)
        name.erase(0, 1);
    return name;
}

contracts::KeyAnswer identityIn(std::string_view texts)
{
    // "ivan\0pass\0" gives the name "ivan"; 5 bytes are dropped and "pass" is left as the
    // password. The min() keeps the cut in range when no zero follows the name, and the password
    // is then empty.
    const std::string_view name = core::untilZero(texts);
    texts.remove_prefix(std::min(name.size() + 1, texts.size()));
    return {std::string(name), std::string(core::untilZero(texts))};
}

}  // namespace

KeySource::KeySource(const Settings& settings, rsa::Engine& engine) : settings_(settings), engine_(engine)
{
    engine.setSecret(settings.secretRing);
    engine.setPublic(settings.publicRing);
}

KeySource::~KeySource()
{
    // The wipe comes first, because removing a file does not clear its bytes from the disk. The
    // engine must be done with these rings by now.
    for (const std::string& path : ringFiles_) {
        rsa::wipeFile(path);
        platform::removeFile(path);
    }
}

KeySource::Result KeySource::prepareSecretKeys(contracts::KeyAnswer& signer, const KeyWait& waitForKey)
{
    // With both rings in files, no driver is loaded and no key is asked for.
    if (settings_.publicPlace == KeyPlace::File && settings_.secretPlace == KeyPlace::File)
        return Result::AskSigner;
    if (!openBoard() || !admitKey(waitForKey))
        return Result::Refused;
    if (settings_.secretPlace == KeyPlace::Key)
        return readKey(signer);
    // A secret ring in a file is not looked for here; preparePublicKeys() checks that it exists.
    return askSignerIf(settings_.secretPlace != KeyPlace::Board || readBoardRing(Tag::SecretRing));
}

bool KeySource::preparePublicKeys()
{
    if (settings_.publicPlace == KeyPlace::Board && !readBoardRing(Tag::PublicRing))
        return false;
    if (settings_.secretPlace == KeyPlace::File && !platform::isFile(settings_.secretRing))
        return refuse("Не найден файл секретных ключей!"_dos);
    if (settings_.publicPlace == KeyPlace::File && !platform::isFile(settings_.publicRing))
        return refuse("Не найден файл открытых ключей!"_dos);
    return true;
}

bool KeySource::openBoard()
{
    if (!memory_.load(settings_.driverFile))
        return refuse("Не загружен драйвер устройства"_dos);
    return memory_.open(settings_.port) || refuse("Ошибка инициализации TM-устройства"_dos);
}

// A board that lists keys admits no other, whatever the keyrings come from.
bool KeySource::admitKey(const KeyWait& waitForKey)
{
    // After find(), Ok means a hit and EndOfDirectory a complete search without one; any other
    // status is a failed read. If the search is skipped, the status is still the Ok of open().
    const auto registration = memory_.holdsRegistrations() ? memory_.find(Device::Board, Tag::Identity) : std::nullopt;
    if (memory_.status() != TouchMemory::Status::Ok && memory_.status() != TouchMemory::Status::EndOfDirectory)
        return refuse(kReadError);
    if (!registration && settings_.secretPlace != KeyPlace::Key)
        return true;

    // The wait returns nothing, so the number is read again to learn whether a key is there. That
    // read also fills keyNumber(), which isRegistered() compares and which unscrambles the key's
    // files.
    waitForKey([this] { return memory_.readKeyNumber(); });
    if (!memory_.readKeyNumber())
        return refuse(kReadError);
    return !registration || isRegistered(*registration) || refuse("Ваш TM-ключ не зарегистрирован в системе"_dos);
}

bool KeySource::isRegistered(DirectoryEntry firstRegistration)
{
    // Continues from the entry where find() stopped, as memory_ keeps the position. An entry that
    // cannot be read counts as empty text and matches no key.
    for (std::optional entry = firstRegistration; entry; entry = memory_.nextEntry(Device::Board)) {
        if (entry->tag == Tag::Identity &&
            memory_.readFile(Device::Board, *entry).value_or("").starts_with(memory_.keyNumber()))
            return true;
    }
    return false;
}

KeySource::Result KeySource::readKey(contracts::KeyAnswer& signer)
{
    // The first entry alone decides what the key is used for. If it cannot be read, the secret
    // ring comes from the board; an empty directory still yields its End entry and is refused
    // below.
    const auto entry = memory_.firstEntry(Device::Key);
    if (!entry)
        return askSignerIf(readBoardRing(Tag::SecretRing));
    if (entry->tag != Tag::SecretRing && entry->tag != Tag::Identity)
        return askSignerIf(refuse(kNoData));

    auto file = readFile(Device::Key, *entry);
    if (!file)
        return Result::Refused;
    if (entry->tag == Tag::Identity) {
        signer = identityIn(*file);
        return Result::SignerKnown;
    }
    // Must come before handOver(), which overwrites the ring with zeros.
    signer.ident = nameAtEnd(*file);
    return askSignerIf(handOver(Tag::SecretRing, *file));
}

bool KeySource::readBoardRing(Tag tag)
{
    const auto entry = memory_.find(Device::Board, tag);
    if (!entry)
        return refuse(kNoData);
    auto ring = readFile(Device::Board, *entry);
    return ring && handOver(tag, *ring);
}

std::optional<std::string> KeySource::readFile(Device device, const DirectoryEntry& entry)
{
    wxf::wxfOpenMessage(providers::kPleaseWait);
    auto file = memory_.readFile(device, entry);
    wxf::wxfCloseMessage();
    if (!file)
        refuse(kReadError);
    return file;
}

bool KeySource::handOver(Tag tag, std::string& ring)
{
    const auto path = core::makeCountedFile(account::remakePath("DATA\\"), [&](const std::string& target) {
        return platform::writeNewFile(target, ring, platform::Privacy::OwnerOnly);
    });
    // Clears the caller's copy whether or not the file was made. Unlike a plain memset(), this
    // call is not optimised away when the buffer is not read again.
    explicit_bzero(ring.data(), ring.size());
    if (!path)
        return refuse(providers::kCannotCreateFile);

    ringFiles_.push_back(*path);
    if (tag == Tag::PublicRing)
        engine_.setPublic(*path);
    else
        engine_.setSecret(*path);
    return true;
}

}  // namespace sealomega
