#pragma once

// The paper registration forms of the data module's certificate requests, which the organisation signs for the bank.

#include <string_view>

namespace enrolwizard {

class Tdm;

inline constexpr std::string_view kRequestForm = "data\\enrolwizard.sds";

/// Prints every request's form, all of them `copies` times, into the batch that the caller has opened in the document
/// lists. What cannot be read of a request is told and printed empty.
void printRequestForms(const Tdm& data, int copies);

}  // namespace enrolwizard
