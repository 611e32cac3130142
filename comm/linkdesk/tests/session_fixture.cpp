/*
 * Prepares the settings, the two modules and the channel that session tests start from, and reads
 * the journal back as digits. The constructor gives the transport library the address of the
 * fixture's plan, so what a test later writes into the plan takes effect without another call.
 */
#include "comm/linkdesk/tests/session_fixture.h"

#include "account/journal/journal.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/format_text.h"

namespace test {

SessionFixture::SessionFixture()
{
    core::getFunction(kTestTransport, kFollowPlan)(&plan);
    setSetting("Interface", "AutoSeans", "1");
    setSetting("SetMod", "Login", "demo");
    writeText(kUser + "scplug.ini", "[MODULE]\nNAME = first\nFILE = a.dll\n[MODULE]\nNAME = second\nFILE = b.dll\n");
    setChannel("Auth = 1\nSEANS_CODE = second\n");
}

// The keys land at the end of the [SEANS] section, so each needs its own line end.
void SessionFixture::setChannel(std::string_view keys, std::string_view library) const
{
    writeText(kUser + "mod_plug.ini",
              formatText("[SEANS]\nName = Учебная линия\nID = test\nFile = %s\nFunc = _START\n%s", library, keys));
}

int SessionFixture::runUnattended(const std::string& password)
{
    return core::getFunction(contracts::kSessionLibrary, contracts::kCallMakeSeance)(kAccountant, password);
}

std::string SessionFixture::journalKinds()
{
    account::ProtTable journal;
    std::string digits;
    // Kinds 0, 2 and 5 in table order give "025"; an empty journal gives an empty string.
    for (bool found = journal.getFirst(); found; found = journal.getNext())
        digits += journal.field(account::journal_column::kKind).asChar();
    return digits;
}

}  // namespace test
