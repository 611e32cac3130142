/*
 * Times the signing and encrypting of one generated payment file of about 10 MB, once through the
 * certificates library in this process and once through two openssl processes. Both sides build
 * the same kind of scene before their timed loop: two enrolled parties and a source file on the
 * disk. Each iteration then takes that file through a signed form to a sealed one, and the library
 * may take at most 1.3 times as long as the tool.
 */
#include "bench/harness/comparison.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

#include <random>
#include <stdexcept>

namespace {

using namespace platform::certs;

constexpr std::size_t kSize = 10'000'000;

// Members are initialised in the order of their declaration, so pki has to stay first: the
// enrolments and the source file are made from it.
struct Scene {
    test::Pki pki;
    test::Party client = pki.enrol("client", "Client");
    test::Party bank = pki.enrol("bank", "Bank");
    std::string source = pki.folder().write("source", orders());

    static std::string orders()
    {
        // A default-constructed generator starts from the same fixed seed, so both sides work on
        // the same text.
        std::mt19937 random;
        std::string text;
        // Whole records are added until the size is reached, so the text may end a little past
        // kSize but not inside a record.
        while (text.size() < kSize)
            text += "[PAYMENT]\r\nNUM = " + std::to_string(random()) + "\r\nSUM = " + std::to_string(random()) + "\r\n";
        return text;
    }
};

/// As a module does it: the file in, signed, encrypted for the bank, the file out.
void layer(benchmark::State& state)
{
    const Scene scene;
    const Keys keys = scene.client.keys();
    const Certificate signer = scene.client.certificate();
    Recipients bank;
    if (bank.add(scene.bank.certificate(), *Trust::ofCarrier(scene.client.carrier)) != Code::Ok)
        throw std::runtime_error("the bank does not check out");
    const std::string target = scene.pki.folder().path("sealed");
    for ([[maybe_unused]] auto _ : state) {
        const std::string signed_ = *sign(*platform::readFile(scene.source), keys, signer);
        // The write belongs to the timed part, because the tool's side writes its result to a file
        // too.
        if (!platform::writeFile(target, *bank.encrypt(signed_), platform::Durability::Scratch))
            throw std::runtime_error("cannot write");
    }
}

/// The same two steps by the outside tool, from file to file.
void outsideTool(benchmark::State& state)
{
    const Scene scene;
    const std::string key = scene.client.keys().infos().front().file;
    const auto run = [](std::vector<std::string> arguments) {
        const auto result = platform::runProcess({"openssl", std::move(arguments)});
        if (!result || result->exitCode != 0)
            throw std::runtime_error(result ? result->output : "openssl is missing");
    };
    // The two commands are separate processes, so the signed form passes between them as a file;
    // the library's side keeps it in memory.
    const std::string signed_ = scene.pki.folder().path("signed");
    const std::string sealed = scene.pki.folder().path("sealed");
    for ([[maybe_unused]] auto _ : state) {
        run({"cms", "-sign", "-engine", "gost", "-binary", "-nodetach", "-outform", "DER", "-in", scene.source,
             "-signer", scene.client.certificateFile, "-inkey", key, "-passin", "pass:client", "-out", signed_});
        run({"cms", "-encrypt", "-engine", "gost", "-binary", "-gost89", "-inform", "DER", "-outform", "DER", "-in",
             signed_, "-out", sealed, scene.bank.certificateFile});
    }
}

const bench::Comparison throughput{"certificates: signing and encrypting 10 MB against openssl cms", layer, outsideTool,
                                   1.3};

}  // namespace
