/*
 * Lays a table's fields out in one buffer and switches which memory they address. Fields work
 * through current_, which spans either the own buffer or a lent image. Whenever other memory or a
 * loaded record comes into view, the tail is told to update itself.
 */
#include "kernel/data/tables/record/record_buffer.h"

#include <algorithm>
#include <cstring>

namespace core {
namespace {

// A record with a full tail is a little longer than the buffer length.
constexpr int kSpareBytes = 9;

}  // namespace

bool FTABLE::insert(std::vector<std::unique_ptr<FFIELD>> descriptors)
{
    int length = 0;
    for (const auto& descriptor : descriptors) {
        // A refusal leaves the table's present layout and buffer in use, since its members are
        // replaced only after the loop.
        if (descriptor->getMaxLen() == 0 || (descriptor->isVariable() && descriptor != descriptors.back()))
            return false;
        descriptor->offset_ = length;
        length += descriptor->getLen();
    }

    descriptors_ = std::move(descriptors);
    tail_ = descriptors_.empty() ? nullptr : dynamic_cast<FFIELDvar*>(descriptors_.back().get());
    recordLength_ = length;
    // The tail's getLen() is already in length, so only the rest up to its maximum is added.
    bufferLength_ = length + (tail_ ? tail_->getMaxLen() - tail_->getLen() : 0);
    own_.assign(bufferLength_ + kSpareBytes, '\0');
    address(own_);
    return true;
}

FFIELD* FTABLE::atFields(int index) const
{
    return index >= 0 && index < getLimit() ? descriptors_[index].get() : nullptr;
}

std::string_view FTABLE::recordImage() const
{
    return {current_.data(), std::min<std::size_t>(getRealLen(), current_.size())};
}

bool FTABLE::loadImage(std::string_view image)
{
    if (image.size() > current_.size()) {
        if (image.size() > kMaxLoadedLength)
            return false;
        // Grows by at least kGrowthStep to spare repeated resizing: a 120-byte image for a buffer
        // length of 100 makes it 612. The cap keeps the length within kMaxLoadedLength.
        const int wanted = std::max(static_cast<int>(image.size()) - bufferLength_, kGrowthStep);
        // Fails while an image is lent, as the lent memory cannot grow.
        if (!updateBuffer(std::min(wanted, kMaxLoadedLength - bufferLength_)))
            return false;
    }
    if (!image.empty())
        std::memmove(current_.data(), image.data(), image.size());
    if (tail_)
        tail_->updateData();
    return true;
}

bool FTABLE::updateBuffer(int extra)
{
    if (isLent() || extra < 0)
        return false;
    bufferLength_ += extra;
    own_.resize(bufferLength_ + kSpareBytes);
    // Resizing may move the memory, so the span must be taken anew.
    current_ = own_;
    return true;
}

void FTABLE::relinkBuffer(std::span<char> image)
{
    if (std::ssize(image) >= recordLength_)
        address(image);
}

void FTABLE::resetBuffer()
{
    address(own_);
}

void FTABLE::address(std::span<char> memory)
{
    current_ = memory;
    if (tail_)
        tail_->updateData();
}

}  // namespace core
