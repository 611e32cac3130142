#include "account/guid.h"
#include "platform/os/export_guard.h"
#include "platform/os/random.h"

#include <QUuid>

namespace docdesk {
namespace {

constexpr std::size_t kGuidBytes = 16;

// Where RFC 4122 keeps the version (4, random) and the variant (binary 10) of an identifier.
constexpr int kVersionByte = 6;
constexpr int kVariantByte = 8;

void stamp(QByteArray& bytes, int index, int keptBits, int mark)
{
    bytes[index] = static_cast<char>((bytes[index] & keptBits) | mark);
}

}  // namespace

/// A random identifier of the kind the bank expects (version 4). It cannot fail: the process ends rather than go on
/// without the system's random bytes, since two requests with one identifier would pass for one.
EXPORTED int _getGUID(std::string& guid)
{
    return platform::guardExport(1, [&] {
        QByteArray bytes = QByteArray::fromStdString(platform::randomBytes(kGuidBytes));
        stamp(bytes, kVersionByte, 0x0F, 0x40);
        stamp(bytes, kVariantByte, 0x3F, 0x80);
        guid = QUuid::fromRfc4122(bytes).toString().toUpper().toStdString();
        return 0;
    });
}
CHECK_EXPORT(account::kGetGUID, _getGUID);

}  // namespace docdesk
