#pragma once

#include "kernel/data/taskfile/simple_task.h"
#include "modules/tunedesk/payers/currencies.h"

#include <optional>

namespace tunedesk {

/// A section with one account or number in each record. The records of all payers lie together, told apart by Code.
struct PayerList {
    std::string_view section;
    std::string_view key;
    std::string_view payerKey = {};  ///< Of a list of numbers: where the payer's own record keeps the one in use.
};

inline constexpr PayerList kRoubleAccounts{"Account", "ACC_PLAT"};
inline constexpr PayerList kCurrencyAccounts{"Account2", "ACC_PLAT"};

// A payer has one of each for a currency.
inline constexpr PayerList kTransitAccounts{"TransVal", "TrACC"};
inline constexpr PayerList kSpecialTransitAccounts{"SpecTransVal", "SpecTrACC"};
inline constexpr PayerList kSaleAccounts{"SaleVal", "SaleACC"};
inline constexpr PayerList kDepositAccounts{"DepACC", "DepACC"};

inline constexpr PayerList kClientNumbers{"NumList", "n_cli", "n_cli"};
inline constexpr PayerList kCurrencyClientNumbers{"VNumList", "v_cli", "v_cli"};
inline constexpr PayerList kTaxCodes{"KPPList", "KPPList", "KPP"};

/// Early versions kept one sale account among a payer's currency requisites.
void moveOldSaleAccounts(core::SimpleTask& settings, const Currencies& currencies);

/// A working copy of all that the settings hold about payers. There is always a payer, and one is current.
///
/// A list of numbers is stored with the number in use at its front. While its payer is current, it lacks that one.
class PayerBook {
public:
    explicit PayerBook(const core::SimpleTask& settings);

    void writeTo(core::SimpleTask& settings) const;

    [[nodiscard]] int count() const;
    [[nodiscard]] int index() const { return index_; }
    void goTo(int index);

    /// The new payer becomes current.
    void addPayer();

    /// With all that is the payer's. The last one stays.
    void deletePayer();

    /// The first payer, from that index on, whose name holds the text.
    [[nodiscard]] std::optional<int> findByName(std::string_view text, int from) const;

    // The rest concerns the current payer.

    [[nodiscard]] core::SimpleRecord& requisites();
    [[nodiscard]] core::SimpleRecord& currencyRequisites();

    [[nodiscard]] std::vector<std::string> values(const PayerList& list) const;
    void add(const PayerList& list, std::string_view value);
    void remove(const PayerList& list, std::string_view value);

    [[nodiscard]] bool usesCurrency(const Currency& currency) const;
    [[nodiscard]] std::vector<std::string> accountsIn(const PayerList& list, const Currency& currency) const;

    /// What becomes of accounts that are filed under a currency but whose digits say otherwise.
    enum class Misfiled { Keep, Delete };

    /// Replaces the one account in the currency; an empty text deletes it.
    void setSpecialAccount(const PayerList& list, const Currency& currency, std::string_view account,
                           Misfiled misfiled);

private:
    [[nodiscard]] int code() const;
    [[nodiscard]] bool owns(const core::SimpleRecord& record) const;
    void takeOutNumbersInUse();
    void putBackNumbersInUse();

    core::SimpleTask copy_;
    int index_ = 0;
};

}  // namespace tunedesk
