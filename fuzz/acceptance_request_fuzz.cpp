#include "modules/acceptdesk/accept_request.h"
#include "modules/acceptdesk/request_file.h"
#include "platform/os/file_system.h"
#include "tests/support/user/user_folder.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kBillType = 30;
constexpr std::string_view kBill = "BILL";

/// The quick view's road: the request is read from a file, and its document is written out beside it.
void quickView(const std::string& input)
{
    static test::UserFolder installation;
    static const std::string requestPath = [] {
        installation.addType(
            {{"TYPE", std::to_string(kBillType)}, {"TNAME", std::string(kBill)}, {"DLL", "acceptdesk.dll"}});
        return installation.folder.path(test::UserFolder::kUser + "request.txt");
    }();

    if (!platform::writeFile(requestPath, input, platform::Durability::Scratch))
        std::abort();
    std::string unwrappedPath;
    {
        const acceptdesk::TAcceptRequest request(requestPath, kBillType);
        if (request.wasReported() == acceptdesk::isRequest(input) ||
            (request.error() == acceptdesk::TAcceptRequest::Error::NoDocument) != !acceptdesk::unwrap(input, kBill))
            std::abort();
        unwrappedPath = request.path();
        if (request && !platform::exists(unwrappedPath))
            std::abort();
    }
    if (!unwrappedPath.empty() && platform::exists(unwrappedPath))
        std::abort();
    installation.boxes.clear();
}

/// Cancelling a refusal gives back the request, and the refusal leaves its document alone. A first line that holds
/// the document's own start is the exception, as the document is read from there, the reason with it: "[BILL" in the
/// named forms, or "begin" behind a zero byte, which ends a line for the decoder.
void refuseAndCancel(const std::string& input)
{
    const auto request = acceptdesk::withoutRefusal(input, kBill);
    if (!request)
        return;
    const auto refusal = acceptdesk::withRefusal(*request, "no\r\nmoney|[BILL");
    if (!refusal || acceptdesk::withoutRefusal(*refusal, kBill) != request)
        std::abort();

    const std::string_view header = std::string_view(*request).substr(0, request->find('\n'));
    if (header.find('[' + std::string(kBill)) != std::string_view::npos || header.find('\0') != std::string_view::npos)
        return;
    const auto before = acceptdesk::unwrap(*request, kBill);
    const auto after = acceptdesk::unwrap(*refusal, kBill);
    if (before.has_value() != after.has_value() || (before && before->document != after->document))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    quickView(input);
    refuseAndCancel(input);
    return 0;
}
