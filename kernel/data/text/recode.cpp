/*
 * Supplies alphabets whose characters correspond by position, and converts text by looking up each
 * byte in one and taking its partner from the other.
 */
#include "kernel/data/text/recode.h"

#include "platform/os/encoding.h"

namespace core {
namespace {

// А to Я, then а to я.
constexpr std::string_view kKoi8Letters = "\xE1\xE2\xF7\xE7\xE4\xE5\xF6\xFA\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0"
                                          "\xF2\xF3\xF4\xF5\xE6\xE8\xE3\xFE\xFB\xFD\xFF\xF9\xF8\xFC\xE0\xF1"
                                          "\xC1\xC2\xD7\xC7\xC4\xC5\xD6\xDA\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0"
                                          "\xD2\xD3\xD4\xD5\xC6\xC8\xC3\xDE\xDB\xDD\xDF\xD9\xD8\xDC\xC0\xD1";

}  // namespace

std::string_view getCodeStr(Alphabet alphabet)
{
    using platform::CodePage;
    if (alphabet == Alphabet::Koi8)
        return kKoi8Letters;
    return platform::pairedAlphabet(alphabet == Alphabet::Windows ? CodePage::Windows1251 : CodePage::Dos866);
}

std::string recodeStr(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result(text);
    for (char& c : result) {
        // A character that is not found gives npos, which is never below to.size(), so one test
        // covers both unknown and unpaired characters. With the 64 KOI8 letters, position 64 and
        // beyond stay unchanged.
        if (const std::size_t position = from.find(c); position < to.size())
            c = to[position];
    }
    return result;
}

}  // namespace core
