#pragma once

#include "kernel/data/values/system_object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

/// A node of a property tree, reached by paths such as "a.b[3].c". A path ends at a blank or '='.
/// A list keeps a value of its own as well: in its unnamed property, written "*", or in its element 0.
/// References to nodes stay valid until a node above them is cleared.
class DataContainer : public SystemObject {
public:
    enum class Kind : std::uint8_t { Empty = 0, Number = 1, Text = 2, Properties = 4, Elements = 5 };
    using Visitor = std::function<void(int depth, const std::string& path, const DataContainer& leaf)>;

    DataContainer() = default;
    DataContainer(const DataContainer& source);

    /// Null when a name is missing. Elements that the path names by index are created.
    [[nodiscard]] DataContainer* find(std::string_view path);

    /// Creates nothing: null for a missing element too.
    [[nodiscard]] const DataContainer* find(std::string_view path) const;

    /// Creates whatever is missing.
    DataContainer& add(std::string_view path);
    DataContainer& operator[](std::string_view path) { return add(path); }
    [[nodiscard]] DataContainer* ptr() { return this; }

    /// Makes the node a list of elements if it is none. A negative index gives the node itself.
    DataContainer& operator[](int index);

    /// Appends a property even when the name is taken; lookups find the first. An empty name is the unnamed one.
    DataContainer& addProp(std::string_view name);

    void set(std::string_view path, std::int32_t number) { add(path) = number; }
    void set(std::string_view path, std::string_view text) { add(path) = text; }

    /// Copies the source's values in among those already there. The source may be null, or a node of this tree.
    void set(std::string_view path, const DataContainer* source);

    /// Assignment sets the node's own value and keeps its children.
    DataContainer& operator=(std::int32_t number);
    DataContainer& operator=(std::string_view text);
    DataContainer& operator=(const DataContainer& source);

    /// These replace the children too.
    DataContainer& operator<<=(std::int32_t number);
    DataContainer& operator<<=(std::string_view text);
    DataContainer& operator<<=(const DataContainer& source);

    /// 0 or empty text when there is no value.
    [[nodiscard]] std::int32_t asNumber(std::string_view path = {}) const;
    [[nodiscard]] std::string asString(std::string_view path = {}) const;

    [[nodiscard]] bool hasValue() const;
    [[nodiscard]] bool isNull() const { return !hasValue(); }
    [[nodiscard]] Kind getType() const;

    /// The number of properties or element slots; 1 for a node that is no list.
    [[nodiscard]] int getRange() const;

    void clear(std::string_view path = {});

    /// Visits every number and text in order. The value of "a.b" has the path "a.b.*" and the depth 1.
    void forEach(const Visitor& visit) const { walk(visit, 0, {}); }

    /// The path of the last value that has a step ".name" in it (".*" for an empty name); empty when none has.
    [[nodiscard]] std::string search(std::string_view name) const;

private:
    struct Property {
        std::string name;
        std::unique_ptr<DataContainer> node;
    };
    using Properties = std::vector<Property>;
    using Elements = std::map<int, std::unique_ptr<DataContainer>>;
    using Content = std::variant<std::monostate, std::int32_t, std::string, Properties, Elements>;

    [[nodiscard]] const DataContainer* property(std::string_view name) const;
    [[nodiscard]] const DataContainer* element(int index) const;
    [[nodiscard]] const DataContainer* ownValue() const;
    DataContainer* resolve(std::string_view path, bool createNames);
    DataContainer& propertyOrNew(std::string_view name);
    DataContainer& makeOwnValue();
    std::unique_ptr<DataContainer> takeContent();
    void merge(const DataContainer& source);
    void walk(const Visitor& visit, int depth, const std::string& path) const;

    Content content_;
};

}  // namespace core
