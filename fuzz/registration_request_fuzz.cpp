#include "enrol/wizard/data_module.h"
#include "enrol/wizard/request_reader.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace enrolwizard;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Tdm tables;
    readRegistrationRequest(input, tables, [](std::string_view entry) {
        // An entry of the letter is named, never reached through a folder.
        if (entry.find_first_of("\\/") != std::string_view::npos)
            std::abort();
        return WinText::fromBytes(entry);
    });

    // Whatever the message held, every row is finished, and every role belongs to a request that was read.
    if (tables.mdOrg.editing() || tables.mdAcc.editing() || tables.mdSign.editing() || tables.mdSert.editing() ||
        tables.mdSO.editing())
        std::abort();
    for (const SignatureRole& role : tables.mdSO.allRows())
        if (std::ranges::none_of(tables.mdSert.allRows(),
                                 [&role](const CertificateRequest& request) { return request.signId == role.signId; }))
            std::abort();
    return 0;
}
