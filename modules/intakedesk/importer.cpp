#include "modules/intakedesk/importer.h"

#include "account/document_types.h"
#include "account/user.h"
#include "contracts/document_lists.h"
#include "contracts/import_report.h"
#include "kernel/data/io/unique_name.h"
#include "modules/intakedesk/bank_directory.h"
#include "modules/intakedesk/control.h"
#include "modules/intakedesk/import_error.h"
#include "modules/intakedesk/queue_batch.h"
#include "modules/intakedesk/scripts.h"
#include "platform/os/file_system.h"
#include "platform/os/log_line.h"
#include "view/field_references.h"
#include "view/messages.h"

#include <algorithm>
#include <utility>

namespace intakedesk {
namespace {

enum PluginFlag { kDeletesFile = 1, kSplitsRecords = 2, kRunsAtStart = 4 };
constexpr int kPluginSucceeded = 1;

enum class Mode { ByHand, Automatic };

/// Of several imports, the highest counts.
enum class Outcome { Failed, Imported, MovedToPreparation };

/// What a plug-in makes of its file.
struct Conversion {
    core::SimpleTask documents;  ///< Empty when the result cannot be read.
    std::string commentTemplate;
    std::string bankKeys;
};

class ScratchFile {
public:
    ScratchFile() = default;
    ScratchFile(const ScratchFile&) = delete;
    ~ScratchFile() { platform::removeFile(path); }

    const std::string path = core::makeUnicName(account::getUserPath());
};

std::string importedFile(const core::SimpleRecord& plugin)
{
    return account::remakePath(plugin.asString("FileName"));
}

Conversion convert(core::SimpleRecord& plugin)
{
    const std::string module = plugin.asString("Module");
    if (module.empty())
        throw ImportError{"Не указан модуль импорта"_dos};

    const ScratchFile result;
    core::VarList arguments;
    arguments.add(&plugin);
    arguments.add(importedFile(plugin));
    arguments.add(result.path);
    const core::DField& commentTemplate = arguments.add("");
    const core::DField& keysOrError = arguments.add("");
    if (runScript(module, arguments) != kPluginSucceeded)
        throw ImportError{keysOrError.asString()};

    Conversion conversion{.commentTemplate = commentTemplate.asString(), .bankKeys = keysOrError.asString()};
    static_cast<void>(conversion.documents.readFile(result.path));
    return conversion;
}

bool hasRecords(const core::SimpleTask& document)
{
    return !std::ranges::all_of(document, &core::SimpleSection::empty);
}

core::SimpleTask documentAt(const core::SimpleTask& documents, int position)
{
    core::SimpleTask document;
    for (const core::SimpleSection& section : documents) {
        core::SimpleSection& copy = document.add(section.name());
        if (const core::SimpleRecord* record = section.at(position))
            copy.add(*record);
    }
    return document;
}

/// One run of one plug-in. Its messages wait until the work is over.
class Import {
public:
    Import(core::SimpleRecord& plugin, Mode mode) : plugin_(plugin), mode_(mode) {}

    Outcome run()
    {
        const bool imported = work();
        // The report takes the import log in, so what an automatic run has to say goes there after it.
        if (mode_ == Mode::ByHand)
            tell();
        if (imported && controlling_)
            attempt(showReport);
        tell();
        if (!imported)
            return Outcome::Failed;
        return moved_ ? Outcome::MovedToPreparation : Outcome::Imported;
    }

private:
    bool work()
    {
        const wxf::WaitMessage wait(mode_ == Mode::ByHand ? "Подождите, идет импорт..."_dos
                                                          : "Автоматический импорт документов ..."_dos);
        if (!attempt([this] { conversion_ = convert(plugin_); }))
            return false;
        if (!attempt([this] { queueAll(); }))
            return false;
        if (hasFlag(kDeletesFile) && platform::isFile(importedFile(plugin_)) &&
            !platform::removeFile(importedFile(plugin_)))
            errors_.push_back(undeletedFile(plugin_.asString("FileName")));
        return true;
    }

