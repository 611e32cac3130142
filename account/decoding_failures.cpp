#include "account/decoding_failures.h"

#include <set>
#include <string>

namespace account {
namespace {

std::set<std::string, std::less<>>& failures()
{
    static std::set<std::string, std::less<>> sources;
    return sources;
}

}  // namespace

void noteFailedDecoding(std::string_view source)
{
    failures().emplace(source);
}

bool hasFailedDecoding(std::string_view source)
{
    return failures().contains(source);
}

}  // namespace account
