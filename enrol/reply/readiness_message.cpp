/*
 * Formats a moment in local time as a small XML request and queues it for the bank, with a box
 * that reports the outcome either way.
 */
#include "enrol/reply/readiness_message.h"

#include "account/queued_document.h"
#include "enrol/reply/answer.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace enrolreply {

std::string readinessText(std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 arrives as 2 and 124 and is written
    // 05.03.2024.
    return formatText("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                      "<request>\r\n"
                      "<date>%02d.%02d.%04d</date>\r\n"
                      "<time>%02d:%02d:%02d</time>\r\n"
                      "</request>\r\n",
                      local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

bool sendReadinessMessage()
{
    const auto queued = account::queueDocument({}, readinessText(std::time(nullptr)),
                                               static_cast<int>(AnswerType::CipherSwitchConfirmation),
                                               "Подтверждение перехода на новую систему шифрования"_dos);
    if (!queued) {
        wxf::errMsg(queued.failure());
        return false;
    }
    wxf::wxfWinShowMessage("Сообщение создано успешно"_win);
    return true;
}

}  // namespace enrolreply
