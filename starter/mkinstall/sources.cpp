/*
 * Builds the installation's files from a folder of sources. installSources walks the tree and
 * installSource picks a handler by extension: an outside compiler, the report compiler, a table
 * builder, a plain copy or nothing; a file of no listed kind is text, which gets the bank's
 * address and becomes cp866. The remaining functions are shared with the later steps, which read,
 * change and write the files made here. Failures reach the caller as InstallError, mostly through
 * require().
 */
#include "starter/mkinstall/sources.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "platform/os/split_text.h"
#include "tools/stencilc/compiler.h"

#include <cstdio>
#include <fmt/core.h>
#include <span>

namespace starter {
namespace {

// Holds the options by reference, so a job must not outlive the call of installSource that makes
// it.
struct Job {
    std::string source;
    std::string target;
    const InstallOptions& options;
};

std::string readSource(const Job& job)
{
    std::optional<std::string> bytes = platform::readFile(job.source);
    require(bytes.has_value(), "read", job.source);
    return std::move(*bytes);
}

// The search goes on behind the inserted text, so a replacement that contains the sought text is
// not replaced again: in "a\nb" the break at 1 becomes "\r\n" and the search resumes at 3. An
// empty "from" would never end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> items;
    for (const auto item : platform::splitText(text, separator))
        items.emplace_back(item);
    return items;
}

// The address is put in before the conversion, so the host too must be expressible in cp866. Files
// that go through compile() or copy() do not pass here and keep such placeholders as they are.
std::string convertedText(const Job& job)
{
    std::string text = replaceAll(readSource(job), "${BANK_HOST}", job.options.bankHost);
    text = replaceAll(std::move(text), "${BANK_PORT}", std::to_string(job.options.bankPort));
    std::optional<std::string> converted = installedText(text);
    require(converted.has_value(), "express in cp866 every character of", job.source);
    return std::move(*converted);
}

void convert(const Job& job)
{
    installFile(job.target, convertedText(job));
}

void copy(const Job& job)
{
    installFile(job.target, readSource(job));
}

// The target does not go through installFile, so its folder must exist already; installSources
// makes it first. A compiler that cannot be run is reported by name, and one that ends with an
// error by its own output.
void compile(const std::string& compiler, const Job& job)
{
    const auto result =
        platform::runProcess({compiler,
                              {platform::resolvePath(job.source), "-o", platform::resolvePath(job.target)},
                              core::getFilePath(job.source)});
    require(result.has_value(), "run", compiler);
    if (result->exitCode != 0)
        throw InstallError(result->output);
}

/// The dictionary names its tables' folder, DATA, in a field of 80 bytes with its terminator. An installation deeper
/// than that goes without the dictionary, which only a newcomer's own tables use, rather than not at all.
constexpr std::size_t kLongestTableFolder = 79;

void compileDictionary(const Job& job)
{
    // The target is itself a folder, so the separator that checkPath puts at its end is cut off
    // before getFilePath can give the folder above it. That path is the one measured: 79
    // characters still fit, 80 do not.
    const std::string folder = core::checkPath(platform::absolutePath(job.target));
    const std::string data = core::getFilePath(folder.substr(0, folder.size() - 1));
    if (data.size() > kLongestTableFolder) {
        std::fprintf(stderr, "mkinstall: %s is left out, for the path of its folder is longer than %zu characters\n",
                     platform::toUtf8(job.target).c_str(), kLongestTableFolder);
        // A plain return, not an exception, so the rest of the installation goes on.
        return;
    }
    compile("dictc", job);
}

void compileReport(const Job& job)
{
    try {
        // The script is compiled from the converted text, so an error may quote cp866; it is
        // turned into UTF-8 below, as InstallError requires.
        installFile(job.target, encode(stencilc::compileScript(convertedText(job))));
    } catch (const stencilc::ScriptError& error) {
        throw InstallError(platform::toUtf8(job.source + ": " + error.message()));
    }
}

/// The first line has NAME:WIDTH for each field, every other line a record; tabs separate the cells.
void makeTable(const Job& job)
{
    std::vector<std::string> lines = split(convertedText(job), "\r\n");
    // Drops the empty piece after the last line break, and blank lines between records, which
    // would otherwise fail the count of cells.
    std::erase(lines, "");
    require(!lines.empty(), "find the fields of", job.source);

    core::DBFTable table(false);
    for (const std::string& heading : split(lines.front(), "\t")) {
        // "CODE:5" has its colon at 4 and makes a character field CODE, 5 wide.
        const std::size_t colon = heading.find(':');
        require(colon != heading.npos, "find a field's width in", job.source);
        table.newField(
            table.makeDef(heading.substr(0, colon), core::FT_DBF_CHAR, core::leadingNumber(heading.substr(colon + 1))));
    }
    const std::string name = core::getFileName(job.target);
    require(table.createStruct(name, core::OpenFlags::Usual, name, core::getFilePath(job.target)), "create",
            job.target);

    const std::vector<core::DField*> fields = table.fields();
    for (const std::string& line : std::span(lines).subspan(1)) {
        const std::vector<std::string> cells = split(line, "\t");
        // A short line is refused rather than filled up, and the check also keeps the index below
        // within the fields.
        require(cells.size() == fields.size(), "match the cells to the fields in", job.source);
        for (std::size_t i = 0; i < cells.size(); ++i)
            *fields[i] = cells[i];
        // The same field objects serve every line: the cells are assigned to them, and
        // insertRecord then stores them as a new record.
        require(table.insertRecord(), "write", job.target);
    }
}

struct SourceKind {
    std::string_view extension;
    std::string_view product;  ///< Takes its place, unless the rest of the name has an extension of its own.
    void (*install)(const Job&);
};

// The first row whose extension fits is taken, and case counts. A new binary kind needs a row
// here, or its files would be converted as text.
constexpr SourceKind kKinds[] = {
    {".qol", ".qlx", [](const Job& job) { compile("qolc", job); }},
    {".form", ".sdm", [](const Job& job) { compile("formc", job); }},
    {".stencil", ".sds", compileReport},
    {".tsv", ".dbf", makeTable},
    {".dict", "", compileDictionary},
    {".bmp", ".bmp", copy},
    {".jpg", ".jpg", copy},
    {".png", ".png", copy},
    {".inc", "", [](const Job&) {}},
    {".qh", "", [](const Job&) {}},
};

void installSource(const std::string& name, const std::string& from, const std::string& to,
                   const InstallOptions& options)
{
    for (const auto& [extension, product, install] : kKinds) {
        if (!name.ends_with(extension))
            continue;
        // "orders.qol" becomes "orders.qlx", but "list.ini.stencil" becomes "list.ini", since the
        // rest has an extension already. "logo.v2.bmp" keeps its name because its product equals
        // its extension.
        std::string made = name.substr(0, name.size() - extension.size());
        if (made.find('.') == made.npos || product == extension)
            made += product;
        return install({from + name, to + made, options});
    }
    convert({from + name, to + name, options});
}

}  // namespace

