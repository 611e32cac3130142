/*
 * Keeps the payers and their lists of accounts and numbers in a private task, and copies them back
 * to the settings on request. Records in the other sections belong to the payer whose Code they
 * carry, and index_ tells which payer is current. The numbers in use are taken out of the current
 * payer's lists and put back before another becomes current or the book is written. Accounts are
 * matched to a currency by their digits; ValCode matters only for finding misfiled ones.
 */
#include "modules/tunedesk/payers/payer_book.h"

#include "kernel/data/taskfile/simple_section.h"
#include "modules/tunedesk/common/records.h"

namespace tunedesk {
namespace {

using core::SimpleRecord;

constexpr std::string_view kPayers = "SetPlat";
constexpr std::string_view kCurrencyRequisites = "SetVal";
constexpr std::string_view kCode = "Code";
// Holds the letters of the currency, not its digits.
constexpr std::string_view kCurrencyKey = "ValCode";

constexpr PayerList kNumberLists[] = {kClientNumbers, kCurrencyClientNumbers, kTaxCodes};
constexpr PayerList kListsInCurrency[] = {kCurrencyAccounts, kTransitAccounts, kSpecialTransitAccounts, kSaleAccounts,
                                          kDepositAccounts};

SimpleRecord entryOf(const PayerList& list, std::string_view value, int payerCode)
{
    SimpleRecord entry;
    entry.add(list.key, value);
    entry.add(kCode, payerCode);
    return entry;
}

}  // namespace

// Moves each sale account from SetVal to SaleVal under the same payer code. The key is deleted
// from the old record afterwards, so a second run finds nothing more to move there.
void moveOldSaleAccounts(core::SimpleTask& settings, const Currencies& currencies)
{
    core::SimpleSection* requisites = settings.get(kCurrencyRequisites);
    if (!requisites)
        return;
    for (SimpleRecord& old : *requisites) {
        const std::string account = old.asString(kSaleAccounts.key);
        const auto isSame = [&](const SimpleRecord& entry) {
            return entry.asInt(kCode) == old.asInt(kCode) && entry.asString(kSaleAccounts.key) == account;
        };
        // An account that this payer already has in SaleVal is not added twice; its old record is
        // then left as it is.
        if (account.empty() || findRecord(settings.section(kSaleAccounts.section), isSame))
            continue;
        SimpleRecord& moved =
            settings.add(kSaleAccounts.section).add(entryOf(kSaleAccounts, account, old.asInt(kCode)));
        // An account whose digits match no known currency is moved all the same, but without
        // ValCode.
        if (const Currency* currency = currencyOf(account, currencies))
            moved.add(kCurrencyKey, currency->letters);
        old.del(kSaleAccounts.key);
    }
}

PayerBook::PayerBook(const core::SimpleTask& settings)
{
    const auto take = [&](std::string_view name) {
        const core::SimpleSection records = withoutPlaceholders(settings.section(name));
        core::copySection(&records, &copy_.add(name), {.addEmpty = name == kPayers});
    };
    for (const std::string_view name : {kPayers, kCurrencyRequisites, kRoubleAccounts.section})
        take(name);
    for (const PayerList& list : kListsInCurrency)
        take(list.section);
    for (const PayerList& list : kNumberLists)
        take(list.section);
    // Needs both the payers and the number lists, so it comes after all sections are copied.
    takeOutNumbersInUse();
}

void PayerBook::writeTo(core::SimpleTask& settings) const
{
    // Putting the numbers back changes the lists, so it is done on a copy. The book itself stays
    // in its editing state and can be written again later.
    PayerBook stored = *this;
    stored.putBackNumbersInUse();
    for (const core::SimpleSection& section : stored.copy_)
        core::copySection(&section, &settings.add(section.name()), {.addEmpty = true});
}

int PayerBook::count() const
{
    return copy_.section(kPayers).getCount();
}

// The old payer's numbers go back while index_ still points to it. The index is clamped: with
// three payers, 5 becomes 2 and -1 becomes 0. Going to the current index is useful too, as it
// takes a newly chosen number out of its list.
void PayerBook::goTo(int index)
{
    putBackNumbersInUse();
    index_ = std::clamp(index, 0, count() - 1);
    takeOutNumbersInUse();
}

void PayerBook::addPayer()
{
    int highest = 0;
    for (const SimpleRecord& payer : copy_.section(kPayers))
        highest = std::max(highest, payer.asInt(kCode));
    // One above the highest code, so codes 1, 2 and 7 give 8, and a gap is not refilled. The sum
    // is made in 64 bits because the highest int plus one would overflow.
    copy_.add(kPayers).add().add(kCode, std::int64_t{highest} + 1);
    goTo(count() - 1);
}

void PayerBook::deletePayer()
{
    if (count() == 1)
        return;
    // The payer's entries go first: owns compares with the code in the payer's record, which must
    // still be there.
    for (core::SimpleSection& section : copy_) {
        if (section.name() != kPayers)
            deleteAll(section, [this](const SimpleRecord& record) { return owns(record); });
    }
    core::SimpleSection& payers = copy_.add(kPayers);
    payers.goTo(index_);
    payers.del();
    // The section decides which record is current after the deletion. That payer's numbers are
    // still in its lists and have to be taken out; the deleted one has nothing to put back.
    index_ = payers.currentIndex();
    takeOutNumbersInUse();
}

// Includes the payer at from and does not wrap round; at gives null past the last record, which
// ends the loop. The comparison is case-sensitive.
std::optional<int> PayerBook::findByName(std::string_view text, int from) const
{
    for (int index = from; const SimpleRecord* payer = copy_.section(kPayers).at(index); ++index) {
        if (payer->asString("NAME_PLAT").find(text) != std::string::npos)
            return index;
    }
    return std::nullopt;
}

SimpleRecord& PayerBook::requisites()
{
    return *copy_.add(kPayers).at(index_);
}

// Adds a record with the payer's code when there is none, so even a call meant for reading can
// change the book.
SimpleRecord& PayerBook::currencyRequisites()
{
    core::SimpleSection& section = copy_.add(kCurrencyRequisites);
    SimpleRecord* found = findRecord(section, [this](const SimpleRecord& record) { return owns(record); });
    return found ? *found : section.add({{std::string(kCode), std::to_string(code())}});
}

std::vector<std::string> PayerBook::values(const PayerList& list) const
{
    std::vector<std::string> found;
    for (const SimpleRecord& entry : copy_.section(list.section)) {
        if (std::string value = entry.asString(list.key); owns(entry) && !value.empty())
            found.push_back(std::move(value));
    }
    return found;
}

void PayerBook::add(const PayerList& list, std::string_view value)
{
    copy_.add(list.section).add(entryOf(list, value, code()));
}

// Deletes one entry at most, so a second entry with the same value stays.
void PayerBook::remove(const PayerList& list, std::string_view value)
{
    deleteFirst(copy_.add(list.section),
                [&](const SimpleRecord& entry) { return owns(entry) && entry.asString(list.key) == value; });
}

bool PayerBook::usesCurrency(const Currency& currency) const
{
    return std::ranges::any_of(kListsInCurrency,
                               [&](const PayerList& list) { return !accountsIn(list, currency).empty(); });
}

std::vector<std::string> PayerBook::accountsIn(const PayerList& list, const Currency& currency) const
{
    std::vector<std::string> accounts = values(list);
    std::erase_if(accounts, [&](const std::string& account) { return currencyNumberOf(account) != currency.number; });
    return accounts;
}

// Looks for the entry by the digits of its account, not by ValCode. Take USD with 840, and an
// entry filed under USD whose account holds 978: it is not found, so Delete removes it before the
// new entry is added, while Keep leaves both. If an account with 840 is found, it is overwritten
// and misfiled has no effect.
void PayerBook::setSpecialAccount(const PayerList& list, const Currency& currency, std::string_view account,
                                  Misfiled misfiled)
{
    core::SimpleSection& section = copy_.add(list.section);
    const auto isInCurrency = [&](const SimpleRecord& entry) {
        return owns(entry) && currencyNumberOf(entry.asString(list.key)) == currency.number;
    };
    if (account.empty())
        return deleteFirst(section, isInCurrency);

    SimpleRecord* entry = findRecord(section, isInCurrency);
    if (!entry && misfiled == Misfiled::Delete) {
        deleteAll(section, [&](const SimpleRecord& other) {
            return owns(other) && other.asString(kCurrencyKey) == currency.letters;
        });
    }
    if (!entry)
        entry = &section.add();
    entry->add(list.key, account);
    entry->add(kCode, code());
    entry->add(kCurrencyKey, currency.letters);
}

int PayerBook::code() const
{
    return copy_.section(kPayers).at(index_)->asInt(kCode);
}

// A code is compared with that of the current payer, so the answer changes with index_.
bool PayerBook::owns(const SimpleRecord& record) const
{
    return record.asInt(kCode) == code();
}

void PayerBook::takeOutNumbersInUse()
{
    for (const PayerList& list : kNumberLists)
        remove(list, requisites().asString(list.payerKey));
}

// Writes an entry even for an empty number. values skips it, and takeOutNumbersInUse removes it
// again when the payer becomes current.
void PayerBook::putBackNumbersInUse()
{
    takeOutNumbersInUse();  // One that the user has just chosen from its list is still there.
    requisites().add(kCode, code());
    // Added at the front of the section, and so ahead of the payer's other entries: the front one
    // is the number in use.
    for (const PayerList& list : kNumberLists)
        copy_.add(list.section).addFirst(entryOf(list, requisites().asString(list.payerKey), code()));
}

}  // namespace tunedesk
