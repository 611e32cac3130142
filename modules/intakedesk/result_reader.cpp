#include "modules/intakedesk/result_reader.h"

#include "kernel/data/taskfile/task_lines.h"

#include <algorithm>
#include <utility>

namespace intakedesk {

std::optional<std::vector<std::string>> sectionNames(std::string_view path)
{
    core::FILE_DEVICE file;
    if (!file.open(path, core::FileMode::Read))
        return std::nullopt;
    std::vector<std::string> names;
    while (const auto line = file.readLine()) {
        if (!core::isSection(*line))
            continue;
        std::string name = core::parseSectionName(*line);
        if (std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    }
    if (file.readFailed())
        return std::nullopt;
    return names;
}

SectionRecords::SectionRecords(std::string_view path, std::string name) : name_(std::move(name))
{
    static_cast<void>(file_.open(path, core::FileMode::Read));
}

std::optional<core::SimpleRecord> SectionRecords::next()
{
    // A line that opens a record ends the one before, and is read again for the next call.
    while (auto line = takeLine()) {
        const bool isSection = core::isSection(*line);
        if ((isSection || core::isNumber(*line)) && record_) {
            ahead_.push_front(std::move(*line));
            return std::exchange(record_, std::nullopt);
        }
        if (isSection) {
            inSection_ = core::parseSectionName(*line) == name_;
            // The numbered form: its record lines open the records. The INI form: the section line does.
            if (countLineComesNext())
                takeLine();
            else if (inSection_)
                record_.emplace();
        } else if (core::isNumber(*line)) {
            if (inSection_)
                record_.emplace();
        } else if (record_ && line->find('=') != std::string::npos) {
            if (const auto [key, value] = core::parsePair(*line); !key.empty())
                record_->add(key, value);
        }
    }
    return std::exchange(record_, std::nullopt);
}

/// "NUMBER = 5" is a pair. A count that was edited by hand shows itself by the record line after it.
bool SectionRecords::countLineComesNext()
{
    const std::string* next = lineAhead(0);
    if (!next || !next->starts_with("NUM"))
        return false;
    if (core::isCountLine(*next))
        return true;
    std::size_t distance = 1;
    while ((next = lineAhead(distance)) && next->empty())
        ++distance;
    return next && core::isNumber(*next);
}

const std::string* SectionRecords::lineAhead(std::size_t distance)
{
    while (ahead_.size() <= distance && !ended_) {
        auto line = file_.isOpen() ? file_.readLine() : std::nullopt;
        ended_ = !line;
        if (line)
            ahead_.push_back(std::move(line->erase(line->find_last_not_of(" \t\b") + 1)));
    }
    return distance < ahead_.size() ? &ahead_[distance] : nullptr;
}

std::optional<std::string> SectionRecords::takeLine()
{
    if (!lineAhead(0))
        return std::nullopt;
    std::string line = std::move(ahead_.front());
    ahead_.pop_front();
    return line;
}

}  // namespace intakedesk
