// What the practice installation's scripts need beside the product's own script libraries.

#include "kernel/data/io/file_device.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/data_container.h"
#include "kernel/script/owned_objects.h"
#include "kernel/script/script_library.h"
#include "platform/os/encoding.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace {

using core::DataContainer;

struct TextFile : core::SystemObject {
    core::FILE_DEVICE lines;
    std::int64_t scannedEnd = 0;  ///< where the lines ended when the file was opened
    int linesRead = 0;
    int fault = 0;  ///< as textFault() gives it
};

core::OwnedObjects<DataContainer> trees;
core::OwnedObjects<core::SimpleTask> documents;
core::OwnedObjects<TextFile> textFiles;

/// Places count from 0; what lies outside the text is empty.
std::string part(std::string text, int first, int count)
{
    return first < 0 || count < 0 || first > std::ssize(text) ? std::string() : text.substr(first, count);
}

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text.erase(0, text.find_first_not_of(' '));
}

std::string replaced(std::string text, std::string_view sought, std::string_view replacement)
{
    for (std::size_t at = 0; !sought.empty() && (at = text.find(sought, at)) != text.npos; at += replacement.size())
        text.replace(at, sought.size(), replacement);
    return text;
}

void addTexts(core::ScriptLibrary& library)
{
    library.add("length", [](std::string text) -> int { return std::ssize(text); });
    library.add("part", part);
    library.add("trimmed", trimmed);
    library.add("replaced", replaced);
    library.add("writeText", [](std::string_view path, std::string text) { return platform::writeFile(path, text); });
}

void addDocuments(core::ScriptLibrary& library)
{
    library.add("recordCount", [](std::string_view path, std::string_view section) {
        return core::readTask(path).section(section).getCount();
    });
    library.add("recordText", [](std::string_view path, std::string_view section, int index, std::string_view key) {
        const core::SimpleTask document = core::readTask(path);
        const core::SimpleRecord* record = document.section(section).at(index);
        return record ? record->asString(key) : std::string();
    });
}

bool isUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t next = at + 1; next < at + length; ++next) {
            if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
                return false;
        }
        // Overlong forms, surrogates and what lies beyond U+10FFFF.
        const auto second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second >= 0x90))
            return false;
        at += length;
    }
    return true;
}

/// cp866 as a text of orders has it: letters, the number sign and a hard blank. The frame characters in between
/// are where the capitals of cp1251 fall, and the signs after ё where most of its small letters do.
bool isDosText(std::string_view text)
{
    return std::ranges::all_of(text, [](char character) {
        const auto byte = static_cast<unsigned char>(character);
        return byte < 0xB0 || (byte >= 0xE0 && byte <= 0xF1) || byte == 0xFC || byte == 0xFF;
    });
}

