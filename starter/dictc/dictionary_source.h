#pragma once

// A data dictionary as reviewable text; docs/formats/data-dictionary.md describes both.

#include "kernel/data/values/field_type.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace dictc {

/// "LINE: what is wrong", in UTF-8.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldEntry {
    int number = 0;
    std::string name;
    core::FieldTypeCode type = core::FT_STRING;
    int size = 0;
    std::string title;
};

struct SegmentEntry {
    std::string field;
    int offset = 0;
    int length = 0;  ///< 0 for the whole field.
};

struct KeyEntry {
    bool duplicates = false;
    bool special = false;
    std::vector<SegmentEntry> segments;
    std::string title;
};

struct TableEntry {
    std::string name;
    std::string title;
    std::string location;
    std::string file;
    int pageSize = 0;
    bool readOnly = false;
    std::vector<std::string> fields;
    std::vector<std::string> variable;
    std::vector<KeyEntry> keys;
};

struct EnumEntry {
    int field = 0;
    int value = 0;
    std::string text;
};

/// All texts in cp866.
struct DictionarySource {
    std::vector<FieldEntry> fields;
    std::vector<TableEntry> tables;
    std::vector<EnumEntry> enums;
};

/// Reads UTF-8 text. "${DATA}" in a location stands for `dataFolder`.
[[nodiscard]] DictionarySource parseDictionary(std::string_view utf8, std::string_view dataFolder);

/// Makes the dictionary files in the folder, through the dictionary's own tables, replacing those there.
void writeDictionary(const DictionarySource& source, std::string_view folder);

}  // namespace dictc
