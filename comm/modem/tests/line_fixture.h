/*
 * Gives modem session tests a bank to call: a practice host runs on its own thread behind a
 * pseudo-terminal and keeps its documents and answers in memory. A test fills in settings, options
 * and answers first, calls startHost, then runs the session. From startHost until the thread is
 * joined the host uses the office and options; run joins it, so reading them afterwards needs no
 * lock.
 */
#pragma once

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "starter/modembank/bank_office.h"
#include "tests/support/scripted_bank/scripted_bank.h"
#include "tests/support/user/user_folder.h"

#include "kernel/data/binding/binding.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <map>
#include <thread>

namespace test {

/// Documents and answers in memory, as the bank behind the line keeps them.
struct MemoryOffice final : modembank::Office {
    std::string keep(std::string_view name, int type, std::string_view comment, std::string_view bytes) override
    {
        // A document sent again under the same name with the same bytes gets its first receipt
        // back and is not stored twice; type and comment play no part in the match.
        for (const auto& [receipt, document] : kept)
            if (document.name == name && document.bytes == bytes)
                return receipt;
        // Numbers follow the count kept: the first document gets 90000001, the second 90000002.
        // They stay unique only while nothing is erased from the map.
        const std::string receipt = std::to_string(kFirstReceipt + kept.size());
        kept[receipt] = {std::string(name), type, std::string(comment), std::string(bytes)};
        return receipt;
    }
    // Picks the first match in list order, not the lowest number, and does not mark it: the same
    // answer comes back until delivered records its number.
    std::optional<modembank::Answer> nextAnswer(int after) override
    {
        for (const auto& answer : answers)
            if (answer.number > after && !deliveredNumbers.contains(answer.number))
                return answer;
        return std::nullopt;
    }
    void delivered(int number) override { deliveredNumbers.insert(number); }

    static constexpr int kFirstReceipt = 90000001;

    struct Document {
        std::string name;
        int type = 0;
        std::string comment;
        std::string bytes;
    };
    std::map<std::string, Document> kept;
    std::vector<modembank::Answer> answers;
    std::set<int> deliveredNumbers;
};

/// A user whose modem line leads to the practice host on a pseudo-terminal.
class ModemLine : public UserFolder, public RecordingSession {
protected:
    ModemLine()
    {
        for (const auto& [key, value] :
             std::initializer_list<std::pair<std::string_view, std::string>>{{"useDrv", "0"},
                                                                             {"iniString", "ATZ^M"},
                                                                             {"comPrefix", "AT"},
                                                                             {"DialString", "DT"},
                                                                             {"comSuffix", "^M"},
                                                                             {"PortDevice", line}})
            setSetting("SetMod", key, value);
        addPhone("123");
    }

    ~ModemLine() { host.request_stop(); }

    static void addPhone(std::string_view number, std::string_view script = {})
    {
        account::getZBR_INIT()->add("PHONE").add(
            {{"name", "bank"}, {"phone", std::string(number)}, {"script", std::string(script)}});
    }

    static void dropSection(std::string_view name)
    {
        if (account::getZBR_INIT()->get(name))
            account::getZBR_INIT()->del();
    }

    void startHost()
    {
        host = std::jthread([this](const std::stop_token& stop) { lineServer.serve(office, options, stop); });
        // The name is there once the host waits for a call.
        while (!std::filesystem::exists(line))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    contracts::RunResult run()
    {
        EXPECT_TRUE(core::getFunction("dialink.dll", contracts::TransportStartExport{"_START_MODEM"})(block));
        const contracts::RunResult result = block.run();
        // What the bank did is all there once it has hung up.
        if (host.joinable()) {
            host.request_stop();
            host.join();
        }
        return result;
    }

    /// The plain line of the outgoing queue for a file of the send folder.
    std::string queueFile(std::string_view name, std::string_view bytes, std::string_view comment = "payment")
    {
        folder.write(kSend + std::string(name), bytes);
        char text[128];
        // Fixed columns: 8 hex digits, 6 of type, 6 of size, 13 of name, 41 of comment, 74 in all.
        // Five bytes give 000005, and the name starts at offset 20. Widths are minimums, so a
        // longer name shifts the comment.
        std::snprintf(text, sizeof text, "%08x%06d%06zu%-13s%-41s", 1, kPaymentType, bytes.size(),
                      std::string(name).c_str(), std::string(comment).c_str());
        outgoing.emplace_back(text);
        return text;
    }

    // The order of these members matters: lineServer is built from line, and host, declared last,
    // is destroyed and so joined first, while the office, options and server it uses still exist.
    std::string line = folder.path("modem-line");
    MemoryOffice office;
    modembank::HostOptions options;
    modembank::Line lineServer{line};
    std::jthread host;
};

}  // namespace test
