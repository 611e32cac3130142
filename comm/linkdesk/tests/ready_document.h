#pragma once

#include "tests/support/user/user_folder.h"

namespace test {

/// Queues a document as signing leaves it, with a coded file of five bytes. The queue stands on its row.
inline std::string queueReady(const UserFolder& user, std::string_view comment, int type = UserFolder::kPaymentType)
{
    const std::string name = user.queueDocument(type, "[PAYMENT]\n", comment);
    user.folder.write(UserFolder::kSend + "_" + name, "coded");
    const account::QueueRow row = user.queue().row();
    row.setStatus(account::QueueStatus::Ready);
    row.setDest("_" + name);
    row.setDestLength(5);
    row.setGuid("{" + name + "}");
    user.queue().updateRecord();
    return name;
}

}  // namespace test
