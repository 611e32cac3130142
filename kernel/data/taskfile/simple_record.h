#pragma once

#include "kernel/data/values/system_object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Money;
class OdbDate;

struct SimplePair {
    static constexpr std::size_t kMaxNameLength = 31;

    std::string name;
    std::string value;

    friend bool operator==(const SimplePair&, const SimplePair&) = default;
};

/// The name = value pairs of one record, in order. Names are case-sensitive and count by their first 31 characters.
class SimpleRecord : public SystemObject {
public:
    SimpleRecord() = default;

    /// SimpleRecord{{"NAME", name}, {"SUM", "100"}}
    SimpleRecord(std::initializer_list<SimplePair> pairs);

    /// Sets a pair. One whose value grows moves to the end of the record.
    void add(std::string_view name, std::string_view value);
    void add(std::string_view name, std::int64_t value);

    /// Appends a pair even when there is one of that name; lookups find the first.
    void addFix(std::string_view name, std::string_view value);

    /// Takes the other's pairs in place of its own; of two with one name the later wins.
    void set(const SimpleRecord& other);

    bool del(std::string_view name);
    bool del_item(int index);
    void clear() { pairs_.clear(); }

    [[nodiscard]] bool has(std::string_view name) const { return find(name) >= 0; }

    /// Empty when absent.
    [[nodiscard]] std::string asString(std::string_view name) const { return getStrField(name, {}); }

    /// The fallback serves only an absent pair, not an empty value.
    [[nodiscard]] std::string getStrField(std::string_view name, std::string_view fallback) const;

    /// The number that starts the value.
    [[nodiscard]] std::int32_t asInt(std::string_view name, std::int32_t fallback = 0) const;
    [[nodiscard]] std::int32_t asLong(std::string_view name) const { return asInt(name); }

    /// Zero when absent.
    [[nodiscard]] Money asMoney(std::string_view name) const;

    /// Today when absent.
    [[nodiscard]] OdbDate asDate(std::string_view name) const;

    /// The index of the first pair of that name, or -1.
    [[nodiscard]] int find(std::string_view name) const;

    /// Null outside the pairs; valid until the record changes.
    [[nodiscard]] const SimplePair* get(int index) const;

    [[nodiscard]] int getCount() const { return static_cast<int>(pairs_.size()); }
    [[nodiscard]] bool empty() const { return pairs_.empty(); }
    [[nodiscard]] auto begin() const { return pairs_.begin(); }
    [[nodiscard]] auto end() const { return pairs_.end(); }

    friend bool operator==(const SimpleRecord& left, const SimpleRecord& right) { return left.pairs_ == right.pairs_; }

private:
    std::vector<SimplePair> pairs_;
};

}  // namespace core
