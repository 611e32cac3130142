#pragma once

#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_record.h"

#include <optional>
#include <vector>

namespace linkdesk {

enum class SessionMode { Full = 0, SingleDocument = 1 };

/// A SEANS record of mod_plug.ini.
class Channel {
public:
    explicit Channel(core::SimpleRecord record) : record_(std::move(record)) {}

    [[nodiscard]] std::string name() const { return record_.asString("Name"); }
    [[nodiscard]] std::string id() const { return record_.asString("ID"); }
    [[nodiscard]] std::string library() const { return record_.asString("File"); }
    [[nodiscard]] std::string startFunction() const { return record_.asString("Func"); }
    [[nodiscard]] std::string parameter() const { return record_.asString("Param"); }
    [[nodiscard]] std::string coderName() const { return record_.asString("SEANS_CODE"); }

    /// It speaks the authenticated lines and carries read receipts.
    [[nodiscard]] bool isAuthenticated() const { return record_.asInt("Auth") != 0; }

    /// It also logs in with a signature, through a session coder.
    [[nodiscard]] bool signsLogin() const { return record_.asInt("Auth") == 1; }

private:
    core::SimpleRecord record_;
};

/// All that the user decides before a session.
struct Connection {
    Channel channel;
    WinText login;
    std::string password;
    contracts::KeyAnswer key;
};

/// What there is to choose from, and what is chosen unless the user says otherwise.
struct ConnectionChoices {
    std::vector<Channel> channels;  ///< Empty also when the settings have no SetMod to go with them.
    std::size_t usualChannel = 0;
    WinText login;
    std::string password;
    std::vector<std::string> keyNames;
    std::optional<contracts::KeyAnswer> rememberedKey;

    /// From the user's files, the crypto module and queuedesk.
    [[nodiscard]] static ConnectionChoices read();

    /// The usual channel with that key; without a name, with the remembered or the first one. Nothing, after a
    /// message, when there is no channel.
    [[nodiscard]] std::optional<Connection> unattended(contracts::KeyAnswer key) const;
};

void showNoChannel();

/// Makes the channel the usual one.
void rememberChannel(const Channel& channel);

/// For the rest of the program's run; nothing forgets the key.
void rememberKey(const std::optional<contracts::KeyAnswer>& key);

}  // namespace linkdesk
