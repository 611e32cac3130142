/*
 * Turns task-file text into sections and records, and back again. The reader looks ahead in a
 * queue of lines to tell the numbered form from the ini form, and adds each line to whatever
 * section and record are current. The document's lookups come in two kinds: const ones that leave
 * the cursors alone, and others that move them, which add(), getRec() and setRec() build on.
 * Reading and writing both prepare the whole result first, so a failed read or an overlong pair
 * replaces nothing.
 */
#include "kernel/data/taskfile/simple_task.h"

#include "kernel/data/io/file_device.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/taskfile/task_lines.h"
#include "platform/os/file_system.h"

#include <deque>

namespace core {
namespace {

/// Builds a document from the lines of a device.
class TaskReader {
public:
    explicit TaskReader(IO_DEVICE& device) : device_(device) {}

    SimpleTask read()
    {
        // Lines before the first section find no current section and are dropped.
        while (const auto line = takeLine()) {
            if (isSection(*line))
                openSection(*line);
            else if (SimpleSection* section = task_.get())
                addLine(*section, *line);
        }
        // Adding records left each cursor on the last one, so each section that has records is
        // wound back to its first.
        for (SimpleSection& section : task_) {
            if (!section.empty())
                section.getFirst();
        }
        return std::move(task_);
    }

private:
    void openSection(std::string_view line)
    {
        // A name seen before gives the section that is already there, so a second "[A]" goes on
        // filling A.
        SimpleSection& section = task_.add(parseSectionName(line));
        if (countLineComesNext()) {
            // The count is dropped, as records are counted by their number lines. Left in the
            // queue, it would become a pair of the last record when the section already has some.
            takeLine();
        } else {
            // In this form the section line itself starts a record. One such section sets the form
            // of the whole document.
            task_.setIniForm(true);
            section.add();
        }
    }

    static void addLine(SimpleSection& section, std::string_view line)
    {
        // The number is not looked at: "[7]" and "[]" both just start the next record.
        if (isNumber(line)) {
            section.add();
        } else if (line.find('=') != std::string_view::npos && !section.empty()) {
            // Lines without '=' and pairs without a name, such as a lone "=", are skipped.
            if (const auto [name, value] = parsePair(line); !name.empty())
                section.get()->add(name, value);
        }
    }

    /// "NUMBER = 5" is a pair. A count that was edited by hand shows itself by the record line after it.
    bool countLineComesNext()
    {
        const std::string* next = lineAhead(0);
        if (!next || !next->starts_with("NUM"))
            return false;
        if (isCountLine(*next))
            return true;
        // Blank lines are passed over: "NUM = 1", an empty line and "[00000001]" make a count,
        // while "NUM = 5" before "[B]" stays a pair.
        std::size_t distance = 1;
        while ((next = lineAhead(distance)) && next->empty())
            ++distance;
        return next && isNumber(*next);
    }

    const std::string* lineAhead(std::size_t distance)
    {
        // Reads no further than asked, and not again once the device has given its last line.
        while (ahead_.size() <= distance && !ended_) {
            auto line = device_.readLine();
            ended_ = !line;
            // For a line of blanks only, the search gives npos, and npos + 1 is 0, so the whole
            // line is erased.
            if (line)
                ahead_.push_back(std::move(line->erase(line->find_last_not_of(" \t\b") + 1)));
        }
        return distance < ahead_.size() ? &ahead_[distance] : nullptr;
    }

    std::optional<std::string> takeLine()
    {
        if (!lineAhead(0))
            return std::nullopt;
        std::string line = std::move(ahead_.front());
        ahead_.pop_front();
        return line;
    }

    IO_DEVICE& device_;
    std::deque<std::string> ahead_;
    bool ended_ = false;
    SimpleTask task_;
};

}  // namespace

SimpleTask SimpleTask::fromText(std::string_view text)
{
    MemoryDevice device{std::string(text)};
    return TaskReader(device).read();
}

std::optional<std::string> SimpleTask::toText() const
{
    std::string text;
    for (const SimpleSection& section : *this) {
        const std::string header = sectionLine(section.name());
        // The numbered form names a section once, with its count. The ini form repeats the name
        // before each record, so a section without records leaves only its blank line and is gone
        // when the text is read back.
        if (!iniForm_)
            text += header + countLine(section.getCount());
        int number = 0;
        for (const SimpleRecord& record : section) {
            const auto pairs = pairLines(record);
            if (!pairs)
                return std::nullopt;
            text += iniForm_ ? header : numberLine(++number);
            text += *pairs;
        }
        text += "\r\n";
    }
    return text;
}

const SimpleSection& SimpleTask::section(std::string_view name) const
{
    // One constant object serves every absent name, so the returned reference stays valid.
    static const SimpleSection absent;
    const SimpleSection* found = at(find(name));
    return found ? *found : absent;
}

const SimpleRecord& SimpleTask::record(std::string_view sectionName) const
{
    static const SimpleRecord absent;
    const SimpleRecord* found = section(sectionName).at(0);
    return found ? *found : absent;
}

int SimpleTask::find(std::string_view name) const
{
    // Cut like the name that a section stores, or a longer one would never be found again.
    name = name.substr(0, SimpleSection::kMaxNameLength);
    for (int index = 0; index < getCount(); ++index) {
        if (at(index)->name() == name)
            return index;
    }
    return -1;
}

SimpleSection& SimpleTask::add(std::string_view name)
{
    SimpleSection* found = get(name);
    return found ? *found : insert(getCount(), std::make_unique<SimpleSection>(name));
}

SimpleSection* SimpleTask::get(std::string_view name)
{
    const int index = find(name);
    return index >= 0 && goTo(index) ? at(index) : nullptr;
}

SimpleRecord* SimpleTask::getRec(std::string_view sectionName)
{
    // An empty name means the first section, whatever its own name is.
    SimpleSection* found = !sectionName.empty() ? get(sectionName) : getFirst() ? get() : nullptr;
    return found && found->getFirst() ? found->get() : nullptr;
}

SimpleRecord& SimpleTask::setRec(std::string_view sectionName)
{
    if (SimpleRecord* first = getRec(sectionName))
        return *first;
    // getRec() has already made the first section current, so get() is not null here. An empty
    // name in an empty document adds a section with an empty name.
    return (sectionName.empty() && !empty() ? *get() : add(sectionName)).add();
}

void SimpleTask::close()
{
    clear();
    iniForm_ = false;
}

bool SimpleTask::read(IO_DEVICE& device)
{
    if (!device.isOpen()) {
        iniForm_ = false;
        return false;
    }
    device.reset();
    SimpleTask whole = TaskReader(device).read();
    // The reader takes a read error for the end of the text, so the device is asked before the
    // part that was read replaces the document.
    if (device.readFailed())
        return false;
    *this = std::move(whole);
    return true;
}

bool SimpleTask::readFile(std::string_view path)
{
    FILE_DEVICE device;
    return device.open(path, FileMode::Read) && read(device);
}

SimpleTask readTask(std::string_view path)
{
    SimpleTask task;
    return task.readFile(path) ? task : SimpleTask();
}

bool SimpleTask::write(IO_DEVICE& device) const
{
    // Made before the device is touched, so a pair that is too long leaves the old data as it was.
    const auto text = toText();
    if (!text || !device.isOpen())
        return false;
    device.reset();
    return device.writeBlock(*text) && device.resume();
}

bool SimpleTask::writeFile(std::string_view path) const
{
    const auto text = toText();
    return text && platform::writeFile(path, *text);
}

}  // namespace core
