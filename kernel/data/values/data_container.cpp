#include "kernel/data/values/data_container.h"

#include "kernel/data/values/characters.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace core {
namespace {

constexpr std::string_view kOwnValue = "*";

/// An index, or else a name.
struct Step {
    std::optional<int> index;
    std::string_view name;
};

std::string_view takeUntil(std::string_view& path, std::string_view stops)
{
    const std::string_view taken = path.substr(0, path.find_first_of(stops));
    path.remove_prefix(taken.size());
    return taken;
}

bool skip(std::string_view& path, char mark)
{
    const bool present = path.starts_with(mark);
    path.remove_prefix(present ? 1 : 0);
    return present;
}

std::optional<Step> takeStep(std::string_view& path)
{
    if (path.empty() || path.front() == ' ' || path.front() == '=')
        return std::nullopt;
    if (skip(path, '[')) {
        const int index = leadingNumber(takeUntil(path, "]"));
        skip(path, ']');
        return Step{index, {}};
    }
    skip(path, '.');
    return Step{std::nullopt, takeUntil(path, ".[ =")};
}

std::string_view storedName(std::string_view name)
{
    return name.empty() ? kOwnValue : name;
}

bool hasStep(std::string_view path, std::string_view step)
{
    for (auto at = path.find(step); at != path.npos; at = path.find(step, at + 1)) {
        const std::string_view rest = path.substr(at + step.size());
        if (rest.empty() || rest.find_first_of(" [.") == 0)
            return true;
    }
    return false;
}

}  // namespace

DataContainer::DataContainer(const DataContainer& source) : SystemObject()
{
    merge(source);
}

DataContainer* DataContainer::find(std::string_view path)
{
    return resolve(path, false);
}

DataContainer& DataContainer::add(std::string_view path)
{
    return *resolve(path, true);
}

const DataContainer* DataContainer::find(std::string_view path) const
{
    const DataContainer* node = this;
    for (auto step = takeStep(path); step && node; step = takeStep(path))
        node = step->index ? node->element(*step->index) : node->property(step->name);
    return node;
}

DataContainer* DataContainer::resolve(std::string_view path, bool createNames)
{
    DataContainer* node = this;
    for (auto step = takeStep(path); step && node; step = takeStep(path)) {
        if (step->index)
            node = &(*node)[*step->index];
        else if (createNames)
            node = &node->propertyOrNew(step->name);
        else
            node = const_cast<DataContainer*>(node->property(step->name));
    }
    return node;
}

const DataContainer* DataContainer::property(std::string_view name) const
{
    if (const auto* properties = std::get_if<Properties>(&content_)) {
        const auto found = std::ranges::find(*properties, storedName(name), &Property::name);
        return found == properties->end() ? nullptr : found->node.get();
    }
    if (getType() == Kind::Elements)
        return element(0)->property(name);
    return storedName(name) == kOwnValue ? this : nullptr;
}

const DataContainer* DataContainer::element(int index) const
{
    const auto* elements = std::get_if<Elements>(&content_);
    // A node that is no list yet is its own element 0.
    if (index < 0 || (index == 0 && !elements))
        return this;
    return elements && elements->contains(index) ? elements->at(index).get() : nullptr;
}

DataContainer& DataContainer::propertyOrNew(std::string_view name)
{
    const DataContainer* found = property(name);
    return found ? const_cast<DataContainer&>(*found) : addProp(name);
}

DataContainer& DataContainer::operator[](int index)
{
    if (index < 0)
        return *this;
    if (getType() != Kind::Elements) {
        auto former = takeContent();
        content_.emplace<Elements>()[0] = std::move(former);
    }
    auto& slot = std::get<Elements>(content_)[index];
    if (!slot)
        slot = std::make_unique<DataContainer>();
    return *slot;
}

DataContainer& DataContainer::addProp(std::string_view name)
{
    if (getType() == Kind::Elements)
        return (*this)[0].addProp(name);
    if (getType() != Kind::Properties) {
        Properties properties;
        if (getType() != Kind::Empty)
            properties.push_back({std::string(kOwnValue), takeContent()});
        content_ = std::move(properties);
    }
    auto& properties = std::get<Properties>(content_);
    properties.push_back({std::string(storedName(name)), std::make_unique<DataContainer>()});
    return *properties.back().node;
}

