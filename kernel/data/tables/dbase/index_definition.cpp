#include "kernel/data/tables/dbase/index_definition.h"

#include "kernel/data/io/file_device.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"

namespace core {
namespace {

constexpr std::size_t kMaxTitle = 63;
constexpr std::size_t kMaxFileName = 15;
constexpr int kLargestCount = 255;

int readCount(IO_DEVICE& file)
{
    return static_cast<unsigned char>(file.getChar().value_or(0));
}

std::unique_ptr<IndexDefItem> readIndexDef(IO_DEVICE& file)
{
    auto item = std::make_unique<IndexDefItem>();
    item->title = getStr(file).substr(0, kMaxTitle);
    item->fileName = getStr(file).substr(0, kMaxFileName);
    item->carried = GetShort(file).value_or(0);
    for (int left = readCount(file); left > 0; --left)
        item->fieldNames.push_back(getStr(file));
    return item;
}

std::string bytesOf(const IndexDefItem& item)
{
    std::string bytes = item.title.substr(0, kMaxTitle) + '\0' + item.fileName.substr(0, kMaxFileName) + '\0' +
                        platform::littleEndian(item.carried, 2) + platform::littleEndian(item.fieldNames.size(), 1);
    for (const std::string& name : item.fieldNames)
        bytes += name + '\0';
    return bytes;
}

}  // namespace

std::string getStr(IO_DEVICE& file)
{
    std::string text;
    while (const char character = file.getChar().value_or('\0'))
        text += character;
    return text;
}

bool IndexDef::open(std::string_view path)
{
    close();
    FILE_DEVICE file;
    if (!file.open(path, FileMode::Read))
        return false;
    for (int left = readCount(file); left > 0; --left) {
        auto item = readIndexDef(file);
        if (file.eof())
            break;
        insert(std::move(item));
    }
    return true;
}

bool IndexDef::save(std::string_view path) const
{
    std::string bytes = platform::littleEndian(getCount(), 1);
    for (const auto& item : *this) {
        if (item->fieldNames.size() > kLargestCount)
            return false;
        bytes += bytesOf(*item);
    }
    return getCount() <= kLargestCount && platform::writeFile(path, bytes);
}

}  // namespace core
