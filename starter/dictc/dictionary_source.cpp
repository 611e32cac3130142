/*
 * Turns a text description of fields, tables, keys and enum texts into the files of a data
 * dictionary. Parsing and writing are separate steps joined by a DictionarySource: the parser
 * checks and collects everything in memory, and the writer then creates the files and inserts the
 * records. Names are resolved as soon as they are read, so a field has to be declared before a
 * table or an enum section mentions it. Errors in the text carry a line number, while failures in
 * writing name the file or field concerned.
 */
#include "starter/dictc/dictionary_source.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/tables/dictionary/dictionary_files.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"

#include <algorithm>
#include <charconv>
#include <fmt/core.h>
#include <map>
#include <sstream>
#include <variant>

namespace dictc {
namespace {

using core::FieldTypeCode;

struct TypeName {
    std::string_view name;
    FieldTypeCode type;
};

constexpr TypeName kTypes[] = {
    {"short", core::FT_SHORT}, {"long", core::FT_LONG},   {"text", core::FT_STRING},
    {"byte", core::FT_BYTE},   {"block", core::FT_BLOCK}, {"money", core::FT_MONEY},
    {"date", core::FT_DATE},   {"float", core::FT_FLOAT}, {"time", core::FT_TIME},
};

constexpr int kUniqueKey = 0x2;
constexpr int kDuplicatesKey = 0x3;
constexpr int kReadOnlyMark = 0x1;

// The carriage return is among the stripped characters, so text with Windows line ends parses the
// same. Blank text has to be caught first, because substr() throws when it starts at npos.
std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == text.npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::vector<std::string> words(std::string_view text)
{
    std::istringstream stream{std::string(text)};
    std::vector<std::string> all;
    for (std::string word; stream >> word;)
        all.push_back(word);
    return all;
}

// Reads the text one line at a time, with kind_ remembering which section the line belongs to.
// Lines must come in order, and finish() comes once at the end, since it moves the result out.
class Parser {
public:
    explicit Parser(std::string_view dataFolder) : dataFolder_(core::checkPath(dataFolder)) {}

    void line(int number, std::string_view text)
    {
        // Stored before anything is checked, because fail() puts it in front of the message.
        number_ = number;
        const std::string content = trimmed(text);
        // A # starts a comment only as the first visible character; further on it belongs to the
        // value.
        if (content.empty() || content.starts_with('#'))
            return;
        if (content.starts_with('['))
            return section(content);
        // Field lines are plain columns without an equals sign, so they have to leave before the
        // split below.
        if (kind_ == Kind::Fields)
            return field(content);
        // Only the first equals sign separates: "title = a = b" gives the name "title" and the
        // value "a = b".
        const std::size_t equals = content.find('=');
        require(equals != content.npos, "expected NAME = VALUE");
        const std::string name = trimmed(content.substr(0, equals));
        const std::string value = trimmed(content.substr(equals + 1));
        if (kind_ == Kind::Table)
            return tableLine(name, value);
        if (kind_ == Kind::Enum)
            return enumLine(name, value);
        fail("a line outside [fields], [table NAME] and [enum FIELD]");
    }

    DictionarySource finish()
    {
        for (const TableEntry& table : source_.tables) {
            // Points the error at the table's header instead of the last line read. The lookup
            // cannot miss, for section() records the line together with the table.
            number_ = tableLines_.at(table.name);
            require(!table.keys.empty(), fmt::format("table {} has no key", platform::toUtf8(table.name)));
        }
        return std::move(source_);
    }

private:
    enum class Kind { None, Fields, Table, Enum };

    [[noreturn]] void fail(std::string_view message) const
    {
        throw SourceError(fmt::format("{}: {}", number_, message));
    }

    void require(bool holds, std::string_view message) const
    {
        if (!holds)
            fail(message);
    }

    // The whole text has to be a decimal number that fits an int. "-3" passes; "12x", "+3" and an
    // empty text fail.
    int integer(std::string_view text) const
    {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        require(error == std::errc() && end == text.data() + text.size(), fmt::format("not a number: {}", text));
        return value;
    }

