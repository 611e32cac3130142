/*
 * Imitates a token reader with plain folders, so that plugging and unplugging become renames. The
 * constructor formats a token, points the process's readers variable at the folder and installs a
 * PIN source that counts its questions; the destructor undoes the process-wide settings.
 */
#include "platform/certs/tests/support/token_reader.h"

#include "platform/certs/carrier.h"
#include "platform/token/token.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace test {
namespace {

constexpr char kReader[] = "readers/reader1";
// Lies outside "readers", so a token moved here is in no listed reader.
constexpr char kAside[] = "aside";
constexpr std::uint32_t kRootDirectory = 0xA000;

}  // namespace

TokenReader::TokenReader(std::string pin) : pin_(std::move(pin)), answer_(pin_)
{
    EXPECT_TRUE(platform::token::formatToken(folder_.path(kReader), pin_, {kRootDirectory}));
    ::setenv(platform::token::kReadersVariable, folder_.path("readers").c_str(), 1);
    // PINs are remembered for the whole process; one left from earlier use would be tried before
    // the question is asked.
    platform::certs::forgetTokenPins();
    platform::certs::setTokenPinSource([this] {
        ++questions_;
        return answer_;
    });
}

TokenReader::~TokenReader()
{
    // The source captures this object, so it must be gone before the object is.
    platform::certs::setTokenPinSource({});
    platform::certs::forgetTokenPins();
    ::unsetenv(platform::token::kReadersVariable);
}

void TokenReader::eject()
{
    unplug();
    // The empty folder stays as a reader without a token, whereas after unplug the reader itself
    // is gone.
    std::filesystem::create_directories(folder_.path(kReader));
}

void TokenReader::unplug()
{
    std::filesystem::rename(folder_.path(kReader), folder_.path(kAside));
}

void TokenReader::plugIn()
{
    // Also works after unplug, when there is no folder to remove. If the token is still in the
    // reader, remove throws on the non-empty folder and the token stays intact.
    std::filesystem::remove(folder_.path(kReader));  // an empty reader takes the token back
    std::filesystem::rename(folder_.path(kAside), folder_.path(kReader));
}

int TokenReader::refusals() const
{
    const char* const where = folder_.exists(kAside) ? kAside : kReader;
    // Described by hand rather than taken from the reader list, so that the count can be read
    // while the token is aside. A failed bind gives -1.
    const auto token = platform::token::Token::bind({where, folder_.path(where), true});
    EXPECT_TRUE(token) << "no token in " << where;
    return token ? token->refusals() : -1;
}

bool TokenReader::holds(std::string_view numbers) const
{
    // Looks only in the reader: "A000/0001" becomes "readers/reader1/A000/0001", which is not
    // there while the token is out.
    std::string path = kReader;
    path += '/';
    path += numbers;
    return folder_.exists(path);
}

}  // namespace test
