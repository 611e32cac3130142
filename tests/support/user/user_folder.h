#pragma once

#include "account/query_table.h"
#include "account/rights.h"
#include "tests/support/folders.h"
#include "tests/support/user/message_boxes.h"

namespace test {

/// A temporary installation whose user DEFAULT has logged in as administrator number 7, with the outgoing queue
/// current and the message boxes recorded. Link user_test_support; make one at a time:
///
///     class Signing : public testing::Test, protected test::UserFolder {};
///
///     addType({{"TYPE", "30"}, {"TNAME", "STATEMENT"}, {"DLL", "acceptdesk.dll"}});
///     setSetting("SetPlat", "INN", "7701");
///     const std::string name = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n");
///
/// The registry starts with one type: kPaymentType, TNAME PAYMENT, STAT 12, VIEW payment, PRINT payment.prn, BACK 17.
/// File contents are UTF-8 with LF here, and cp866 with CR LF on the disk. All other texts are the system's own.
class UserFolder {
public:
    static constexpr int kPaymentType = 16;
    static constexpr int kPaymentAnswerType = 17;
    static constexpr std::int16_t kUserNumber = 7;

    // For `folder`, which takes the real names.
    static inline const std::string kData = "DATA/";
    static inline const std::string kUser = "DATA/USERS/DEFAULT/";
    static inline const std::string kSend = kUser + "SEND/";
    static inline const std::string kReceive = kUser + "RECEIVE/";

    UserFolder();
    ~UserFolder();

    /// Closes everything and logs in afresh. A SecondProcess must do this first, as it inherits no open file.
    void logIn();

    static void setRights(account::RightsMask rights);

    /// Turns the share mode on, and logs in afresh.
    void share();

    /// Sets a key of the section's first record in zbr.ini, on the disk too, and has the settings read again.
    static void setSetting(std::string_view section, std::string_view key, std::string_view value);

    /// Adds a record to the registry, in place of any with the same TYPE other than 0.
    static void addType(const std::vector<std::pair<std::string, std::string>>& keys);

    /// Names are relative to the installation, as in kData + "curr.ini". Writing returns the path.
    std::string writeText(std::string_view name, std::string_view utf8) const;
    [[nodiscard]] std::string readText(std::string_view name) const;

    /// Compiles a script. Libraries that it names must be among the test's NEEDS.
    void writeScript(std::string_view name, std::string_view utf8Source) const;

    /// Writes a file under the next free name, into the receive folder for incoming bases and into the send folder for
    /// the others, and queues it. Returns that name; the base stands on the new row.
    std::string queueDocument(int type, std::string_view utf8, std::string_view comment = {},
                              account::QueueBase base = account::QueueBase::Outgoing) const;

    static account::QueryTable& queue(account::QueueBase base = account::QueueBase::Outgoing);

    /// One field of every row, in UTF-8, read from the file without moving the base.
    [[nodiscard]] static Texts columnOf(std::string_view column,
                                        account::QueueBase base = account::QueueBase::Outgoing);

    TempFolder folder;
    MessageBoxes boxes;

private:
    static void logOut();
};

}  // namespace test