    // The reference points into a vector that grows with each new field, so callers copy the
    // number or name at once.
    const FieldEntry& knownField(const std::string& name) const
    {
        const auto found = std::ranges::find(source_.fields, name, &FieldEntry::name);
        require(found != source_.fields.end(), fmt::format("unknown field {}", platform::toUtf8(name)));
        return *found;
    }

    // Switches the section only after the header has passed its checks. [fields] and an [enum] may
    // be opened again and continue, but a table name may appear once.
    void section(const std::string& header)
    {
        require(header.ends_with(']'), "a section header ends with ]");
        const std::vector<std::string> parts = words(header.substr(1, header.size() - 2));
        if (parts.size() == 1 && parts[0] == "fields") {
            kind_ = Kind::Fields;
        } else if (parts.size() == 2 && parts[0] == "table") {
            require(!tableLines_.contains(parts[1]), "a second table of that name");
            tableLines_[parts[1]] = number_;
            source_.tables.push_back({.name = parts[1]});
            kind_ = Kind::Table;
        } else if (parts.size() == 2 && parts[0] == "enum") {
            // The enum lines that follow are stored under the field's number, not its name.
            enumField_ = knownField(parts[1]).number;
            kind_ = Kind::Enum;
        } else {
            fail("expected [fields], [table NAME] or [enum FIELD]");
        }
    }

    // Splits a line into words, with the size column present only for text and block. "7 Name text
    // 30 Full name" gives size 30 and a title from the fifth word on; "8 Sum money Total" has its
    // title from the fourth.
    void field(const std::string& content)
    {
        std::vector<std::string> parts = words(content);
        require(parts.size() >= 3, "expected NUMBER NAME TYPE [SIZE] TITLE");
        FieldEntry entry{.number = integer(parts[0]), .name = parts[1]};
        const auto type = std::ranges::find(kTypes, parts[2], &TypeName::name);
        require(type != std::end(kTypes), fmt::format("unknown type {}", parts[2]));
        entry.type = type->type;
        std::size_t titleStart = 3;
        if (entry.type == core::FT_STRING || entry.type == core::FT_BLOCK) {
            require(parts.size() >= 4, "a text or block needs its size");
            entry.size = integer(parts[3]);
            require(entry.size > 0, "a size is positive");
            titleStart = 4;
        }
        // The title is put together again from words, so a run of spaces inside it becomes a
        // single one.
        for (std::size_t index = titleStart; index < parts.size(); ++index)
            entry.title += (index == titleStart ? "" : " ") + parts[index];
        // Number and name must each be unique, because lookups by name take the first match and
        // records refer to fields by number.
        require(std::ranges::find(source_.fields, entry.number, &FieldEntry::number) == source_.fields.end() &&
                    std::ranges::find(source_.fields, entry.name, &FieldEntry::name) == source_.fields.end(),
                "a second field of that number or name");
        require(entry.number > 0, "field numbers start at 1");
        source_.fields.push_back(std::move(entry));
    }

    void tableLine(const std::string& name, const std::string& value)
    {
        // The last table is the open one, since kind_ becomes Table only after section() has
        // appended it.
        TableEntry& table = source_.tables.back();
        if (name == "title") {
            table.title = value;
        } else if (name == "location") {
            table.location = value;
            if (const std::size_t at = table.location.find("${DATA}"); at != std::string::npos)
                table.location.replace(at, std::string_view("${DATA}").size(), dataFolder_);
        } else if (name == "file") {
            table.file = value;
        } else if (name == "page") {
            table.pageSize = integer(value);
        } else if (name == "readonly") {
            require(value == "yes" || value == "no", "readonly is yes or no");
            table.readOnly = value == "yes";
        } else if (name == "fields" || name == "variable") {
            // A repeated line appends to the list. The order of the names matters, as it becomes
            // each field's position in the written structure.
            for (const std::string& field : words(value))
                (name == "fields" ? table.fields : table.variable).push_back(knownField(field).name);
        } else if (name == "key" || name == "special") {
            table.keys.push_back(key(table, name == "special", value));
        } else {
            fail(fmt::format("unknown setting {}", platform::toUtf8(name)));
        }
    }

