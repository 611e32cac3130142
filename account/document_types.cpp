/*
 * Answers questions about document types from one registry file, which is read into a process-wide
 * task file by openInfo. The getters find a record's index by a linear search, fetch the record by
 * that index and read one key from it. Most go through textOf or numberOf, which supply the
 * default for an unknown type. Pointers from getInfo and getInfoByNum point into the registry, so
 * they must not be used after closeInfo.
 */
#include "account/document_types.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"

namespace account {
namespace {

constexpr std::string_view kTypesSection = "QTYPE";

core::SimpleTask& registry()
{
    static core::SimpleTask file;
    return file;
}

/// Leaves the section's cursor alone, so that a caller may look types up while it walks getInfo().
template <class Predicate>
int indexWhere(Predicate matches)
{
    // The index counts records in file order, which is what getInfoByNum expects. The first match
    // wins if several records fit.
    int index = 0;
    for (const core::SimpleRecord& record : registry().section(kTypesSection)) {
        if (matches(record))
            return index;
        ++index;
    }
    return kNoType;
}

int indexWith(std::string_view key, int value)
{
    return indexWhere([&](const core::SimpleRecord& record) { return record.asInt(key) == value; });
}

std::string textOf(int type, std::string_view key, bool exact = false, std::string_view ifUnknown = {})
{
    const core::SimpleRecord* record = getInfoByNum(getIDByType(type, exact));
    return record ? record->asString(key) : std::string(ifUnknown);
}

int numberOf(int type, std::string_view key, int ifUnknown)
{
    const core::SimpleRecord* record = getInfoByNum(getIDByType(type, false));
    return record ? record->asInt(key) : ifUnknown;
}

}  // namespace

bool openInfo()
{
    // A file without the section counts as a failure too. Closing then leaves no half-usable
    // registry, and every type is unknown.
    if (registry().readFile(getUserPath() + "qtype.dat") && registry().has(kTypesSection))
        return true;
    closeInfo();
    return false;
}

void closeInfo()
{
    registry().close();
}

core::SimpleSection* getInfo()
{
    return registry().get(kTypesSection);
}

core::SimpleRecord* getInfoByNum(int index)
{
    core::SimpleSection* types = getInfo();
    return types ? types->at(index) : nullptr;
}

int getTypeByID(int index)
{
    const core::SimpleRecord* record = getInfoByNum(index);
    return record ? record->asInt("TYPE") : kNoType;
}

int getIDByType(int type, bool exact)
{
    const int index = indexWith("TYPE", type);
    // The type's own record comes first. If type 5 has none but the record of type 4 has BACK 5,
    // the result is the index of type 4's record, or kNoType when `exact` is set.
    return index != kNoType || exact ? index : isAnswer(type);
}

int isAnswer(int type)
{
    return indexWith("BACK", type);
}

int getTypeByName(std::string_view name)
{
    return getTypeByID(indexWhere([&](const core::SimpleRecord& record) { return record.asString("TNAME") == name; }));
}

int task2stat(int n, int menu)
{
    return getTypeByID(indexWhere([&](const core::SimpleRecord& record) {
        // The countdown stands last so that only records of this menu with a non-zero TYPE use it
        // up. With n = 1 the first such record lowers it to 0 and the second is returned.
        return record.asInt("MENU") == menu && record.asInt("TYPE") != 0 && n-- == 0;
    }));
}

std::string getNameByType(int type)
{
    const std::string name = textOf(type, "TNAME");
    // A record with an empty TNAME gives "Unknown" as well, whereas getQueryName uses its default
    // only when there is no record.
    return name.empty() ? "Unknown" : name;
}

std::string getQueryName(int type)
{
    return textOf(type, "NAME", false, "Неопознанное сообщение"_dos);
}

QueueStatus getStatusByType(int type)
{
    return QueueStatus{numberOf(type, "STAT", static_cast<int>(QueueStatus::NeedsAnySignature))};
}

std::string getViewByType(int type, bool exact)
{
    return textOf(type, "VIEW", exact);
}

std::string getDLLByType(int type, bool exact)
{
    return textOf(type, "DLL", exact);
}

std::string getPrintByType(int type)
{
    return textOf(type, "PRINT");
}

std::string getStepByType(int type)
{
    return textOf(type, "STEP");
}

int getPIFbyType(int type)
{
    return numberOf(type, "PIF", kNoType);
}

int getPIFFlag(int type)
{
    return numberOf(type, "PFLG", kNoType);
}

int getACPTFlag(int type)
{
    return numberOf(type, "ACPT", kNoType);
}

int getProcByType(int type)
{
    return numberOf(type, "PROC", 0);
}

int getAREF(int type)
{
    return numberOf(type, "AREF", 0);
}

int getAFLAG(int type)
{
    return numberOf(type, "AFLAG", 0);
}

}  // namespace account
