/*
 * Looks up archives in the shared register and turns its records into roots and folders. archiveAt
 * reads whichever record the register stands on, so each lookup first moves it there. findArch
 * leaves the register on what it found, while archiveOfEntry and allArchives wrap their moves in
 * KeptPosition.
 */
#include "documents/lists/archives.h"

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "view/archives.h"

namespace docdesk {
namespace {

using account::QueueBase;

Archive archiveAt(core::DTable& archives)
{
    const account::QueueRow record(archives);
    const std::string path = record.text("PATH");
    // Number 0 or a path that starts with an asterisk yields an empty root, which stands for the
    // working archive and not for a failure.
    if (record.number("NUM") == 0 || path.starts_with('*'))
        return {};
    return {account::remakePath(core::checkPath(path))};
}

// Puts the table back when the scope ends, on early returns too. A table that had no position at
// the start stays where the moves left it. Copying is barred, as each copy would move the table
// back once more.
class KeptPosition {
public:
    explicit KeptPosition(core::DTable& table) : table_(table), position_(table.getPos()) {}
    ~KeptPosition()
    {
        if (position_ != core::kNoPosition)
            table_.goToPos(position_);
    }
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

private:
    core::DTable& table_;
    core::Position position_;
};

}  // namespace

std::shared_ptr<account::QueryTable> Archive::open(QueueBase base) const
{
    // Never the cached table: an archive screen may have pointed that at another folder.
    return account::openArch(base, root.empty() ? account::getUserPath() : root);
}

std::string Archive::folder(QueueBase base) const
{
    const bool outgoing = base == QueueBase::OutgoingArchive;
    if (root.empty())
        return outgoing ? account::getSendPath() : account::getRecievePath();
    // The root is joined without a separator, so it must already end in one.
    return root + (outgoing ? "SEND\\" : "RECEIVE\\");
}

bool findArch(std::string_view entryName)
{
    account::ArchBase* archives = wxf::openArchiveRegister();
    if (!archives)
        return false;

    const std::size_t at = entryName.find('@');
    bool found = archives->getFirst();
    if (at == entryName.npos)
        return true;
    // Numbers are compared as text: "@03" does not match a NUM that reads "3".
    while (found && account::QueueRow(*archives).text("NUM") != entryName.substr(at + 1))
        found = archives->getNext();
    if (!found)
        archives->getFirst();
    return found;
}

std::optional<Archive> currentArchive()
{
    account::ArchBase* archives = wxf::openArchiveRegister();
    return archives ? std::optional(archiveAt(*archives)) : std::nullopt;
}

std::optional<Archive> archiveOfEntry(std::string_view entryName)
{
    account::ArchBase* archives = wxf::openArchiveRegister();
    if (!archives)
        return std::nullopt;
    const KeptPosition kept(*archives);
    // The result is built before kept is destroyed, so archiveAt still reads the found record and
    // not the restored one.
    return findArch(entryName) ? std::optional(archiveAt(*archives)) : std::nullopt;
}

std::vector<Archive> allArchives()
{
    std::vector<Archive> all;
    if (account::ArchBase* archives = account::openArchBase()) {
        const KeptPosition kept(*archives);
        for (bool found = archives->getFirst(); found; found = archives->getNext())
            all.push_back(archiveAt(*archives));
    }
    return all;
}

}  // namespace docdesk
