#include "account/guid.h"

#include <QUuid>

namespace docdesk {

/// It cannot fail: the process ends rather than go on without the system's random bytes.
EXPORTED int _getGUID(std::string& guid)
{
    guid = QUuid::createUuid().toString().toUpper().toStdString();
    return 0;
}
CHECK_EXPORT(account::kGetGUID, _getGUID);

}  // namespace docdesk
