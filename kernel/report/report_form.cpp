#include "kernel/report/report_form.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/values/var_list.h"

#include <algorithm>

namespace core {
namespace {

/// Its imports also go to every other entry of a script that runs at the opening.
constexpr int kOpeningEntry = 0;

}  // namespace

bool ReportForm::open(std::string_view path, std::span<const std::string> texts, const FileOpener& opener)
{
    return openForm(path, opener) && initForm(texts);
}

bool ReportForm::testOpen(std::string_view path, std::string_view everyText)
{
    return openForm(path, {}) && initForm(std::vector(variables_.size(), std::string(everyText)));
}

bool ReportForm::openForm(std::string_view path, const FileOpener& opener)
{
    close();
    const std::string mapped = fileServPath(path);
    const auto file = opener ? opener(mapped, {}) : platform::File::open(mapped);
    const auto bytes = file ? file->readAll() : std::nullopt;
    if (!bytes)
        return close(Error::CannotOpen);

    const auto compiled = sds::decode(*bytes);
    if (!compiled)
        return close(Error::Structure);
    try {
        build(*compiled);
    } catch (const sds::Damaged&) {
        return close(Error::Structure);
    }

    if (links_.importGroups.empty())
        return true;
    _setProgramMessage(nullptr);
    _setOpenMsgFunc(nullptr);
    script_ = _loadProgram(setExtention(mapped, "qlx"));
    return script_ || close(Error::NoScript);
}

void ReportForm::build(const sds::CompiledReportForm& file)
{
    variables_ = readVariables(file);
    pageLine_ = readPageLine(file, variables_);
    stripSet_ = readPlainText(file.data, file.filter).value_or("");
    links_ = file.script;
    for (const sds::Section& section : file.sections)
        objects_.push_back(std::make_unique<ReportObject>(*this, file, section));
}

bool ReportForm::initForm(std::span<const std::string> texts)
{
    if (!objects_.empty())
        objects_.front()->bind(texts);
    if (links_.runsAtOpen)
        callScript(kOpeningEntry, nullptr);
    return true;
}

bool ReportForm::close(Error code)
{
    objects_.clear();
    if (script_ && links_.runsAtClose)
        _runProgram(script_.get(), "script_stop");
    script_.reset();
    variables_.clear();
    links_ = {};
    error_ = code;
    return false;
}

ReportObject* ReportForm::getObject(int identifier) const
{
    const auto found = std::ranges::find(objects_, identifier, &ReportObject::identifier);
    return found == objects_.end() ? nullptr : found->get();
}

bool ReportForm::callScript(int entry, const FormMaker* writer)
{
    if (!script_)
        return false;
    if (writer)
        notePage(*writer);

    VarList imports;
    imports.add(writer);
    imports.add(this);
    imports.add(entry);
    if (links_.runsAtOpen && entry != kOpeningEntry)
        makeImport(imports, kOpeningEntry);
    makeImport(imports, entry);
    _runProgram(script_.get(), "script_import", nullptr, &imports);

    VarList number;
    number.add(entry);
    _runProgram(script_.get(), "main", nullptr, &number);

    if (!links_.exports.empty())
        takeExports();
    return true;
}

void ReportForm::makeImport(VarList& list, int group) const
{
    if (group < 0 || group >= std::ssize(links_.importGroups))
        return;
    for (const std::uint16_t index : links_.importGroups[static_cast<std::size_t>(group)])
        list.add(variables_[index].value);
}

void ReportForm::takeExports()
{
    VarList texts;
    while (texts.getCount() < std::ssize(links_.exports))
        texts.add("");
    _runProgram(script_.get(), "script_export", nullptr, &texts);
    for (int place = 0; const std::uint16_t index : links_.exports)
        variables_[index].value = texts[place++]->asString();
}

void ReportForm::clearEntry(int number)
{
    for (TVar& variable : variables_)
        variable.progress = 0;
    variables_[sds::kCount].value = std::to_string(number);
}

void ReportForm::notePage(const FormMaker& writer)
{
    variables_[sds::kPage].value = std::to_string(writer.getPageNum());
}

}  // namespace core
