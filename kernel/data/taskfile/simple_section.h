#pragma once

#include "kernel/data/taskfile/cursor_list.h"
#include "kernel/data/taskfile/simple_record.h"

namespace core {

/// The records of one section. See CursorList for walking, counting and deleting them.
class SimpleSection : public SystemObject, public CursorList<SimpleRecord> {
public:
    static constexpr std::size_t kMaxNameLength = 63;
    static constexpr int kLastRecord = -2;

    explicit SimpleSection(std::string_view name = {}) : name_(name.substr(0, kMaxNameLength)) {}

    [[nodiscard]] const std::string& name() const { return name_; }

    // The new record becomes current.
    SimpleRecord& add(SimpleRecord record = {});
    SimpleRecord& addFirst(SimpleRecord record = {});

    /// Hands the current record over to the end of another section, where it becomes current.
    bool moveto(SimpleSection& other);

    using CursorList::get;

    /// The record at an index or kLastRecord, or null. The cursor does not move.
    [[nodiscard]] SimpleRecord* get(int index) { return at(index == kLastRecord ? getCount() - 1 : index); }

private:
    std::string name_;
};

struct CopyOptions {
    bool keep = false;      ///< append to the target's records instead of replacing them
    bool addEmpty = false;  ///< never leave the target without a record
};

/// Copies the records of one section into another. Does nothing when either is null or both are one.
void copySection(const SimpleSection* from, SimpleSection* to, CopyOptions options = {});

}  // namespace core