    void queueAll()
    {
        core::SimpleTask& documents = conversion_.documents;
        if (documents.empty())
            throw ImportError{"Ошибка чтения документа"_dos};
        type_ = account::getTypeByName(documents.at(0)->name());
        if (type_ == account::kNoType)
            throw ImportError{"Неизвестный тип документа"_dos};

        fillBankDetails(*documents.at(0));
        platform::removeFile(account::remakePath(contracts::kImportReport));
        controlling_ = account::settingNumber(kImportSection, "controlPP") != 0 && attempt(startLog);

        QueueBatch batch(type_);
        if (hasFlag(kSplitsRecords)) {
            for (int position = 0; position < documents.at(0)->getCount(); ++position)
                queue(batch, documentAt(documents, position));
        } else {
            queue(batch, std::move(documents));
        }
        batch.commit();
    }

    void fillBankDetails(core::SimpleSection& records)
    {
        const auto banks = BankDirectory::read(conversion_.bankKeys);
        if (!banks)
            return errors_.push_back("Ошибка открытия справочника БИК"_dos);
        for (core::SimpleRecord& record : records)
            banks->fill(record);
    }

    /// The document is divided before any of it is queued, so that no record is ever in the queue twice.
    void queue(QueueBatch& batch, core::SimpleTask document)
    {
        if (!hasRecords(document))
            return;
        const std::string comment = commentOf(document);
        Verdict verdict;
        controlling_ = controlling_ && attempt([&] { verdict = control(document, type_); });
        if (!controlling_)
            return batch.add(document, comment, Destination::ImportList);

        const bool anyPassed = hasRecords(verdict.passed);
        if (anyPassed) {
            batch.add(verdict.passed, expandTemplate(verdict.passed, comment), Destination::Preparation);
            moved_ = true;
        }
        if (hasRecords(verdict.failed) && account::settingNumber("Interface", "KillWrongImport") == 0)
            batch.add(verdict.failed, anyPassed ? expandTemplate(verdict.failed, comment) : comment,
                      Destination::ImportList);
    }

    std::string commentOf(core::SimpleTask& document) const
    {
        const std::string own = document.record(document.at(0)->name()).asString("COMMENT");
        return own.empty() ? expandTemplate(document, account::getQueryName(type_)) : own;
    }

    std::string expandTemplate(core::SimpleTask& document, const std::string& otherwise) const
    {
        core::SimpleSection& records = *document.at(0);
        const std::string comment =
            records.empty() ? "" : wxf::makeComm(records, *records.at(0), conversion_.commentTemplate);
        return comment.empty() ? otherwise : comment;
    }

    bool attempt(const std::function<void()>& step)
    {
        try {
            step();
            return true;
        } catch (const ImportError& error) {
            errors_.push_back(error.text);
            return false;
        }
    }

    /// Nobody waits at the screen for an automatic run, so its messages go to the import log only.
    void tell()
    {
        for (const std::string& text : std::exchange(errors_, {})) {
            if (mode_ == Mode::ByHand)
                wxf::wxfErrorMessage(text);
            else
                appendToLog(text);
        }
    }

    void appendToLog(std::string_view text) const
    {
        const std::string name = plugin_.asString("Name");
        platform::appendToFile(account::remakePath(contracts::kImportLog),
                               platform::logLine(name.empty() ? plugin_.asString("Module") : name, text));
    }

    [[nodiscard]] bool hasFlag(PluginFlag flag) const { return (plugin_.asInt("Flags") & flag) != 0; }

    core::SimpleRecord& plugin_;
    Mode mode_;
    Conversion conversion_;
    int type_ = account::kNoType;
    bool controlling_ = false;
    bool moved_ = false;
    std::vector<std::string> errors_;
};

void announce(Outcome outcome)
{
    if (outcome == Outcome::MovedToPreparation)
        wxf::wxfShowMessage("Импорт завершен. Проверенные документы перенесены на подпись"_dos);
    else if (outcome == Outcome::Imported)
        wxf::wxfShowMessage("Импорт завершен"_dos);
}

}  // namespace

void importByHand(core::SimpleRecord& plugin)
{
    announce(Import(plugin, Mode::ByHand).run());
}

void importAutomatically()
{
    core::SimpleTask plugins;
    if (!plugins.readFile(account::getUserPath() + contracts::kPluginList))
        return;
    Outcome outcome = Outcome::Failed;
    for (core::SimpleRecord& plugin : plugins.add(kImportSection)) {
        if (plugin.asInt("Flags") & kRunsAtStart && !plugin.asString("FileName").empty())
            outcome = std::max(outcome, Import(plugin, Mode::Automatic).run());
    }
    announce(outcome);
}

}  // namespace intakedesk