std::unique_ptr<DataContainer> DataContainer::takeContent()
{
    auto node = std::make_unique<DataContainer>();
    node->content_ = std::exchange(content_, {});
    return node;
}

const DataContainer* DataContainer::ownValue() const
{
    const DataContainer* own = property(kOwnValue);
    return own && own != this ? own->ownValue() : own;
}

DataContainer& DataContainer::makeOwnValue()
{
    DataContainer& own = propertyOrNew(kOwnValue);
    return &own == this ? own : own.makeOwnValue();
}

void DataContainer::set(std::string_view path, const DataContainer* source)
{
    if (!source || source->getType() == Kind::Empty)
        return;
    const DataContainer snapshot(*source);
    add(path).merge(snapshot);
}

/// The source must not be part of this tree.
void DataContainer::merge(const DataContainer& source)
{
    source.forEach([this](int, const std::string& path, const DataContainer& leaf) {
        if (leaf.getType() == Kind::Number)
            set(path, leaf.asNumber());
        else
            set(path, leaf.asString());
    });
}

DataContainer& DataContainer::operator=(std::int32_t number)
{
    makeOwnValue().content_ = number;
    return *this;
}

DataContainer& DataContainer::operator=(std::string_view text)
{
    makeOwnValue().content_ = std::string(text);
    return *this;
}

DataContainer& DataContainer::operator=(const DataContainer& source)
{
    set({}, &source);
    return *this;
}

DataContainer& DataContainer::operator<<=(std::int32_t number)
{
    content_ = number;
    return *this;
}

DataContainer& DataContainer::operator<<=(std::string_view text)
{
    content_ = std::string(text);
    return *this;
}

DataContainer& DataContainer::operator<<=(const DataContainer& source)
{
    DataContainer snapshot(source);
    content_ = std::move(snapshot.content_);
    return *this;
}

std::int32_t DataContainer::asNumber(std::string_view path) const
{
    return leadingNumber(asString(path));
}

std::string DataContainer::asString(std::string_view path) const
{
    const DataContainer* node = find(path);
    if (!node || !node->hasValue())
        return {};
    const Content& value = node->ownValue()->content_;
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? std::to_string(*number) : std::get<std::string>(value);
}

bool DataContainer::hasValue() const
{
    const DataContainer* own = ownValue();
    return own && own->getType() != Kind::Empty;
}

DataContainer::Kind DataContainer::getType() const
{
    constexpr Kind kKindsOfContent[] = {Kind::Empty, Kind::Number, Kind::Text, Kind::Properties, Kind::Elements};
    return kKindsOfContent[content_.index()];
}

int DataContainer::getRange() const
{
    if (const auto* properties = std::get_if<Properties>(&content_))
        return static_cast<int>(properties->size());
    if (const auto* elements = std::get_if<Elements>(&content_))
        return std::min(elements->rbegin()->first, std::numeric_limits<int>::max() - 1) + 1;
    return 1;
}

void DataContainer::clear(std::string_view path)
{
    if (DataContainer* node = find(path))
        node->content_ = {};
}

void DataContainer::walk(const Visitor& visit, int depth, const std::string& path) const
{
    const auto pathTo = [&](std::string_view name) { return path + (path.empty() ? "" : ".") + std::string(name); };
    if (const auto* properties = std::get_if<Properties>(&content_)) {
        for (const auto& [name, node] : *properties)
            node->walk(visit, path.empty() ? depth : depth + 1, pathTo(name));
    } else if (const auto* elements = std::get_if<Elements>(&content_)) {
        for (const auto& [index, node] : *elements)
            node->walk(visit, depth + 1, path + '[' + std::to_string(index) + ']');
    } else if (getType() != Kind::Empty) {
        visit(depth, path.ends_with(kOwnValue) ? path : pathTo(kOwnValue), *this);
    }
}

std::string DataContainer::search(std::string_view name) const
{
    const std::string step = std::string(".").append(storedName(name));
    std::string last;
    forEach([&](int, const std::string& path, const DataContainer&) {
        if (hasStep(path, step))
            last = path;
    });
    return last;
}

}  // namespace core
