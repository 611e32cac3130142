#pragma once

// A reader with a token in it, in a temporary folder, and a PIN source that answers for the user, for tests of token
// carriers. One at a time: it sets the process's readers variable and PIN source, and clears them when destroyed.

#include "tests/support/folders.h"

#include <optional>
#include <string>

namespace test {

class TokenReader {
public:
    explicit TokenReader(std::string pin = "1234");
    ~TokenReader();
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    /// What the user types at the next question; nothing is Cancel.
    void answer(std::optional<std::string> pin) { answer_ = std::move(pin); }
    [[nodiscard]] int questions() const { return questions_; }

    /// Takes the token out of the reader.
    void eject();
    /// Unplugs the reader, with the token in it.
    void unplug();
    /// Puts back what was taken out or unplugged.
    void plugIn();

    /// The passwords that the token refused in a row, wherever it is.
    [[nodiscard]] int refusals() const;

    /// The file or directory of the token under its number path, such as "A000/0001/0003".
    [[nodiscard]] bool holds(std::string_view numbers) const;

private:
    TempFolder folder_;
    std::string pin_;
    std::optional<std::string> answer_;
    int questions_ = 0;
};

}  // namespace test
