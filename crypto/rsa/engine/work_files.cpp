#include "crypto/rsa/engine/work_files.h"

#include "crypto/rsa/engine/exit_code.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace rsa {
namespace {

constexpr std::size_t kLongestBaseName = 10;
constexpr int kTempNumbers = 100;
constexpr std::int64_t kWipeBlockSize = 64 * 1024;

constexpr std::string_view kCannotCreateTemp = "\n\aCannot create temporary file '%s'\n";

std::size_t nameStart(std::string_view path)
{
    return path.find_last_of(platform::kSeparators) + 1;
}

void explainWriteError(Protocol& protocol)
{
    protocol.write(platform::lastError() == platform::FileError::NoSpace ? "\nDisk full.\n" : "\nFile write error.\n");
}

[[noreturn]] void endWithFileError(Protocol& protocol, std::string_view text, std::string_view path)
{
    protocol.write(text, path);
    throw EngineExit{EngineExitCode::FileError};
}

}  // namespace

TempFile::TempFile(Call& call) : call_(call)
{
    const std::string& fallback = call.paths.temporaryFolder;
    if (!createIn(call.output.substr(0, nameStart(call.output))) && (fallback.empty() || !createIn(fallback)))
        endWithFileError(call.protocol, kCannotCreateTemp, path_);
}

TempFile::~TempFile()
{
    file_.reset();
    wipeFile(path_, platform::Durability::Scratch);  // the document lies beside it in the clear anyway
    platform::removeFile(path_);
}

bool TempFile::createIn(std::string_view folder)
{
    const std::string_view base = dropExtension(call_.output).substr(nameStart(call_.output), kLongestBaseName);
    for (int number = 0; number < kTempNumbers; ++number) {
        path_ = formatText("%s%s.$%02d", folder, base, number);
        file_ = platform::File::open(path_, {.access = platform::Access::ReadWrite,
                                             .create = platform::Create::New,
                                             .privacy = platform::Privacy::OwnerOnly});
        if (file_ || platform::lastError() != platform::FileError::Exists)
            return file_.has_value();
    }
    return call_.protocol.fail("\n\atempfile: cannot find unique name\n");
}

Sink TempFile::sink()
{
    return [this](std::string_view bytes) {
        if (file_->write(bytes))
            return;
        explainWriteError(call_.protocol);
        throw EngineExit{EngineExitCode::FileError};
    };
}

Source TempFile::read()
{
    file_.reset();
    auto source = Source::open(path_);
    if (!source)
        endWithFileError(call_.protocol, texts::kCannotOpen, path_);
    return std::move(*source);
}

OutputFile::OutputFile(Call& call) : call_(call), file_(platform::AtomicFile::create(call.output))
{
    if (!file_)
        endWithFileError(call.protocol, kCannotCreateTemp, call.output);
}

Sink OutputFile::sink()
{
    return [this](std::string_view bytes) { file_->write(bytes); };
}

void OutputFile::save()
{
    if (platform::isFile(call_.output))
        call_.protocol.ask("\n\aOutput file '%s' already exists.  Overwrite (y/N)? ", call_.output);
    if (file_->commit(platform::Durability::Scratch))
        return;
    explainWriteError(call_.protocol);
    endWithFileError(call_.protocol, "Can't create output file '%s'\n", call_.output);
}

bool wipeFile(std::string_view path, platform::Durability durability)
{
    auto file = platform::File::open(path, {.access = platform::Access::ReadWrite});
    const auto size = file ? file->size() : std::nullopt;
    if (!size)
        return false;

    const std::string zeros(std::min(*size, kWipeBlockSize), '\0');
    while (file->position() < *size) {
        if (!file->write(std::string_view(zeros).substr(0, *size - file->position())))
            return false;
    }
    return durability == platform::Durability::Scratch || file->sync();
}

std::string_view dropExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    return dot != std::string_view::npos && dot >= nameStart(path) ? path.substr(0, dot) : path;
}

}  // namespace rsa
