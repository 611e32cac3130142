#pragma once

#include "tools/ukt_make/operations.h"

#include "tools/ukt_make/console.h"

#include <set>

namespace ukt_make {

struct ExtractionJob {
    std::string user;
    Parties parties;  ///< the sender is the bank
    std::string outFolder;
    std::set<int> types;
};

/// Decrypts the user's received documents of those types into the folder, and takes each that succeeded out of the
/// queue. Runs from the installation's folder. The exit code.
[[nodiscard]] ExitCode extractAnswers(const Operations& operations, const ExtractionJob& job);

/// A name that came from the bank, as a name in the output folder; empty when it cannot be one.
[[nodiscard]] std::string answerName(std::string_view source, std::string_view comment, int type);

}  // namespace ukt_make