    // Reads "unique Code Name:0:4 | By name" as a unique key titled "By name" with two segments:
    // Code without a range, and Name with offset 0 and length 4. A special key has no leading
    // word, so its fields start at once.
    KeyEntry key(const TableEntry& table, bool special, const std::string& value) const
    {
        const std::size_t bar = value.find('|');
        KeyEntry entry{.special = special, .title = bar == value.npos ? std::string() : trimmed(value.substr(bar + 1))};
        // Without a bar the position is npos, and substr() then takes the whole value.
        std::vector<std::string> parts = words(value.substr(0, bar));
        if (!special) {
            require(!parts.empty() && (parts[0] == "unique" || parts[0] == "duplicates"),
                    "a key is unique or duplicates");
            entry.duplicates = parts[0] == "duplicates";
            parts.erase(parts.begin());
        }
        require(!parts.empty(), "a key needs a field");
        for (const std::string& part : parts) {
            const std::size_t colon = part.find(':');
            SegmentEntry segment{.field = part.substr(0, colon)};
            if (colon != part.npos) {
                const std::string_view range = std::string_view(part).substr(colon + 1);
                const std::size_t second = range.find(':');
                require(second != range.npos, "a part of a field is FIELD:OFFSET:LENGTH");
                segment.offset = integer(range.substr(0, second));
                // Takes everything after the second colon, so "Name:0:4:1" fails here as "4:1" is
                // not a number.
                segment.length = integer(range.substr(second + 1));
            }
            // Only fixed fields listed so far count, so the table's "fields" line must stand above
            // its keys, and a variable field cannot be a segment.
            require(std::ranges::find(table.fields, segment.field) != table.fields.end(),
                    fmt::format("a key segment must be a fixed field of the table: {}", platform::toUtf8(part)));
            entry.segments.push_back(std::move(segment));
        }
        return entry;
    }

    void enumLine(const std::string& name, const std::string& value)
    {
        const int number = integer(name);
        // The check covers the field's earlier sections too. Another field may use the same value.
        require(
            std::ranges::none_of(
                source_.enums, [&](const EnumEntry& each) { return each.field == enumField_ && each.value == number; }),
            "a second text for that value");
        source_.enums.push_back({enumField_, number, value});
    }

