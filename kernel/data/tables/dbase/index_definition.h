#pragma once

#include "kernel/data/values/collection.h"

#include <string>
#include <string_view>

namespace core {

class IO_DEVICE;

/// The text up to a zero byte, which is consumed, or up to the end of the file.
std::string getStr(IO_DEVICE& file);

struct IndexDefItem {
    std::string title;
    std::string fileName;       ///< Of the index, in the table's folder.
    std::uint16_t carried = 0;  ///< Means nothing here, and is written back as it was read.
    std::vector<std::string> fieldNames;
};

/// The ".dbi" file that lists the indexes of a dBASE table.
class IndexDef : public SystemCollection<IndexDefItem> {
public:
    /// Replaces the definitions. Those of a truncated file end with the last whole one.
    [[nodiscard]] bool open(std::string_view path);

    /// False also when there are more than 255 definitions, or fields in one.
    [[nodiscard]] bool save(std::string_view path) const;

    void close() { freeAll(); }
    void delItem(int index) { atFree(index); }
};

}  // namespace core
