#include "shell/rights/rights_base.h"

#include "kernel/data/io/share.h"

namespace shell {
namespace {

using enum RightsResult;

constexpr char kTableName[] = "RIGHTS.DAT";
constexpr char kFileName[] = "rights.dat";
constexpr char kName[] = "NAME";
constexpr char kData[] = "DATA";
constexpr int kDataSize = kDigestSize + kRightsBlockSize;

}  // namespace

std::string_view messageOf(RightsResult result)
{
    switch (result) {
    case NoMemory:
        return "Не хватает памяти"_dos;
    case NotOpen:
        return "Невозможно открыть каталог прав"_dos;
    case Damaged:
        return "Каталог прав разрушен"_dos;
    case WrongPassword:
        return "Неверный пароль"_dos;
    case NoSuchPerson:
        return "Пользователь не найден"_dos;
    case WriteFailed:
        return "Ошибка записи"_dos;
    default:
        return "Неизвестная ошибка"_dos;
    }
}

ZBR_Rights::ZBR_Rights(std::string folder, std::string scrambleKey)
    : folder_(std::move(folder)), scrambleKey_(std::move(scrambleKey))
{}

RightsResult ZBR_Rights::open()
{
    close();
    auto table = std::make_unique<core::DBFTable>(kTableName, core::OpenFlags::ReadWrite, kFileName, folder_,
                                                  core::getShareMode());
    if (!table->isOpened() || !table->hasField(kName) || !table->hasField(kData) ||
        table->field(kData).getSize() < kDataSize)
        return NotOpen;
    table_ = std::move(table);
    return Ok;
}

RightsResult ZBR_Rights::create()
{
    close();
    auto table = std::make_unique<core::DBFTable>(false);
    table->newField(table->makeDef(kName, core::FT_DBF_CHAR, kLongestName));
    table->newField(table->makeDef(kData, core::FT_DBF_CHAR, kDataSize));
    if (!table->createStruct(kTableName, core::OpenFlags::Usual, kFileName, folder_) || !table->wasCreated())
        return NotOpen;
    table_ = std::move(table);
    return add(kAdministrator, {}, account::Right::Administrator);
}

std::vector<std::string> ZBR_Rights::names()
{
    std::vector<std::string> all;
    for (bool found = table_ && table_->getFirst(); found; found = table_->getNext())
        all.push_back(name());
    return all;
}

bool ZBR_Rights::isFresh()
{
    return names().size() == 1 && login(kAdministrator, {}) == Ok;
}

RightsResult ZBR_Rights::login(std::string_view name, std::string_view password)
{
    if (const RightsResult found = find(name); found != Ok)
        return found;
    if (!data().starts_with(passwordDigest(password, name)))
        return WrongPassword;
    return getRight() ? Ok : Damaged;
}

std::string ZBR_Rights::name() const
{
    return table_->field(kName).asString();
}

std::optional<Grant> ZBR_Rights::getRight() const
{
    const std::string stored = data();
    return parseRightsBlock(scramble(stored.substr(kDigestSize), stored.substr(0, kDigestSize), scrambleKey_));
}

RightsResult ZBR_Rights::add(std::string_view name, std::string_view password, account::RightsMask rights)
{
    if (!table_)
        return NotOpen;

    // The digest is salted with the name, which must therefore be the one that the field gives back.
    table_->field(kName) = name;
    const std::string storedName = this->name();
    const std::string digest = passwordDigest(password, storedName);

    // Two workstations must not hand out one number.
    if (!table_->lockWrite())
        return WriteFailed;
    const RightsResult result = store(storedName, digest, rights);
    table_->unlockWrite();
    return result;
}

RightsResult ZBR_Rights::store(std::string_view name, std::string_view digest, account::RightsMask rights)
{
    const int freeNumber = highestNumber() + 1;
    const bool lastIsDamaged = table_->getLast() && !getRight();
    const bool known = find(name) == Ok;
    if (!known && lastIsDamaged)
        return Damaged;

    const std::optional<Grant> old = known ? getRight() : std::nullopt;
    const int number = old ? old->number : freeNumber;
    if (number > kHighestUserNumber)
        return WriteFailed;

    if (!known)
        table_->clear();
    table_->field(kName) = name;
    setData(digest, {rights, number});
    return (known ? table_->updateRecord() : table_->insertRecord()) ? Ok : WriteFailed;
}

RightsResult ZBR_Rights::setPassword(std::string_view name, std::string_view password)
{
    const std::string digest = passwordDigest(password, name);
    if (const RightsResult found = findIntact(name); found != Ok)
        return found;
    setData(digest, *getRight());
    return table_->updateRecord() ? Ok : WriteFailed;
}

RightsResult ZBR_Rights::setRights(std::string_view name, account::RightsMask rights)
{
    if (const RightsResult found = findIntact(name); found != Ok)
        return found;
    setData(data().substr(0, kDigestSize), {rights, getRight()->number});
    return table_->updateRecord() ? Ok : WriteFailed;
}

RightsResult ZBR_Rights::find(std::string_view name)
{
    if (!table_)
        return NotOpen;
    return table_->findFirstRec(kName, name) ? Ok : NoSuchPerson;
}

RightsResult ZBR_Rights::findIntact(std::string_view name)
{
    const RightsResult found = find(name);
    return found == Ok && !getRight() ? Damaged : found;
}

int ZBR_Rights::highestNumber()
{
    // Documents carry the numbers of people who have been deleted since, so those stay taken.
    int highest = 0;
    for (int index = 0; table_->peekRecord(index); ++index)
        highest = std::max(highest, getRight().value_or(Grant()).number);
    return highest;
}

std::string ZBR_Rights::data() const
{
    // Raw bytes: read as a text, the field would lose a blank at either end.
    std::string bytes(table_->field(kData).getData().value_or(""));
    bytes.resize(kDataSize);
    return bytes;
}

void ZBR_Rights::setData(std::string_view digest, Grant grant)
{
    table_->field(kData).setData(std::string(digest) + scramble(plainRightsBlock(grant), digest, scrambleKey_));
}

}  // namespace shell
