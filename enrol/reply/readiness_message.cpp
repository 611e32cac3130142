#include "enrol/reply/readiness_message.h"

#include "account/queue_bases.h"
#include "account/user.h"
#include "enrol/reply/answer.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace enrolreply {

std::string readinessText(std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    return formatText("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                      "<request>\r\n"
                      "<date>%02d.%02d.%04d</date>\r\n"
                      "<time>%02d:%02d:%02d</time>\r\n"
                      "</request>\r\n",
                      local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

bool sendReadinessMessage()
{
    const auto path = core::makeAName(account::getSendPath());
    if (!path) {
        core::unlockAName(false);
        return false;
    }
    if (!platform::writeNewFile(*path, readinessText(std::time(nullptr)))) {
        core::unlockAName(false);
        wxf::errMsg(wxf::ErrorText::SaveRequest);
        return false;
    }
    core::unlockAName(true);

    if (!account::appendTask(*path, static_cast<int>(AnswerType::CipherSwitchConfirmation),
                             "Подтверждение перехода на новую систему шифрования"_dos, account::QueueBase::Outgoing)) {
        wxf::errMsg(wxf::ErrorText::QueueRequest);
        return false;
    }
    wxf::wxfWinShowMessage("Сообщение создано успешно"_win);
    return true;
}

}  // namespace enrolreply
