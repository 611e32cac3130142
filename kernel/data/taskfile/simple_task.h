#pragma once

#include "kernel/data/taskfile/simple_section.h"

#include <optional>

namespace core {

class IO_DEVICE;

/// A settings file or a document in memory: named sections of records of pairs (docs/formats/task-file.md).
///
///     task.setRec("Interface").add("ShareMode", 1);
///     const bool shared = task.record("Interface").asInt("ShareMode");
///     for (const SimpleRecord& order : task.section("PAYMENT"))
///         total += order.asMoney("SUM");
///
/// Section names are case-sensitive. See CursorList for walking the sections.
class SimpleTask : public SystemObject, public CursorList<SimpleSection> {
public:
    SimpleTask() = default;
    SimpleTask(const SimpleTask&) = default;
    SimpleTask(SimpleTask&&) = default;
    SimpleTask& operator=(const SimpleTask&) = default;
    SimpleTask& operator=(SimpleTask&&) = default;
    ~SimpleTask() override = default;

    [[nodiscard]] static SimpleTask fromText(std::string_view text);

    /// Nothing when a pair is too long for a line.
    [[nodiscard]] std::optional<std::string> toText() const;

    // For reading. No cursor moves, and what is absent looks empty.
    [[nodiscard]] const SimpleSection& section(std::string_view name) const;
    [[nodiscard]] const SimpleRecord& record(std::string_view sectionName) const;  ///< Its first.
    [[nodiscard]] bool has(std::string_view sectionName) const { return find(sectionName) >= 0; }

    /// The index of the section, or -1.
    [[nodiscard]] int find(std::string_view name) const;

    /// The section of that name, appended when missing. It becomes current.
    SimpleSection& add(std::string_view name);

    using CursorList::get;

    /// The section of that name, which becomes current, or null.
    SimpleSection* get(std::string_view name);

    /// The first record of the section (of the first section when the name is empty), or null. Both become current.
    SimpleRecord* getRec(std::string_view sectionName = {});

    /// The same, creating the section and the record when they are missing.
    SimpleRecord& setRec(std::string_view sectionName);

    /// Empties the document.
    void close();

    /// A document is written in the form it was read in, and in the numbered form when it was built in memory.
    void setIniForm(bool iniForm) { iniForm_ = iniForm; }

    // Every section is left on its first record. After a failure the document keeps the sections it had.
    [[nodiscard]] bool read(IO_DEVICE& device);
    [[nodiscard]] bool readFile(std::string_view path);

    /// Overwrites the device's data in place. For a file, writeFile() is the safe way.
    [[nodiscard]] bool write(IO_DEVICE& device) const;

    /// Replaces the file as a whole and syncs it; a failure leaves the old file.
    [[nodiscard]] bool writeFile(std::string_view path) const;

private:
    bool iniForm_ = false;
};

/// The file's document; empty when the file cannot be read.
[[nodiscard]] SimpleTask readTask(std::string_view path);

}  // namespace core