/// A line in cp866, whichever of the two it came in; nothing for a line in neither.
std::optional<std::string> dosLine(const std::string& line)
{
    if (std::ranges::all_of(line, [](char character) { return static_cast<unsigned char>(character) < 0x80; }))
        return line;
    if (isUtf8(line)) {
        // A character that cp1251 lacks becomes '?': the line is then taken for cp866 whose letters happen to pair as
        // UTF-8 does, if it can be.
        const WinText text = platform::winFromUtf8(line);
        if (std::ranges::count(text.bytes(), '?') == std::ranges::count(line, '?'))
            return WIN2DOS(text);
    }
    return isDosText(line) ? std::optional(line) : std::nullopt;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Why nextLine() gave nothing.
enum class LineFault { None, Unreadable, ReadFailed };

/// The lines of a file, each in cp866; nothing at the end, or at a line that is in neither code page, or where the
/// file cannot be read on. One line at a time: a file of any size takes no more memory.
std::optional<std::string> nextLine(core::FILE_DEVICE& file, LineFault& fault)
{
    const bool first = file.tell() == 0;
    std::optional<std::string> line = file.readLine();
    if (!line) {
        fault = !file.eof() || file.readFailed() ? LineFault::ReadFailed : LineFault::None;
        return std::nullopt;
    }
    if (first && line->starts_with(kByteOrderMark))
        line->erase(0, kByteOrderMark.size());
    auto text = dosLine(core::delLineEnd(*line));
    fault = text ? LineFault::None : LineFault::Unreadable;
    return text;
}

constexpr int kReadFailed = -1;

/// Reads the file through: the number of the first line that is in neither code page, 0 when there is none,
/// kReadFailed when the file cannot be read. `end` is where the lines ended.
int scanLines(std::string_view path, std::int64_t& end)
{
    core::FILE_DEVICE file;
    if (!file.open(path, core::FileMode::Read))
        return kReadFailed;
    LineFault fault = LineFault::None;
    int number = 1;
    while (nextLine(file, fault))
        ++number;
    end = file.tell();
    return fault == LineFault::None ? 0 : fault == LineFault::Unreadable ? number : kReadFailed;
}

int unreadableLine(std::string_view path)
{
    std::int64_t end = 0;
    return scanLines(path, end);
}

/// Null when the file cannot be read, or when one of its lines is neither cp866 nor UTF-8 (starter/README.md): one
/// unreadable line refuses the whole file.
TextFile* openText(std::string_view path)
{
    std::int64_t end = 0;
    if (scanLines(path, end) != 0)
        return nullptr;
    TextFile* file = textFiles.make();
    file->scannedEnd = end;
    if (!file->lines.open(path, core::FileMode::Read)) {
        textFiles.free(file);
        return nullptr;
    }
    return file;
}

/// The next line, or nothing at the end and at a fault. A line in neither code page, a failed read, and an end
/// elsewhere than the scan at opening found it (the file was cut, grown or written anew meanwhile) are faults: the
/// file is then not read whole, and its reader must refuse all of it (textFault).
bool readTextLine(TextFile& file, std::string& line)
{
    LineFault fault = LineFault::None;
    const auto next = file.fault == 0 ? nextLine(file.lines, fault) : std::nullopt;
    line = next.value_or("");
    if (next) {
        ++file.linesRead;
        return true;
    }
    if (file.fault != 0)
        return false;
    if (fault == LineFault::Unreadable)
        file.fault = file.linesRead + 1;
    else if (fault == LineFault::ReadFailed || file.lines.tell() != file.scannedEnd)
        file.fault = kReadFailed;
    return false;
}

void addTextFiles(core::ScriptLibrary& library)
{
    library.add("openText", openText);
    library.add("unreadableLine", unreadableLine);
    library.add("readLine", readTextLine);
    // 0 while every line that readLine gave was whole and the end it met was the file's; the number of a line in
    // neither code page; -1 when the file could not be read on, or changed while it was read.
    library.add("textFault", [](TextFile& file) { return file.fault; });
    library.add("closeText", [](TextFile* file) { textFiles.free(file); });
    library.add("appendText",
                [](std::string_view path, std::string text) { return platform::appendToFile(path, text); });

    // Takes the text up to the separator off the rest.
    library.add("cutCell", [](std::string& rest, std::string_view separator) {
        const std::string cell = rest.substr(0, rest.find(separator));
        rest.erase(0, cell.size() + separator.size());
        return trimmed(cell);
    });
}

void addRecords(core::ScriptLibrary& library)
{
    using core::SimpleRecord;
    using core::SimpleTask;
    library.add("newDocument", [] { return documents.make(); });
    library.add("readDocument", [](SimpleTask& document, std::string_view path) { return document.readFile(path); });
    library.add("writeDocument", [](SimpleTask& document, std::string_view path) { return document.writeFile(path); });
    // Adds its sections to those of the file, which continue them: a document of any length is written a part at a
    // time. Not synced.
    library.add("appendDocument", [](SimpleTask& document, std::string_view path) {
        const auto text = document.toText();
        return text && platform::appendToFile(path, *text);
    });
    library.add("deleteDocument", [](SimpleTask* document) { documents.free(document); });
    library.add("addRecord",
                [](SimpleTask& document, std::string_view section) { return &document.add(section).add(); });
    library.add("recordAt", [](SimpleTask& document, std::string_view section, int index) {
        return document.has(section) ? document.get(section)->at(index) : nullptr;
    });
    library.add("currentRecord", [](SimpleTask& document) { return document.get() ? document.get()->get() : nullptr; });
    library.add("valueIn", [](SimpleRecord& record, std::string_view key) { return record.asString(key); });
    library.add("setValue",
                [](SimpleRecord& record, std::string_view key, std::string text) { record.add(key, text); });
}

void addTrees(core::ScriptLibrary& library)
{
    library.add("newTree", [] { return trees.make(); });
    library.add("setTreeText",
                [](DataContainer& tree, std::string_view path, std::string text) { tree.set(path, text); });
    library.add("deleteTree", [](DataContainer* tree) { trees.free(tree); });
}

}  // namespace

EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
{
    return platform::guardExport(0, [&] {
        core::ScriptLibrary library(table);
        addTexts(library);
        addDocuments(library);
        addTextFiles(library);
        addRecords(library);
        addTrees(library);
        return 1;
    });
}
CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);
