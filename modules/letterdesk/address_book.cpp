/*
 * Reads the user's correspondents from a table and turns the logins in a letter's header into
 * names to show. The book is read once by the caller and passed to the lookup, which does not
 * touch the table.
 */
#include "modules/letterdesk/address_book.h"

#include "account/auxiliary_bases.h"
#include "account/document_types.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/field.h"
#include "modules/letterdesk/container/letter_box.h"
#include "platform/os/encoding.h"

#include <algorithm>

namespace letterdesk {

std::optional<Correspondents> readAddressBook()
{
    const auto table = account::createPostBase();
    if (!table || !table->isOpened())
        return std::nullopt;

    // Trailing blanks would keep a login from equalling the one in a letter's address.
    const auto text = [&](std::string_view column) { return core::stripRight(table->field(column).asString()); };
    Correspondents book;
    for (bool found = table->getFirst(); found; found = table->getNext())
        book.push_back({text("LOGIN"), text("NAME")});
    // The loop also stops when a read fails; the status tells this from the end, and a partial
    // book is dropped.
    return table->status() == core::TableStatus::IoError ? std::nullopt : std::optional(book);
}

Correspondents correspondentsOf(const LetterHeader& letter, const Correspondents& book)
{
    Correspondents named;
    for (const Address& address : letter.addresses) {
        const auto known = std::ranges::find(book, address.login, &Correspondent::login);
        named.push_back(known != book.end() ? *known : Correspondent{address.login, '(' + address.login + ')'});
    }
    return named;
}

std::string namesOf(const Correspondents& correspondents)
{
    std::string names;
    // Two names A and B give "A; B", and an empty list gives an empty text.
    for (const Correspondent& correspondent : correspondents)
        names += (names.empty() ? "" : "; ") + correspondent.name;
    return names;
}

std::string addressCaption(bool isFromBank)
{
    return isFromBank ? "От кого:"_dos : "  Кому:"_dos;
}

bool isOfficial(int type)
{
    // A type whose name is anything else, even an unknown one, counts as official.
    return account::getNameByType(type) != "PostMessage";
}

}  // namespace letterdesk
