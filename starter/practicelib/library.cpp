// What the practice installation's scripts need beside the product's own script libraries.

#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/values/data_container.h"
#include "kernel/script/owned_objects.h"
#include "kernel/script/script_library.h"
#include "platform/os/file_system.h"

namespace {

using core::DataContainer;

core::OwnedObjects<DataContainer> trees;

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

void addTexts(core::ScriptLibrary& library)
{
    library.add("length", [](std::string text) -> int { return std::ssize(text); });
    library.add("part", part);
    library.add("trimmed", trimmed);
    library.add("writeText", [](std::string_view path, std::string text) { return platform::writeFile(path, text); });
}

/// Empty when it cannot be read.
core::SimpleTask documentAt(std::string_view path)
{
    core::SimpleTask document;
    return document.readFile(path) ? document : core::SimpleTask();
}

void addDocuments(core::ScriptLibrary& library)
{
    library.add("recordCount", [](std::string_view path, std::string_view section) {
        return documentAt(path).section(section).getCount();
    });
    library.add("recordText", [](std::string_view path, std::string_view section, int index, std::string_view key) {
        const core::SimpleTask document = documentAt(path);
        const core::SimpleRecord* record = document.section(section).at(index);
        return record ? record->asString(key) : std::string();
    });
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
    core::ScriptLibrary library(table);
    addTexts(library);
    addDocuments(library);
    addTrees(library);
    return 1;
}
CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);