// Names are appended directly to the target, so "to" must end with a separator; the recursive call
// ensures it with checkPath. The source folder gets its own separator below and may come without
// one.
void installSources(const std::string& from, const std::string& to, const InstallOptions& options)
{
    require(platform::isFolder(from), "find", from);
    require(platform::createFolders(to), "create", to);
    const std::string folder = core::checkPath(platform::absolutePath(from));
    for (const platform::FileInfo& item : platform::listFolder(folder)) {
        if (item.isFolder)
            installSources(folder + item.name, core::checkPath(to + item.name), options);
        else
            installSource(item.name, folder, to, options);
    }
}

// Makes the missing folders first, so callers may name a file in a folder that does not exist yet.
// Both failures give the same message.
void installFile(const std::string& path, std::string_view bytes, platform::Privacy privacy)
{
    require(platform::createFolders(core::getFilePath(path)) && platform::writeFile(path, bytes, privacy), "write",
            path);
}

// Detects lost characters by converting back: cp866 has no euro sign, so a text with one returns
// changed and gives nothing.
std::optional<std::string> installedText(std::string_view utf8)
{
    const std::string text = platform::dosFromUtf8(utf8);
    if (platform::toUtf8(text) != utf8)
        return std::nullopt;
    // Two passes, so that mixed line ends come out alike: "a\r\nb\n" first becomes "a\nb\n", then
    // "a\r\nb\r\n". The second pass alone would turn "\r\n" into "\r\r\n".
    return replaceAll(replaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

// The action is worded to follow "cannot" and to stand before the path, as in "read" or "find the
// fields of".
void require(bool done, std::string_view action, std::string_view path)
{
    if (!done)
        throw InstallError(fmt::format("cannot {} {}", action, platform::resolvePath(path).string()));
}

core::SimpleTask readInstalledTask(const std::string& path)
{
    core::SimpleTask task;
    require(task.readFile(path), "read", path);
    return task;
}

void writeInstalledTask(const std::string& path, const core::SimpleTask& task, platform::Privacy privacy)
{
    const auto text = task.toText();
    // The text is made in full before the file is touched, so settings that cannot be expressed
    // leave the old file in place.
    require(text && platform::writeFile(path, *text, privacy), "write", path);
}

}  // namespace starter
