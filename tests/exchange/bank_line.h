#pragma once

// A practice installation whose channel is the modem, with the practice bank at the other end of the line.

#include "starter/modembank/bank_office.h"
#include "tests/support/exchange/exchange.h"

#include "platform/os/file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace test {

class BankLine : public testing::Test {
protected:
    BankLine() { practice.configure("SetMod", "SEANS_ID", "sModem"); }

    ~BankLine() override { stopLine(); }

    /// Each call takes the options as they are when the one before it has ended.
    void startLine()
    {
        line = std::jthread([this](const std::stop_token& stop) { lineServer.serve(office, options, stop); });
        while (!platform::exists(linePath))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    /// What the bank did is all there once its line is down.
    void stopLine()
    {
        if (line.joinable()) {
            line.request_stop();
            line.join();
        }
    }

    const Practice practice;
    practicebank::Bank bank{practice.storedPath("BANK")};
    modembank::BankOffice office{bank};
    modembank::HostOptions options;
    std::string linePath = practice.storedPath("BANK/modem-line");
    modembank::Line lineServer{linePath};
    std::jthread line;
};

}  // namespace test
