/*
 * Changes the pass phrase of a single key, or of each key folder in turn, with a new engine for
 * each change. A failed change does not stop the loop: its code and status go into the line for
 * that key.
 */
#include "crypto/rsa/keys/pass_phrases.h"

#include "crypto/rsa/engine/engine.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

namespace sealomega {
namespace {

constexpr std::string_view kSecretFolder = "zbr";

// Names with a leading dot are left out, "." and ".." among them, and so is the folder of the
// common secret ring.
bool isKeyFolder(const platform::FileInfo& entry)
{
    return entry.isFolder && !entry.name.starts_with('.') && platform::foldedName(entry.name) != kSecretFolder;
}

}  // namespace

rsa::ChangeResult changePassPhrase(const rsa::PassPhraseChange& change, std::string_view temporaryFolder)
{
    rsa::Engine engine;
    engine.setTemp(temporaryFolder);
    // Code -1 means that the engine did not start, so no change was tried.
    if (engine.init() != rsa::EngineExitCode::Success)
        return {-1, "Ошибка инициализации"_dos};
    return engine.changePassPhrase(change);
}

std::vector<std::string> changeAllPassPhrases(const KeyFolders& keys, std::string_view temporaryFolder)
{
    std::vector<std::string> lines;
    for (const platform::FileInfo& entry : platform::listFolder(keys.folder)) {
        if (!isKeyFolder(entry))
            continue;
        // For the folder C:\KEYS and the entry IVAN, the rings are C:\KEYS\IVAN\.pubkeys and
        // C:\KEYS\zbr\seckeys.
        const rsa::PassPhraseChange change{entry.name, keys.oldPass, keys.newPass,
                                           formatText("%s\\%s\\.pubkeys", keys.folder, entry.name),
                                           formatText("%s\\%s\\seckeys", keys.folder, kSecretFolder)};
        const rsa::ChangeResult result = changePassPhrase(change, temporaryFolder);
        lines.push_back(formatText("%20s__%d__%s", entry.name, result.code, result.status));
    }
    return lines;
}

}  // namespace sealomega
