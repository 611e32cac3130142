#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <zip.h>

namespace test {

/// Writes an archive of one deflated entry of `size` zero bytes, made as it is written: a kilobyte of it expands to
/// about a megabyte.
inline bool writeZeros(const std::string& path, std::uint64_t size)
{
    struct Zeros {
        std::uint64_t size;
        std::uint64_t left;
    };
    const auto feed = [](void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) -> zip_int64_t {
        auto& zeros = *static_cast<Zeros*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            zeros.left = zeros.size;
            return 0;
        case ZIP_SOURCE_READ: {
            const std::uint64_t count = std::min<std::uint64_t>(length, zeros.left);
            std::memset(data, 0, count);
            zeros.left -= count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = zeros.size;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_ERROR:
            std::memset(data, 0, 2 * sizeof(int));
            return 2 * sizeof(int);
        default:
            return 0;
        }
    };

    Zeros zeros{size, size};
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    zip_source_t* source = archive ? zip_source_function(archive, feed, &zeros) : nullptr;
    if (!source || zip_file_add(archive, "zeros", source, 0) < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

}  // namespace test
