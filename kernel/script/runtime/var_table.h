#pragma once

#include "kernel/data/binding/export.h"
#include "kernel/script/runtime/qol_type.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace core {

class ProgramStack;

using LibraryFunction = std::function<void(ProgramStack&)>;

/// One name of a program.
struct v_def {
    enum Flag : std::uint16_t {
        kVariable = 0x01,
        kType = 0x04,
        kFunction = 0x08,
        kLabel = 0x10,
        kLibrary = 0x80,
        kInitialised = 0x100,
        kVariadic = 0x200,
        kMethod = 0x400,
    };

    static constexpr std::int32_t kNoAddress = -1;

    // These begin the names of the functions that run when a program is loaded and when it is closed.
    static constexpr std::string_view kInitialPrefix = "$init$";
    static constexpr std::string_view kFinalPrefix = "$fin$";

    // What a program file has room for.
    static constexpr std::size_t kMaxName = 65;
    static constexpr std::size_t kMaxParameters = 48;

    /// A library function. A name of the form function@type makes it a method of that type.
    [[nodiscard]] static v_def makeFunc(std::string_view name, QolType result, LibraryFunction entryPoint,
                                        std::vector<QolType> parameters = {});

    [[nodiscard]] bool is(Flag flag) const { return (flags & flag) != 0; }

    std::string name;
    QolType type = qol::kVoid;  ///< Of a function, its result.
    std::uint16_t flags = 0;
    std::int16_t level = 0;             ///< The scope; functions are found at 0 whatever it says.
    std::int32_t address = kNoAddress;  ///< A function's code address or a variable's stack address.
    std::vector<QolType> parameters;
    std::int16_t number = 0;           ///< Of a function, given by the table; -1 for other names.
    std::int16_t requiredVarArgs = 0;  ///< The least number of arguments after the parameters.

    /// Only a library sets it; it never comes from a file.
    LibraryFunction entryPoint;
};

/// The names of a program. An entry stays in place until it is removed.
class VarTable {
public:
    /// A loaded program knows its functions already: libraries only bind them.
    enum class Mode { Declare, Bind };

    VarTable() = default;
    explicit VarTable(Mode mode) : mode_(mode) {}
    VarTable(VarTable&&) = default;
    VarTable& operator=(VarTable&&) = default;

    /// A local name goes to the front, any other to the end.
    v_def& add(v_def entry);

    /// Looks at the level, then among the globals. Null when the name is unknown.
    [[nodiscard]] v_def* find(std::string_view name, int level = 0);

    /// Gives the new type's word: the base with the count of types so far in the high byte.
    QolType regType(std::string_view name, QolType base, std::int32_t value = 0);
    void regFunc(v_def function);

    /// Empty unless a registered type has exactly this word.
    [[nodiscard]] std::string typeName(QolType type) const;

    /// Leaves what a compiled program keeps: each function, at the index of its number.
    void keepFunctionsOnly();

    [[nodiscard]] const std::deque<v_def>& entries() const { return entries_; }

private:
    Mode mode_ = Mode::Declare;
    std::deque<v_def> entries_;
    std::unordered_map<int, std::unordered_map<std::string_view, v_def*>> levels_;
    std::unordered_map<QolType, std::string> typeNames_;
    int functionCount_ = 0;
    int typeCount_ = 0;
};

/// What a script library exports: the entry that fills a table, and a description for people.
inline constexpr Export<int(VarTable&)> kQolRegistration{"_QOL_REGISTRATION"};
inline constexpr Export<std::string_view()> kQolLibInfo{"_QOL_LIBINFO"};

/// False when the library is missing or is no script library.
[[nodiscard]] bool bindLibrary(std::string_view libraryFile, VarTable& table);

}  // namespace core
