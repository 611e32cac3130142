#pragma once

#include "comm/linkdesk/tests/test_transport/test_transport.h"
#include "tests/support/signing/signing_user.h"

#include <gmock/gmock.h>

namespace test {

/// A user whose one channel is served by the test transport, and whose session window closes by itself.
class SessionFixture : public testing::Test, protected SigningUser {
protected:
    SessionFixture();

    /// Replaces the channel's record with one that has these keys too.
    void setChannel(std::string_view keys, std::string_view library = kTestTransport) const;

    static int runUnattended(const std::string& password = kPassword);

    /// A digit for each record of the journal.
    static std::string journalKinds();

    TransportPlan plan;
};

}  // namespace test
