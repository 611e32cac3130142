/*
 * Loads libraries and looks up their functions, leaving the reason for a failure in a text that
 * belongs to the calling thread. Each load or lookup replaces that text, so read it before the
 * next request.
 */
#include "kernel/data/binding/binding.h"

#include "kernel/data/text/text.h"
#include "platform/os/format_text.h"

namespace core {
namespace {

thread_local std::string errorText;

}  // namespace

Module getModule(std::string_view library)
{
    errorText.clear();
    platform::LoadError error;
    const Module module = platform::Library::load(library, &error);
    if (!module)
        errorText = formatText("Невозможно загрузить %s [%d] [%s]"_dos, strLower(library), error.number, error.message);
    return module;
}

void* getFunction(const Module& module, std::string_view name)
{
    if (!module) {
        // The reason why the library did not load says more.
        if (errorText.empty())
            errorText = std::string("Обращение к незагруженному модулю"_dos);
        // When getModule() has just failed, its text is still here and reaches the caller
        // unchanged.
        return nullptr;
    }
    void* address = module->symbol(name);
    // A successful lookup empties the text.
    errorText = address ? "" : formatText("Ошибка получения динамической функции %s"_dos, name);
    return address;
}

void* getFunction(std::string_view library, std::string_view name)
{
    return getFunction(getModule(library), name);
}

std::string getDLLError()
{
    return errorText;
}

}  // namespace core