    std::string dataFolder_;
    DictionarySource source_;
    Kind kind_ = Kind::None;
    int number_ = 0;
    int enumField_ = 0;
    std::map<std::string, int> tableLines_;
};

using Value = std::variant<int, std::string_view>;

// Writes one record, refusing a text that does not fit instead of cutting it. The record is
// cleared first, so a field not named here keeps nothing from the record before.
void put(core::DTable& file, std::initializer_list<std::pair<std::string_view, Value>> record)
{
    file.clear();
    for (const auto& [name, value] : record) {
        // A text keeps its terminator in the field, and a cut location would lead elsewhere.
        const auto* text = std::get_if<std::string_view>(&value);
        // The field size includes the terminator: a field of size 21 takes 20 characters, and a
        // text of 21 is refused.
        if (text && std::ssize(*text) >= file.field(name).getSize())
            throw std::runtime_error(fmt::format("{} is longer than {} characters: {}", name,
                                                 file.field(name).getSize() - 1, platform::toUtf8(*text)));
        core::DField& field = file.field(name);
        std::visit([&](const auto& each) { field = each; }, value);
    }
    if (!file.insertRecord())
        throw std::runtime_error(
            fmt::format("cannot write {}: status {}", file.getFileName(), static_cast<int>(file.status())));
}

// Creates one dictionary file in the caller's pointer and throws with its status when it is not
// ready. The flags go last, after whatever arguments the particular file type takes.
template <class File, class... Arguments>
File& opened(std::unique_ptr<File>& file, Arguments&&... arguments)
{
    file = std::make_unique<File>(std::forward<Arguments>(arguments)..., core::kNewDictionaryFlags);
    if (!file->isReady())
        throw std::runtime_error(
            fmt::format("cannot create {}: status {}", file->getFullPath(), static_cast<int>(file->status())));
    return *file;
}

// The name must exist in source.fields, for a miss is not checked. Parsed sources satisfy this, as
// their names have passed knownField() or were matched against a table's list that had.
int numberOf(const DictionarySource& source, const std::string& name)
{
    return std::ranges::find(source.fields, name, &FieldEntry::name)->number;
}

}  // namespace

DictionarySource parseDictionary(std::string_view utf8, std::string_view dataFolder)
{
    const std::string text = platform::dosFromUtf8(utf8);
    if (platform::toUtf8(text) != utf8)
        throw SourceError("0: a character that cp866 lacks");
    Parser parser(dataFolder);
    int number = 0;
    // The limit includes text.size(), so a last line without a newline is read as well. For "a\nb"
    // the starts are 0 and 2, and then 4 ends the loop. After a final newline one empty line
    // follows, which the parser skips.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        parser.line(number + 1, std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    return parser.finish();
}

void writeDictionary(const DictionarySource& source, std::string_view folder)
{
    using namespace core;
    if (!platform::createFolders(folder))
        throw std::runtime_error(fmt::format("cannot create {}", folder));

    DictionaryFiles made;
    auto& [structures, fields, files, keys, segments, enums, attributes] = made;
    opened(structures, folder);
    opened(fields, folder);
    opened(files, folder);
    // The flag doubles as an index: ordinary keys and their segments go to element 0, special ones
    // to element 1.
    for (const bool special : {false, true}) {
        opened(keys[special], special, folder);
        opened(segments[special], special, folder);
    }
    opened(enums, folder);
    opened(attributes, folder);

    // This first record describes no field: it marks the version, with the number carried in
    // VarPart.
    put(*structures, {{"TableID", TableDefinition2::kVersionTable}, {"VarPart", TableDefinition2::kVersion}});
    for (const FieldEntry& field : source.fields) {
        put(*fields, {{"FieldID", field.number},
                      {"FieldName", field.name},
                      {"FieldType", static_cast<int>(field.type)},
                      {"FieldSize", field.size},
                      {"FieldTitle", field.title}});
    }

    int id = 0;
    for (const TableEntry& table : source.tables) {
        // Identifiers follow the order of the tables in the source, starting at 1, and the same
        // number links a table to its structure, keys and segments. Moving a table in the text
        // therefore renumbers it and those after it.
        ++id;
        put(*files, {{"TableID", id},
                     {"KeyID", id},
                     {"TableName", table.name},
                     {"Title", table.title},
                     {"Location", table.location},
                     {"DataFile", table.file},
                     {"EntryID", id},
                     {"PageSize", table.pageSize},
                     {"VarPart", table.variable.empty() ? 0 : 1},
                     {"Flags", table.readOnly ? kReadOnlyMark : 0}});
        // Fixed fields come first and variable ones second, and each group counts its positions
        // from 0.
        for (const bool variable : {false, true}) {
            int place = 0;
            for (const std::string& name : variable ? table.variable : table.fields) {
                put(*structures, {{"TableID", id},
                                  {"FieldID", numberOf(source, name)},
                                  {"VarPart", variable ? 1 : 0},
                                  {"FieldNum", place++}});
            }
        }
        // Ordinary and special keys are numbered apart. A unique, a special and a duplicates key
        // in that order get 0, 0 and 1.
        int keyNumbers[2] = {0, 0};
        for (const KeyEntry& key : table.keys) {
            const int keyNum = keyNumbers[key.special]++;
            put(*keys[key.special], {{"KeyID", id},
                                     {"KeyNum", keyNum},
                                     {"KeyFlags", key.duplicates ? kDuplicatesKey : kUniqueKey},
                                     {"KeyTitle", key.title}});
            // Segments restart at 0 in each key and find their key again through KeyID and KeyNum,
            // so both have to match the key record just written.
            int segNum = 0;
            for (const SegmentEntry& segment : key.segments) {
                put(*segments[key.special], {{"KeyID", id},
                                             {"KeyNum", keyNum},
                                             {"SegNum", segNum++},
                                             {"FieldID", numberOf(source, segment.field)},
                                             {"SegOffset", segment.offset},
                                             {"SegLength", segment.length}});
            }
        }
    }
    for (const EnumEntry& text : source.enums)
        put(*enums, {{"FieldID", text.field}, {"Value", text.value}, {"Text", text.text}});
}

}  // namespace dictc
