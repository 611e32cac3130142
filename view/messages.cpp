#include "view/messages.h"

#include "account/queued_document.h"
#include "platform/os/export_guard.h"
#include "platform/os/format_text.h"

#include <array>

namespace wxf {
namespace {

constexpr std::size_t kLongestWindowsMessage = 1023;
constexpr int kRecordLocked = 84;

constexpr std::array<std::string_view, 13> kErrorTexts{
    "Ошибка сохранения запроса"_dos,
    "Ошибка постановки запроса в очередь"_dos,
    "Ошибка открытия баз очереди"_dos,
    "Ошибка чтения запроса"_dos,
    "Ошибка просмотра"_dos,
    "Ошибка в тексте запроса"_dos,
    "Ошибка чтения установок"_dos,
    "Ошибка записи на диск"_dos,
    "Не хватает памяти"_dos,
    "Файл занят другим пользователем"_dos,
    "Запись занята другим пользователем"_dos,
    "",
    "Ошибка чтения данных"_dos,
};

WxfMessageFunctions& host()
{
    static WxfMessageFunctions functions;
    return functions;
}

void show(const std::function<void(std::string_view)>& box, std::string_view text)
{
    if (box)
        box(text);
}

int& unaskedScopes()
{
    static int scopes = 0;
    return scopes;
}

std::string shortened(const WinText& text)
{
    return WIN2DOS(text).substr(0, kLongestWindowsMessage);
}

}  // namespace

void wxfSetMSGFunctions(WxfMessageFunctions functions)
{
    host() = std::move(functions);
    platform::setExportFailureTeller([](std::string_view text) { wxfErrorMessage(text); });
}

void wxfErrorMessage(std::string_view text)
{
    show(host().errorBox, text);
}

void wxfShowMessage(std::string_view text)
{
    show(host().messageBox, text);
}

void wxfWinErrorMessage(const WinText& text)
{
    wxfErrorMessage(shortened(text));
}

void wxfWinShowMessage(const WinText& text)
{
    wxfShowMessage(shortened(text));
}

int wxfAnswerMessage(std::string_view text)
{
    return unaskedScopes() == 0 && host().answerBox ? host().answerBox(text) : 0;
}

UnaskedQuestions::UnaskedQuestions()
{
    ++unaskedScopes();
}

UnaskedQuestions::~UnaskedQuestions()
{
    --unaskedScopes();
}

void wxfViewFile(std::string_view fileName)
{
    show(host().viewFile, fileName);
}

void wxfOpenMessage(std::string_view text)
{
    show(host().openWait, text);
}

void wxfCloseMessage()
{
    if (host().closeWait)
        host().closeWait();
}

void errMsg(ErrorText text)
{
    const auto index = static_cast<std::size_t>(text);
    if (index < kErrorTexts.size() && !kErrorTexts[index].empty())
        wxfErrorMessage(kErrorTexts[index]);
}

void errMsg(account::QueueFailure failure)
{
    switch (failure) {
    case account::QueueFailure::NotWritten:
        errMsg(ErrorText::SaveRequest);
        return;
    case account::QueueFailure::NotQueued:
        break;
    case account::QueueFailure::Gone:
        wxfErrorMessage("Документ не найден"_dos);
        return;
    }
    errMsg(ErrorText::QueueRequest);
}

void baseMsg(int status)
{
    if (status == kRecordLocked)
        errMsg(ErrorText::RecordBusy);
    else
        wxfErrorMessage(formatText("Ошибка базы данных [%d]"_dos, status));
}

}  // namespace wxf
