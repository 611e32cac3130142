#pragma once

#include "kernel/data/tables/record/record_field.h"

#include <vector>

namespace core {

/// The end of a record, where its variable fields live as numbered items: a 16-bit length (of number and data), the
/// 16-bit number, the data. A zero length ends the list. getLen() is the used length, that terminator included.
class FFIELDvar final : public FFIELD {
public:
    static constexpr int kEmptyLength = 2;

    FFIELDvar(int capacity, FTABLE& table);

    [[nodiscard]] bool isVariable() const override { return true; }
    [[nodiscard]] int getMaxLen() const override;

    [[nodiscard]] std::optional<std::span<char>> getData(int number) const override;

    /// A value of a new length moves to the end. False, with the old value kept, when it is too long for an item or
    /// does not fit into a lent image.
    bool setData(std::string_view bytes, int number) override;

    void delData(int number) override;
    void clearAll();

    /// The numbers of the items, in stored order.
    [[nodiscard]] std::vector<int> itemNumbers() const;

    /// Takes the used length from the bytes, after a record was put into the buffer.
    void updateData();

    /// The same for a record of which only `length` tail bytes arrived: the first item that does not fit is cut and
    /// ends the list. Returns the used length.
    int fixDataLen(int length);

    /// The used length of the item list at the start of `tail`. A damaged item ends the list.
    [[nodiscard]] static int calcDataLen(std::string_view tail);

private:
    [[nodiscard]] std::span<char> room() const;
    [[nodiscard]] std::optional<int> findItem(int number) const;
    [[nodiscard]] bool reserve(int usedLength);
    void endListAt(int offset);

    int initialCapacity_;
};

}  // namespace core
