#pragma once

#include "platform/os/file.h"

namespace platform {

/// Replaces a file as a whole: readers see the old bytes or the new, never a mix.
/// Destroyed without commit(), it leaves the target untouched.
class AtomicFile {
public:
    /// With Privacy::Normal a replaced file keeps its permissions.
    [[nodiscard]] static std::optional<AtomicFile> create(std::string_view path, Privacy privacy = Privacy::Normal);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    ~AtomicFile();

    /// Buffered, so small pieces are cheap.
    void write(std::string_view bytes);

    /// Syncs and renames. False when any write failed, or the target is read-only or stays open elsewhere.
    [[nodiscard]] bool commit(Durability durability = Durability::Lasting)
    {
        return finish(Overwrite::Yes, durability);
    }

    /// The same for a target that must not exist yet.
    [[nodiscard]] bool commitNew() { return finish(Overwrite::No, Durability::Lasting); }

private:
    AtomicFile(File draft, std::string draftPath, std::string targetPath);
    void writeThrough(std::string_view bytes);
    bool finish(Overwrite overwrite, Durability durability);

    std::optional<File> draft_;
    std::string draftPath_;
    std::string targetPath_;
    std::string pending_;
    int writeError_ = 0;
};

}  // namespace platform
