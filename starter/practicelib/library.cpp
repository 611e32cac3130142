// What the practice installation's scripts need beside the product's own script libraries.

#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/data_container.h"
#include "kernel/script/owned_objects.h"
#include "kernel/script/script_library.h"
#include "platform/os/encoding.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_system.h"

#include <sstream>

namespace {

using core::DataContainer;

struct TextFile : core::SystemObject {
    std::istringstream lines;
};

core::OwnedObjects<DataContainer> trees;
core::OwnedObjects<core::SimpleTask> documents;
core::OwnedObjects<TextFile> textFiles;

/// Places count from 0; what lies outside the text is empty.
std::string part(std::string text, int first, int count)
{
    return first < 0 || count < 0 || first > std::ssize(text) ? std::string() : text.substr(first, count);
}

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text.erase(0, text.find_first_not_of(' '));
}

std::string replaced(std::string text, std::string_view sought, std::string_view replacement)
{
    for (std::size_t at = 0; !sought.empty() && (at = text.find(sought, at)) != text.npos; at += replacement.size())
        text.replace(at, sought.size(), replacement);
    return text;
}

void addTexts(core::ScriptLibrary& library)
{
    library.add("length", [](std::string text) -> int { return std::ssize(text); });
    library.add("part", part);
    library.add("trimmed", trimmed);
    library.add("replaced", replaced);
    library.add("writeText", [](std::string_view path, std::string text) { return platform::writeFile(path, text); });
}

void addDocuments(core::ScriptLibrary& library)
{
    library.add("recordCount", [](std::string_view path, std::string_view section) {
        return core::readTask(path).section(section).getCount();
    });
    library.add("recordText", [](std::string_view path, std::string_view section, int index, std::string_view key) {
        const core::SimpleTask document = core::readTask(path);
        const core::SimpleRecord* record = document.section(section).at(index);
        return record ? record->asString(key) : std::string();
    });
}

/// Takes UTF-8 as well as cp866: the bytes that begin its Russian letters are rare frame characters in cp866.
TextFile* openText(std::string_view path)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::optional<std::string> bytes = platform::readFile(path);
    if (!bytes)
        return nullptr;
    if (bytes->starts_with(kByteOrderMark))
        bytes->erase(0, kByteOrderMark.size());
    const bool isUtf8 = bytes->find("\xD0") != bytes->npos || bytes->find("\xD1") != bytes->npos;

    TextFile* file = textFiles.make();
    file->lines.str(isUtf8 ? WIN2DOS(platform::winFromUtf8(*bytes)) : *bytes);
    return file;
}

void addTextFiles(core::ScriptLibrary& library)
{
    library.add("openText", openText);
    library.add("readLine", [](TextFile& file, std::string& line) {
        const bool found = !std::getline(file.lines, line).fail();
        line = core::delLineEnd(line);
        return found;
    });
    library.add("closeText", [](TextFile* file) { textFiles.free(file); });
    library.add("appendText",
                [](std::string_view path, std::string text) { return platform::appendToFile(path, text); });

    // Takes the text up to the separator off the rest.
    library.add("cutCell", [](std::string& rest, std::string_view separator) {
        const std::string cell = rest.substr(0, rest.find(separator));
        rest.erase(0, cell.size() + separator.size());
        return trimmed(cell);
    });
}

void addRecords(core::ScriptLibrary& library)
{
    using core::SimpleRecord;
    using core::SimpleTask;
    library.add("newDocument", [] { return documents.make(); });
    library.add("readDocument", [](SimpleTask& document, std::string_view path) { return document.readFile(path); });
    library.add("writeDocument", [](SimpleTask& document, std::string_view path) { return document.writeFile(path); });
    library.add("deleteDocument", [](SimpleTask* document) { documents.free(document); });
    library.add("addRecord",
                [](SimpleTask& document, std::string_view section) { return &document.add(section).add(); });
    library.add("recordAt", [](SimpleTask& document, std::string_view section, int index) {
        return document.has(section) ? document.get(section)->at(index) : nullptr;
    });
    library.add("currentRecord", [](SimpleTask& document) { return document.get() ? document.get()->get() : nullptr; });
    library.add("valueIn", [](SimpleRecord& record, std::string_view key) { return record.asString(key); });
    library.add("setValue",
                [](SimpleRecord& record, std::string_view key, std::string text) { record.add(key, text); });
}

void addTrees(core::ScriptLibrary& library)
{
    library.add("newTree", [] { return trees.make(); });
    library.add("setTreeText",
                [](DataContainer& tree, std::string_view path, std::string text) { tree.set(path, text); });
    library.add("deleteTree", [](DataContainer* tree) { trees.free(tree); });
}

}  // namespace

EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
{
    return platform::guardExport(0, [&] {
        core::ScriptLibrary library(table);
        addTexts(library);
        addDocuments(library);
        addTextFiles(library);
        addRecords(library);
        addTrees(library);
        return 1;
    });
}
CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);
