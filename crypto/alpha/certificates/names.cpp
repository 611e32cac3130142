/*
 * Copies the eight name fields between the contract's structure and a certificate's name, in both
 * directions through one field list. Each direction brings its own test for a field that is to be
 * skipped.
 */
#include "crypto/alpha/certificates/names.h"

#include "kernel/data/text/text.h"

namespace sealalpha {
namespace {

template <class From, class To, class Copy>
void eachField(From& from, To& to, const Copy& copy)
{
    // A field added to both structures has to be added here too, or neither direction carries it.
    copy(from.country, to.country);
    copy(from.stateOrProvince, to.stateOrProvince);
    copy(from.locality, to.locality);
    copy(from.organization, to.organization);
    copy(from.organizationalUnit, to.organizationalUnit);
    copy(from.title, to.title);
    copy(from.commonName, to.commonName);
    copy(from.email, to.email);
}

}  // namespace

platform::certs::NameRecord subjectOf(const contracts::NameFields& fields)
{
    platform::certs::NameRecord subject;
    eachField(fields, subject, [](const WinText& from, WinText& to) {
        // A skipped field stays empty, as `subject` starts out empty.
        if (core::notEmpty(from.bytes()))
            to = from;
    });
    return subject;
}

void copyPresent(const platform::certs::NameRecord& name, contracts::NameFields& fields)
{
    eachField(name, fields, [](const WinText& from, WinText& to) {
        if (!from.empty())
            to = from;
    });
}

}  // namespace sealalpha
