#pragma once

#include "kernel/data/tables/record/record_tail.h"

#include <memory>
#include <vector>

namespace core {

/// The one record that a table holds at a time: its fixed fields back to back, then at most one tail.
class FTABLE {
public:
    static constexpr int kGrowthStep = 512;
    static constexpr int kMaxLoadedLength = 8192;

    FTABLE() = default;
    virtual ~FTABLE() = default;
    FTABLE(const FTABLE&) = delete;
    FTABLE& operator=(const FTABLE&) = delete;

    /// Lays the buffer out over the descriptors. Refuses one of length 0 and a tail that is not the last.
    [[nodiscard]] bool insert(std::vector<std::unique_ptr<FFIELD>> descriptors);

    /// All the memory that the fields may address now: the own buffer, or the lent image.
    [[nodiscard]] std::span<char> getBufRec() const { return current_; }

    /// The fixed fields, and two bytes more when there is a tail.
    [[nodiscard]] int getLenRec() const { return recordLength_; }
    [[nodiscard]] int getLenBuf() const { return bufferLength_; }
    [[nodiscard]] int getRealLen() const { return recordLength_ + (tail_ ? tail_->getLen() : 0); }
    [[nodiscard]] int getLimit() const { return static_cast<int>(descriptors_.size()); }
    [[nodiscard]] FFIELD* atFields(int index) const;
    [[nodiscard]] FFIELDvar* getTail() const { return tail_; }

    /// The getRealLen() bytes of the current record.
    [[nodiscard]] std::string_view recordImage() const;

    /// Copies a record in. False when the buffer would have to grow past kMaxLoadedLength.
    [[nodiscard]] bool loadImage(std::string_view image);

    /// Grows the own buffer. False while an image is lent.
    bool updateBuffer(int extra);

    /// Lets the fields read and write a copy of a recordImage() in place, until resetBuffer(). An image too short to be
    /// a record is not taken.
    void relinkBuffer(std::span<char> image);
    void resetBuffer();
    [[nodiscard]] bool isLent() const { return current_.data() != own_.data(); }

private:
    void address(std::span<char> memory);

    std::vector<std::unique_ptr<FFIELD>> descriptors_;
    FFIELDvar* tail_ = nullptr;
    int recordLength_ = 0;
    int bufferLength_ = 0;
    std::vector<char> own_;
    std::span<char> current_;
};

}  // namespace core
