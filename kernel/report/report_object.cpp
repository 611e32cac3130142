#include "kernel/report/report_object.h"

#include "kernel/report/report_form.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

int givenOrKept(std::uint16_t size)
{
    return size == sds::kNone ? FormObject::kKeep : size;
}

/// A head or a tail may be printed in the middle of a record, whose fields must then go on where they were.
class ProgressKeeper {
public:
    explicit ProgressKeeper(std::vector<TVar>& variables) : variables_(variables)
    {
        for (const TVar& variable : variables_)
            saved_.push_back(variable.progress);
    }
    ~ProgressKeeper()
    {
        for (std::size_t i = 0; i < saved_.size(); ++i)
            variables_[i].progress = saved_[i];
    }

private:
    std::vector<TVar>& variables_;
    std::vector<std::size_t> saved_;
};

}  // namespace

ReportObject::ReportObject(ReportForm& form, const sds::CompiledReportForm& file, const sds::Section& section)
    : FormObject(Kind::ReportObject), form_(form), section_(section)
{
    for (const sds::PartKind kind : {sds::kHead, sds::kLine, sds::kTable, sds::kTail})
        parts_[kind] = readPart(file.data, section, kind, form_.variables_);
    layout_ = {.headLines = section.parts[sds::kHead].lines,
               .lineTextLines = section.parts[sds::kLine].lines,
               .objectLines = section.parts[sds::kTable].lines,
               .tailLines = section.parts[sds::kTail].lines,
               .pageLength = givenOrKept(file.lines),
               .width = givenOrKept(file.width),
               .paging = file.paging,
               .pageEnd = readPlainText(file.data, file.pageEnd)};
    fieldCount_ = section.parameterCount;
    setVirtual(section.isVirtual);
    setFlags(kRestartsHead | kPrintsTail);
    ready_ = true;
}

void ReportObject::bind(std::span<const std::string> values)
{
    for (std::size_t i = 0; i < fieldCount_; ++i)
        form_.variables_[section_.firstParameter + i].value = i < values.size() ? values[i] : "";
}

bool ReportObject::goesOn(const FormObject* earlier, const FormObject* later)
{
    const auto* first = dynamic_cast<const ReportObject*>(earlier);
    const auto* second = dynamic_cast<const ReportObject*>(later);
    return first && second && &first->form_ == &second->form_ && second->section_.follows[first->section_.number];
}

void ReportObject::switchFlag(Flag flag, bool on)
{
    savedFlags_ = getFlags();
    setFlags(on ? getFlags() | flag : getFlags() & ~flag);
}

void ReportObject::endObject(FormMaker&, const FormObject* next)
{
    switchFlag(kPrintsTail, !goesOn(this, next));
}

void ReportObject::startObject(FormMaker&, const FormObject* previous)
{
    switchFlag(kRestartsHead, !goesOn(previous, this));
}

void ReportObject::restoreObject()
{
    setFlags(std::exchange(savedFlags_, std::nullopt).value_or(getFlags()));
}

bool ReportObject::reportObject(FormMaker& writer, std::span<const std::string> values)
{
    bind(values);
    const bool printed = formText(writer, sds::kTable);
    ++entry_;
    return printed;
}

std::string ReportObject::reportPage(FormMaker& writer)
{
    const ProgressKeeper keeper(form_.variables_);
    form_.clearEntry(entry_);
    return linesOf(writer, form_.pageLine_, 0).front();
}

bool ReportObject::formText(FormMaker& writer, sds::PartKind kind)
{
    if (parts_[kind].empty())
        return true;
    const ProgressKeeper keeper(form_.variables_);
    form_.clearEntry(entry_);
    return std::ranges::all_of(parts_[kind], [&](const ReportText::value_type& piece) {
        if (const auto* text = std::get_if<std::string>(&piece))
            return writer.print(FieldText(*text).printed());
        if (const auto* field = std::get_if<FieldReference>(&piece))
            return PutVar(writer, *field);
        if (const auto* call = std::get_if<ScriptCall>(&piece)) {
            form_.callScript(call->entry, &writer);
            return true;
        }
        return writer.skipPage();
    });
}

bool ReportObject::PutVar(FormMaker& writer, const FieldReference& field)
{
    const int indent = writer.getColumn();
    std::string text;
    std::string lineBreak;
    for (const std::string& line : linesOf(writer, field, indent))
        text += std::exchange(lineBreak, '\n' + std::string(static_cast<std::size_t>(indent), ' ')) + line;
    return writer.print(text);
}

std::vector<std::string> ReportObject::linesOf(const FormMaker& writer, const FieldReference& field, int column)
{
    form_.notePage(writer);
    const int restOfLine = writer.getWidth() - column;
    std::vector<std::string> lines;
    for (FieldText& value : compose(field, restOfLine)) {
        std::size_t& progress = form_.variables_[field.variable].progress;
        std::string line = formField(std::move(value), field.style, room(restOfLine), progress).printed();
        std::ranges::replace_if(
            line, [](char character) { return character == '\r' || character == '\n'; }, ' ');
        lines.push_back(std::move(line));
    }
    return lines;
}

/// The field's value before its own style applies, line by line.
std::vector<FieldText> ReportObject::compose(const FieldReference& field, int restOfLine)
{
    const TVar& variable = form_.variables_[field.variable];
    if (field.arguments.empty())
        return {FieldText(variable.value)};

    std::vector<FieldText> lines(1);
    FieldText emptyLine;  // how a line that a later placeholder adds begins
    for (std::size_t i = 0; i < field.arguments.size(); ++i) {
        const auto& [textBefore, style] = variable.format->placeholders[i];
        TVar& argument = form_.variables_[field.arguments[i]];
        const FieldRoom left =
            room(restOfLine - static_cast<int>(lines.front().visible().size() + textBefore.visible().size()));

        const FieldText value(argument.value);
        std::vector<FieldText> cells = style.has(sds::FieldStyle::kSeveralLines)
                                           ? formLines(value, style, left)
                                           : std::vector{formField(value, style, left, argument.progress)};
        const FieldText emptyCell = formLines({}, style, left).front();
        lines.resize(std::max(lines.size(), cells.size()), emptyLine);
        cells.resize(lines.size(), emptyCell);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            lines[line].append(textBefore);
            lines[line].append(cells[line]);
        }
        emptyLine.append(textBefore);
        emptyLine.append(emptyCell);
    }
    for (FieldText& line : lines)
        line.append(variable.format->ending);
    return lines;
}

FieldRoom ReportObject::room(int restOfLine) const
{
    return {static_cast<std::size_t>(std::max(restOfLine, 0)), form_.stripSet_};
}

}  // namespace core
