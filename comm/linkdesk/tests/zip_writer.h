#pragma once

#include <string>
#include <vector>

#include <zip.h>

namespace test {

/// Names and contents; a name that ends in '/' is a folder. They are stored as they are, so that a test can damage
/// them.
inline void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto& [name, bytes] : entries) {
        const auto index =
            zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    }
    zip_close(archive);
}

}  // namespace test
