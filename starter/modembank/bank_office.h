#pragma once

#include "starter/modembank/host.h"
#include "starter/practicebank/bank.h"

#include <stop_token>

namespace modembank {

/// The practice bank behind the line: the same BANK folder as over TCP/IP.
class BankOffice final : public Office {
public:
    explicit BankOffice(practicebank::Bank& bank) : bank_(bank) {}

    std::string keep(std::string_view name, int type, std::string_view comment, std::string_view bytes) override;
    std::optional<Answer> nextAnswer(int after) override;
    void delivered(int number) override { bank_.markDelivered(number); }

private:
    practicebank::Bank& bank_;
};

/// Makes a new pseudo-terminal for each call, under a fixed name, and serves the calls until the process ends. The name
/// leads to the next call's line as soon as the client is on the current one.
class Line {
public:
    explicit Line(std::string linkName) : linkName_(std::move(linkName)) {}

    /// Throws std::runtime_error when no pseudo-terminal can be had.
    void serve(Office& office, const HostOptions& options, const std::stop_token& stop = {});

    /// The number of calls whose exchange ran to its end.
    [[nodiscard]] int completedCalls() const { return completed_; }

private:
    std::string linkName_;
    std::atomic<int> completed_ = 0;
};

}  // namespace modembank
