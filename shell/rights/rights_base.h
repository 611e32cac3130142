#pragma once

#include "kernel/data/tables/dbase/dbf_table.h"
#include "platform/os/encoding.h"
#include "shell/rights/rights_block.h"

namespace shell {

inline constexpr std::string_view kAdministrator = "Администратор"_dos;
inline constexpr std::string_view kDefaultScrambleKey = "fd";

enum class RightsResult {
    Ok = 0,
    NoMemory = 1,
    NotOpen = 2,
    Damaged = 3,
    WrongPassword = 4,
    NoSuchPerson = 5,
    WriteFailed = 6,
};

/// What the user is told about a failure.
[[nodiscard]] std::string_view messageOf(RightsResult result);

/// rights.dat of a user folder: who may log in, with which password and which rights.
class ZBR_Rights {
public:
    static constexpr std::size_t kLongestName = 32;

    explicit ZBR_Rights(std::string folder, std::string scrambleKey = std::string(kDefaultScrambleKey));

    [[nodiscard]] RightsResult open();
    void close() { table_.reset(); }

    /// Makes and opens the base of a new user folder: the administrator alone, with an empty password.
    [[nodiscard]] RightsResult create();

    /// The open table, for walking and deleting; null when closed.
    [[nodiscard]] core::DTable* getBase() const { return table_.get(); }

    /// Of the people in the order of the file.
    [[nodiscard]] std::vector<std::string> names();

    /// Whether the base holds nobody but the administrator, who has no password yet.
    [[nodiscard]] bool isFresh();

    /// On success the person's record is current.
    [[nodiscard]] RightsResult login(std::string_view name, std::string_view password);

    // Of the current record. A damaged one has no grant.
    [[nodiscard]] std::string name() const;
    [[nodiscard]] std::optional<Grant> getRight() const;

    /// Adds a person, or gives an existing one this password and these rights. That record becomes current.
    [[nodiscard]] RightsResult add(std::string_view name, std::string_view password, account::RightsMask rights);

    // Each changes one thing about a person and keeps the rest as it is on the disk now.
    [[nodiscard]] RightsResult setPassword(std::string_view name, std::string_view password);
    [[nodiscard]] RightsResult setRights(std::string_view name, account::RightsMask rights);

private:
    [[nodiscard]] RightsResult find(std::string_view name);
    [[nodiscard]] RightsResult findIntact(std::string_view name);
    [[nodiscard]] RightsResult store(std::string_view name, std::string_view digest, account::RightsMask rights);
    [[nodiscard]] int highestNumber();
    [[nodiscard]] std::string data() const;
    void setData(std::string_view digest, Grant grant);

    std::string folder_;
    std::string scrambleKey_;
    std::unique_ptr<core::DBFTable> table_;
};

}  // namespace shell
