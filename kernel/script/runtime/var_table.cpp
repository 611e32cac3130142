/*
 * Keeps the names of a program in a deque, with an index by level and name that points into it. A
 * program being compiled gets its functions from add() and regFunc(), while for a loaded one
 * regFunc() only attaches entry points to entries that exist. bindLibrary() starts this by handing
 * the table to a library's registration function.
 */
#include "kernel/script/runtime/var_table.h"

#include "kernel/data/binding/binding.h"

namespace core {

v_def v_def::makeFunc(std::string_view name, QolType result, LibraryFunction entryPoint,
                      std::vector<QolType> parameters)
{
    v_def function{.name = std::string(name),
                   .type = result,
                   .flags = kFunction | kLibrary,
                   .address = 0,
                   .parameters = std::move(parameters),
                   .entryPoint = std::move(entryPoint)};
    if (name.find('@') != std::string_view::npos)
        function.flags |= kMethod;
    return function;
}

v_def& VarTable::add(v_def entry)
{
    const bool isFunction = entry.is(v_def::kFunction);
    const int level = isFunction ? 0 : entry.level;
    // Whatever number the entry brought is overwritten; functions count up from 0 in the order
    // they are added.
    entry.number = static_cast<std::int16_t>(isFunction ? functionCount_++ : -1);
    // Growing a deque at either end leaves its elements in place. The index depends on it, as its
    // pointers and the text of its keys lie inside the entries.
    v_def& added = level == 0 ? entries_.emplace_back(std::move(entry)) : entries_.emplace_front(std::move(entry));

    // In a source the later of two equal names holds; a library's type must not hide a loaded program's function.
    v_def*& indexed = levels_[level][added.name];
    // When binding, a name that is no function never displaces an earlier equal one, while a
    // function always takes the name.
    if (!indexed || isFunction || mode_ == Mode::Declare)
        indexed = &added;
    return added;
}

v_def* VarTable::find(std::string_view name, int level)
{
    if (const auto names = levels_.find(level); names != levels_.end()) {
        if (const auto found = names->second.find(name); found != names->second.end())
            return found->second;
    }
    // Falls back straight to level 0, without trying the levels between; the test for 0 ends the
    // recursion.
    return level == 0 ? nullptr : find(name, 0);
}

QolType VarTable::regType(std::string_view name, QolType base, std::int32_t value)
{
    // The first type registered over long (15) gets 0x010F, the second 0x020F, and baseOf() gives
    // 15 for both.
    const auto type = static_cast<QolType>(++typeCount_ << 8 | base);
    add({.name = std::string(name), .type = type, .flags = v_def::kType, .address = value});
    typeNames_.emplace(type, name);
    return type;
}

void VarTable::regFunc(v_def function)
{
    if (mode_ == Mode::Declare) {
        add(std::move(function));
        return;
    }
    // Goes through all entries because find() would give just one of several with this name. The
    // entry point is copied for the same reason. A function the program does not list is ignored.
    for (v_def& entry : entries_) {
        if (entry.is(v_def::kLibrary) && entry.name == function.name)
            entry.entryPoint = function.entryPoint;
    }
}

std::string VarTable::typeName(QolType type) const
{
    const auto found = typeNames_.find(type);
    return found == typeNames_.end() ? std::string() : found->second;
}

void VarTable::keepFunctionsOnly()
{
    // Moving the entries out empties the names that the old index refers to, so the whole table is
    // replaced. Registered types go too, and references from add() or find() no longer hold.
    VarTable functions(mode_);
    for (v_def& entry : entries_) {
        if (entry.is(v_def::kFunction))
            functions.add(std::move(entry));
    }
    *this = std::move(functions);
}

bool bindLibrary(std::string_view libraryFile, VarTable& table)
{
    // Null when the library or its registration entry cannot be found. What the registration
    // itself returns is not looked at.
    auto* registration = getFunction(libraryFile, kQolRegistration);
    if (registration)
        registration(table);
    return registration != nullptr;
}

}  // namespace core
