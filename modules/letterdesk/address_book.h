#pragma once

#include <optional>
#include <string>
#include <vector>

namespace letterdesk {

struct LetterHeader;

struct Correspondent {
    std::string login;
    std::string name;
};

using Correspondents = std::vector<Correspondent>;

/// The user's post.dat, in its own order. Nothing when it cannot be read to its end.
[[nodiscard]] std::optional<Correspondents> readAddressBook();

/// Those whom the letter names. One whom the book lacks is called by his login in brackets.
[[nodiscard]] Correspondents correspondentsOf(const LetterHeader& letter, const Correspondents& book);

/// The names on one line.
[[nodiscard]] std::string namesOf(const Correspondents& correspondents);

/// What stands before those names.
[[nodiscard]] std::string addressCaption(bool isFromBank);

/// Any type of letter but the ordinary one.
[[nodiscard]] bool isOfficial(int type);

}  // namespace letterdesk
