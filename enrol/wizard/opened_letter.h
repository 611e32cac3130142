#pragma once

// A registration letter opened to be looked at or printed: its message read into the data module, and the
// certificate requests it carries extracted into the user folder for as long as it stays open.

#include <string>
#include <string_view>
#include <vector>

namespace enrolwizard {

class Tdm;

class OpenedLetter {
public:
    /// Reads into the data module, which must outlive it.
    explicit OpenedLetter(Tdm& module) : module_(module) {}
    /// Deletes the requests it extracted.
    ~OpenedLetter();
    OpenedLetter(const OpenedLetter&) = delete;
    OpenedLetter& operator=(const OpenedLetter&) = delete;

    /// Reads the letter into the data module. False, after the error is shown, when it cannot be read at all; a letter
    /// without a message leaves the tables empty.
    bool load(std::string_view path);

    /// The files that it extracted, which live until it is closed.
    [[nodiscard]] const std::vector<std::string>& extracted() const { return extracted_; }

private:
    Tdm& module_;
    std::vector<std::string> extracted_;
};

}  // namespace enrolwizard
