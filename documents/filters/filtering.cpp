/*
 * Walks the queue's filtered records and collects the positions of those that pass in a memory
 * table, keyed by the filter's sort records. Each record is judged by the conditions found for its
 * type, then by whether its file exists, and last by a function from the library serving that
 * type. That function gets the row being built, so clearing, checking, setting the position and
 * inserting must keep this order. Both the check and the stored position concern the queue's
 * current record, so nothing between them may move the queue.
 */
#include "documents/filters/filtering.h"

#include "account/document_types.h"
#include "account/ext_dbf_table.h"
#include "account/user.h"
#include "documents/filters/filter_task.h"
#include "documents/lists/document_files.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/document_hooks.h"

namespace docdesk {
namespace {

constexpr std::string_view kDocumentTrace = "std_cdf";
constexpr int kLongestSortText = 255;

// The first character of "Type" picks the field type, and an unlisted one gives a string. Only
// strings use "Size", held to 1 to 255: 0 becomes 1 and 400 becomes 255.
core::DFieldDef sortField(const core::DTable& table, const core::SimpleRecord& sort)
{
    const std::string name = sort.asString("Field");
    switch (sort.asString("Type")[0]) {
    case core::LogAtom::kDate:
        return table.makeDef(name, core::FT_DATE);
    case core::LogAtom::kMoney:
        return table.makeDef(name, core::FT_MONEY);
    case core::LogAtom::kNumber:
        return table.makeDef(name, core::FT_LONG);
    default:
        return table.makeDef(name, core::FT_STRING, std::clamp(sort.asInt("Size"), 1, kLongestSortText));
    }
}

std::unique_ptr<core::MemoryTable> makeExtTable(const FilterTask& filter)
{
    auto table = std::make_unique<core::MemoryTable>();
    table->newField(table->makeDef(account::kPositionField, core::FT_LONG));

    for (const core::SimpleRecord& sort : filter.sorting) {
        // The cut name serves the duplicate test and the look-up below. A record with an empty or
        // already present name adds no field, because `newField` is tried last.
        const std::string name = sort.asString("Field").substr(0, core::DFieldDef::kMaxName);
        if (name.empty() || table->hasField(name) || !table->newField(sortField(*table, sort)))
            continue;
        // The key is made with the first accepted field, so a filter without sorting gets none.
        // Segments follow the order of the records: A, empty, A, B gives a key of A, then B.
        // Duplicates are allowed since documents may share sort values.
        if (table->getKeyCount() == 0)
            table->newKey(core::KeyFlags::Duplicates);
        table->newSegment(table->field(name));
    }
    return table->createStruct("__FILTER__") ? std::move(table) : nullptr;
}

/// An answer is judged by the conditions of the request that it answers.
core::LogFilter* conditionsFor(const FilterTask& filter, int type)
{
    account::zbr_log(kDocumentTrace, "1");
    core::LogFilter* own = filter.hasType(type);
    account::zbr_log(kDocumentTrace, "2");
    if (own)
        return own;
    // Reached only when the type has no conditions of its own. The request may have none either,
    // and the null then rejects the document.
    const int request = account::getTypeByID(account::isAnswer(type));
    account::zbr_log(kDocumentTrace, formatText("3 type = %d", type));
    account::zbr_log(kDocumentTrace, formatText("4 type = %d", request));
    return filter.hasType(request);
}

/// Numbers the steps of one check in the trace, in the order they are reached, from the one after the look-up.
class CheckSteps {
public:
    void reached() { account::zbr_log(kDocumentTrace, std::to_string(next_++)); }

private:
    static constexpr int kFirstAfterLookUp = 5;
    int next_ = kFirstAfterLookUp;
};

/// The type's library also fills the sort fields of `extra`. A check that reaches the library traces the steps 5 to 21.
bool checkDocFilter(const FilterTask& filter, core::DTable& queue, std::string_view folder, account::QueueBase base,
                    core::DTable& extra)
{
    const account::QueueRow row(queue);
    core::LogFilter* conditions = conditionsFor(filter, row.type());
    // The last number in the trace tells the way out: 5 no conditions, 8 no name, 10 a refused
    // name, 12 no file, 13 empty conditions, 18 no check function, 20 rejected, 21 passed.
    CheckSteps step;
    step.reached();
    if (!conditions)
        return false;
    step.reached();

    const bool received = isReadFromDest(base);
    step.reached();
    const std::string name = received ? row.dest() : row.source();
    step.reached();
    if (name.empty())
        return false;
    step.reached();
    const auto path = platform::joinPlainName(folder, name);
    step.reached();
    if (!path)
        return false;
    step.reached();
    const bool exists = platform::isFile(*path);
    step.reached();
    if (!exists)
        return false;
    step.reached();
    // Empty conditions pass without the library, so the sort fields stay as `clear()` left them.
    if (conditions->empty())
        return true;
    step.reached();

    // Taken from the conditions and not from the row, because an answer may be judged by its
    // request's.
    const int type = conditions->documentType();
    step.reached();
    const std::string library = wxf::servingLibrary(type, received);
    step.reached();
    const core::Module module = core::getModule(library);
    step.reached();
    auto* check = core::getFunction(module, wxf::kCheckFilterDoc);
    step.reached();
    if (!check)
        return true;
    step.reached();
    // A trace that ends at 19 points at the type's own check.
    const bool passes = check(*conditions, queue, *path, received, &extra);
    step.reached();
    if (!passes)
        return false;
    step.reached();
    return true;
}

}  // namespace

std::unique_ptr<core::DTable> selectDocuments(const FilterTask& filter, core::DTable& queue, std::string_view folder,
                                              account::QueueBase base)
{
    account::zbr_log(kFilterTrace, "1");
    auto extra = makeExtTable(filter);
    if (!extra)
        return nullptr;

    account::zbr_log(kFilterTrace, "2");
    for (bool found = queue.getFirstFilter(); found; found = queue.getNextFilter()) {
        account::zbr_log(kFilterTrace, "clear");
        // Without this, sort values written for a rejected document would remain for the next one.
        extra->clear();
        if (!checkDocFilter(filter, queue, folder, base, *extra))
            continue;
        account::zbr_log(kFilterTrace, "find");
        extra->field(account::kPositionField) = queue.getPos();
        extra->insertRecord();
    }
    return extra;
}

}  // namespace docdesk
