#pragma once

// The tree that a form file holds; see docs/formats/form-file.md.

#include "platform/os/encoding.h"

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

namespace formdesk {

/// A form that is damaged, or that the player cannot show. The text is UTF-8, for the author of the form.
struct FormError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// How deep components, lists and child forms may each nest.
inline constexpr int kMaxNesting = 32;

struct Property;
struct Value;

using Properties = std::vector<Property>;

struct Nil {};

struct Identifier {
    std::string name;
};

struct Set {
    std::vector<std::string> names;
};

struct Binary {
    std::string bytes;
};

struct List {
    std::vector<Value> values;
};

struct Collection {
    std::vector<Properties> items;
};

/// The accessors give zero or nothing for a value of another type.
struct Value {
    std::variant<Nil, bool, std::int64_t, double, WinText, Identifier, Set, Binary, List, Collection> data;

    template <class Type>
    [[nodiscard]] const Type* as() const
    {
        return std::get_if<Type>(&data);
    }

    [[nodiscard]] bool flag() const;
    [[nodiscard]] int number() const;
    [[nodiscard]] WinText text() const;
    [[nodiscard]] std::string_view identifier() const;

    /// The texts of a list.
    [[nodiscard]] std::vector<WinText> lines() const;

    /// One text property of every item of a collection.
    [[nodiscard]] std::vector<WinText> column(std::string_view property) const;
};

struct Property {
    std::string name;
    Value value;
};

/// The last value given for the name, or Nil.
[[nodiscard]] const Value& valueOf(const Properties& properties, std::string_view name);

struct Component {
    std::string className;
    std::string name;
    Properties properties;  ///< The order counts: FieldType resets Format.
    std::vector<Component> children;

    [[nodiscard]] const Value& operator[](std::string_view property) const { return valueOf(properties, property); }
};

}  // namespace formdesk
