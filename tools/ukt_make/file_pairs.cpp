/*
 * Turns the two file arguments into a list of input and output pairs. Both paths are split into
 * folder, name and extension and checked against each other; then the input's folder is listed,
 * and each file found is split in turn to build its output path. Only a whole name "*" and a whole
 * extension ".*" are treated as patterns here.
 */
#include "tools/ukt_make/file_pairs.h"

#include "kernel/data/io/paths.h"
#include "platform/os/file_system.h"

namespace ukt_make {
namespace {

constexpr std::string_view kAny = "*";
constexpr std::string_view kAnyExtension = ".*";

struct Parts {
    std::string folder;     ///< with its separator, or empty
    std::string name;       ///< without the extension
    std::string extension;  ///< with its dot, or empty
};

// The last dot divides: "in/a.b.txt" gives "in/", "a.b" and ".txt", and "*.*" gives "*" and ".*".
Parts split(std::string_view path)
{
    const std::string folder = core::getFilePath(path);
    const std::string file(path.substr(folder.size()));
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return {folder, file, {}};
    return {folder, file.substr(0, dot), file.substr(dot)};
}

std::vector<std::string> filesIn(const std::string& folder, std::string_view mask)
{
    std::vector<std::string> names;
    // "*.*" is searched as "*", so that names without a dot are found too.
    for (const platform::FileInfo& found : platform::listFolder(folder, mask == "*.*" ? kAny : mask)) {
        if (!found.isFolder)
            names.push_back(found.name);
    }
    return names;
}

}  // namespace

std::optional<std::vector<FilePair>> pairFiles(std::string_view input, std::string_view output)
{
    const Parts in = split(input);
    const Parts out = split(output);
    const bool anyName = in.name == kAny;
    const bool anyExtension = in.extension == kAnyExtension;
    // "*.a" with "y.b" is refused, as is "x.*" with "y.b". With "*.*" only the output's folder is
    // used, so its name is not checked.
    if ((anyName && !anyExtension && out.name != kAny) || (anyExtension && !anyName && out.extension != kAnyExtension))
        return std::nullopt;

    std::vector<FilePair> pairs;
    // A plain name is looked up in the same way, so a missing file gives an empty list and not
    // nullopt.
    for (const std::string& name : filesIn(in.folder, in.name + in.extension)) {
        const Parts found = split(name);
        if (anyName && anyExtension)
            pairs.push_back({in.folder + name, out.folder + name});
        else if (anyName)
            pairs.push_back({in.folder + name, out.folder + found.name + out.extension});
        else if (anyExtension)
            pairs.push_back({in.folder + name, out.folder + out.name + found.extension});
        else
            pairs.push_back({in.folder + name, std::string(output)});
    }
    return pairs;
}

}  // namespace ukt_make
