/*
 * Joins variadic arguments into one text and finds the script type of a C++ class, a plain pointer
 * if none was added.
 */
#include "kernel/script/script_library.h"

namespace core {

std::string VarArgs::joined() const
{
    std::string text;
    for (const QolValue& value : *this)
        text += value.asString();
    return text;
}

QolType ScriptLibrary::handleType(std::type_index object) const
{
    const auto found = types_.find(object);
    return found == types_.end() ? QolType{qol::kPointer} : found->second;
}

}  // namespace core
