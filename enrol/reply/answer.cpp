/*
 * Turns numbers into an answer's entry names and role bits: 0 gives "cacert0.pem", listed type 3
 * gives 2.
 */
#include "enrol/reply/answer.h"

namespace enrolreply {

std::string numberedAuthorityEntry(int number)
{
    return "cacert" + std::to_string(number) + ".pem";
}

int roleOf(int listedType)
{
    switch (listedType) {
    case 1:
        return 8;
    case 2:
        return 4;
    case 3:
        return 2;
    default:
        return 0;
    }
}

}  // namespace enrolreply
