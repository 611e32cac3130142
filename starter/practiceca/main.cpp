// The practice certification authority:
//
//     practiceca init DIR [--name CN] [--algorithm NAME]
//     practiceca enrol DIR CARRIER --name CN [--password-file FILE]
//     practiceca issue DIR REQUEST CERTIFICATE
//     practiceca revoke DIR CERTIFICATE
//     practiceca seal CARRIER CERTIFICATE RECIPIENT INPUT OUTPUT [--password-file FILE]
//
// The authority's own key is kept without a password, readable by its owner only. Passwords of other carriers come
// from the first line of a file, UTF-8, never from the command line.

#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "starter/practiceca/practice_authority.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace platform::certs;

// Exit codes: 1 for work that failed, 2 for a command line that was not understood. main() prints
// the usage for 2.
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

struct Words {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

// Sorts the words into positional ones and options, which may stand anywhere. An option takes the
// next word as its value, whatever it looks like, and a repeated option keeps the last value.
// "init DIR --name" ends without a value and gives nothing, which main() turns into bad usage.
std::optional<Words> split(int argc, char** argv)
{
    Words words;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.starts_with("--")) {
            if (i + 1 == argc)
                return std::nullopt;
            words.options[word] = argv[++i];
        } else {
            words.positional.push_back(word);
        }
    }
    return words;
}

// Relative paths are resolved against the current folder before they take the form the platform
// layer works with.
std::string stored(const std::string& utf8)
{
    return platform::storedPath(std::filesystem::absolute(std::filesystem::path(utf8)));
}

// No option means an empty password, while an empty optional means that the file could not be
// read. Callers must keep the two apart, or a mistyped file name would pass for "no password".
std::optional<std::string> password(const Words& words)
{
    const auto file = words.options.find("--password-file");
    if (file == words.options.end())
        return std::string();
    return passwordFromFile(stored(file->second));
}

// Returns the exit code so that a caller can report and leave in one statement.
int failed(const char* what, Code code)
{
    std::fprintf(stderr, "practiceca: %s failed with code %d\n", what, number(code));
    return kFailed;
}

// Checks the command together with its number of words, counting the command itself: "issue DIR
// REQUEST CERTIFICATE" makes four. The order of the blocks matters, since each one relies on what
// was read or opened above it.
int run(const Words& words)
{
    const std::vector<std::string>& at = words.positional;
    const std::string command = at.empty() ? std::string() : at[0];
    const auto option = [&](const std::string& name, std::string fallback) {
        const auto found = words.options.find(name);
        return found == words.options.end() ? fallback : found->second;
    };

    // Handled before the authority is opened below, because its folder need not exist yet. The key
    // gets an empty password, and the later open() passes the same.
    if (command == "init" && at.size() == 2) {
        const auto made = starter::PracticeAuthority::create(stored(at[1]), option("--name", "Practice authority"),
                                                             option("--algorithm", "ECR3410"), "");
        return made ? 0 : failed("creating the authority", made.code());
    }
    // Everything below uses at[1].
    if (at.size() < 2)
        return kBadUsage;
    const std::optional<std::string> secret = password(words);
    if (!secret) {
        std::fprintf(stderr, "practiceca: cannot read the password file\n");
        return kFailed;
    }
    // Comes before the opening of the authority because at[1] is here the sealing party's carrier,
    // not the authority's folder.
    if (command == "seal" && at.size() == 6) {
        const Outcome<Keys> keys = Keys::load(stored(at[1]), *secret);
        const Outcome<Certificate> bank = Certificate::readFile(stored(at[2]));
        const Outcome<Certificate> customer = Certificate::readFile(stored(at[3]));
        const Outcome<Trust> trust = Trust::ofCarrier(stored(at[1]));
        const std::optional<std::string> content = platform::readFile(stored(at[4]));
        // All five inputs are tried first and share one message and code, so the output does not
        // tell which of them was missing.
        if (!keys || !bank || !customer || !trust || !content)
            return failed("reading what the answer needs", Code::ReadFailed);
        const Outcome<std::string> sealed = starter::sealAnswer(*content, *keys, *bank, *customer, *trust);
        if (!sealed)
            return failed("sealing the answer", sealed.code());
        return platform::writeFile(stored(at[5]), *sealed) ? 0 : failed("writing the answer", Code::WriteFailed);
    }

    // Reached by unknown commands too: with two or more words, a folder that cannot be opened
    // gives exit code 1 before the command is found to be wrong.
    Outcome<starter::PracticeAuthority> authority = starter::PracticeAuthority::open(stored(at[1]), "");
    if (!authority)
        return failed("opening the authority", authority.code());
    // The name has no default here, unlike in "init", and the check lets at() below find it.
    if (command == "enrol" && at.size() == 3 && words.options.contains("--name")) {
        const Outcome<std::string> file = authority->enrol(stored(at[2]), words.options.at("--name"), *secret);
        if (!file)
            return failed("enrolling", file.code());
        // The stored path goes back to UTF-8 for the output, the one line a script can pick up.
        std::printf("%s\n", platform::toUtf8(*file).c_str());
        return 0;
    }
    if (command == "issue" && at.size() == 4) {
        const std::optional<std::string> request = platform::readFile(stored(at[2]));
        if (!request)
            return failed("reading the request", Code::ReadFailed);
        // The authority keeps its own copy first, so a failure to write the requested file leaves
        // a certificate that is already in "issued/".
        const Outcome<Certificate> issued = authority->issue(*request);
        if (!issued)
            return failed("issuing", issued.code());
        return platform::writeFile(stored(at[3]), issued->pem()) ? 0 : failed("writing", Code::WriteFailed);
    }
    if (command == "revoke" && at.size() == 3) {
        const Outcome<Certificate> certificate = Certificate::readFile(stored(at[2]));
        if (!certificate)
            return failed("reading the certificate", certificate.code());
        const Code code = authority->revoke(*certificate);
        return code == Code::Ok ? 0 : failed("revoking", code);
    }
    // A known command with the wrong number of words ends here as well.
    return kBadUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Words> words = split(argc, argv);
    const int result = words ? run(*words) : kBadUsage;
    if (result == kBadUsage)
        std::fprintf(stderr, "usage: practiceca init|enrol|issue|revoke|seal ... (see the practice bank's page)\n");
    return result;
}
