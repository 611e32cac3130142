#include "modules/queuedesk/filters/queue_filter.h"

#include "account/document_types.h"
#include "kernel/data/taskfile/simple_record.h"
#include "kernel/data/values/characters.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace queuedesk {
namespace {

constexpr std::size_t kLongestText = 79;
constexpr std::string_view kStatusMark = "->";

}  // namespace

QueueFilter::QueueFilter(std::string text) : text_(std::move(text))
{
    if (const std::size_t mark = text_.find(kStatusMark); mark != text_.npos)
        status_ = account::QueueStatus{core::leadingNumber(text_.substr(mark + kStatusMark.size()))};
}

std::optional<QueueFilter> QueueFilter::of(std::span<const int> types, std::optional<int> status)
{
    std::string text = ",";
    for (const int type : types)
        text += formatText("%d,", type);
    if (status)
        text += formatText("%s%d", kStatusMark, *status);
    return text.size() <= kLongestText ? std::optional(QueueFilter(text)) : std::nullopt;
}

bool QueueFilter::accepts(const account::QueueRow& row) const
{
    return (!status_ || row.status() == status_) && text_.find(formatText(",%d,", row.type())) != text_.npos;
}

std::vector<DocumentKind> filterableTypes(contracts::Origin side)
{
    const bool incoming = side == contracts::Origin::Incoming;
    std::vector<DocumentKind> kinds;
    const auto listed = [&kinds](int type) { return std::ranges::find(kinds, type, &DocumentKind::type); };

    for (int index = 0; const core::SimpleRecord* record = account::getInfoByNum(index); ++index) {
        const int type = record->asInt("TYPE");
        const std::string name = record->asString("NAME");
        if (type != 0 && !name.empty() && (type % 2 != 0) == incoming) {
            // An answer that has a record of its own goes by that name rather than its request's.
            if (const auto answer = listed(type); answer != kinds.end())
                answer->name = name;
            else
                kinds.push_back({type, name});
        }
        if (const int answer = record->asInt("BACK"); incoming && answer != 0 && listed(answer) == kinds.end())
            kinds.push_back({answer, name});
    }
    return kinds;
}

}  // namespace queuedesk
