#pragma once

#include "kernel/data/values/field.h"

#include <memory>
#include <vector>

namespace core {

/// An ordered list of values, above all the arguments of a script function, which writes its results back into them.
class VarList : public SystemObject {
public:
    // Each of these appends a new value of the matching type and returns it.

    DField& add(char byte);
    DField& add(unsigned char byte) { return add(static_cast<char>(byte)); }

    /// A script's `int`, which has 16 bits. Anything larger needs addLong.
    DField& add(int number);
    DField& addLong(std::int32_t number);
    DField& add(std::string_view text);
    DField& add(const Money& amount);
    DField& add(const OdbDate& date);
    DField& add(const OdbTime& time);

    /// The object's handle, as a long; 0 for null.
    DField& add(const SystemObject* object);

    /// Appends the caller's field itself, which must outlive its place in the list.
    DField& add(DField& field);
    DField& add(std::unique_ptr<DField> field);

    /// Would pass a handle to the field in place of its value.
    DField& add(const DField* field) = delete;

    [[nodiscard]] int getCount() const { return static_cast<int>(entries_.size()); }

    /// Null when there is no such value.
    [[nodiscard]] DField* item(int index) const;
    [[nodiscard]] DField* at(int index) const { return item(index); }
    [[nodiscard]] DField* operator[](int index) const { return item(index); }
    [[nodiscard]] DField* findItem(int number) const;
    [[nodiscard]] DField* findItem(std::string_view name) const;

    bool del(int index);

    /// Removes every value with that name or running number; false when there was none.
    bool delField(std::string_view name);
    bool delField(int number);
    void clearList() { entries_.clear(); }

private:
    struct Entry {
        DField* field;
        std::unique_ptr<DField> owned;
    };

    std::vector<Entry> entries_;
};

}  // namespace core
