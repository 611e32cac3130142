#pragma once

#include "kernel/data/tables/table_status.h"
#include "kernel/data/taskfile/simple_record.h"

#include <optional>

namespace docdesk {

/// The record file of one kind of templates. Others may change it at any time, so a template is known by its content
/// and looked up again under the file's lock.
class TemplateStore {
public:
    TemplateStore(std::string path, std::string section) : path_(std::move(path)), section_(std::move(section)) {}

    /// None when there is no file.
    [[nodiscard]] std::vector<core::SimpleRecord> readAll() const;

    /// The first template that has every value of the key; an absent value counts as an empty one.
    [[nodiscard]] std::optional<core::SimpleRecord> findRec(const core::SimpleRecord& key) const;

    [[nodiscard]] core::TableStatus insertRec(const core::SimpleRecord& values) const;

    // BadPosition when the template is no longer there as it was read. Of equal ones, that at its old index is meant.
    [[nodiscard]] core::TableStatus updateRec(const core::SimpleRecord& read, const core::SimpleRecord& values,
                                              int oldIndex = 0) const;
    [[nodiscard]] core::TableStatus deleteRec(const core::SimpleRecord& read, int oldIndex) const;

private:
    std::string path_;
    std::string section_;
};

}  // namespace docdesk
