#include "modules/intakedesk/importer.h"

#include "account/document_types.h"
#include "account/user.h"
#include "contracts/document_lists.h"
#include "contracts/import_report.h"
#include "kernel/data/io/unique_name.h"
#include "modules/intakedesk/bank_directory.h"
#include "modules/intakedesk/control.h"
#include "modules/intakedesk/import_batch.h"
#include "modules/intakedesk/import_error.h"
#include "modules/intakedesk/result_reader.h"
#include "modules/intakedesk/scripts.h"
#include "platform/os/file_system.h"
#include "platform/os/log_line.h"
#include "view/field_references.h"
#include "view/messages.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace intakedesk {
namespace {

enum PluginFlag { kDeletesFile = 1, kSplitsRecords = 2, kRunsAtStart = 4 };
constexpr int kPluginSucceeded = 1;

enum class Mode { ByHand, Automatic };

/// Of several imports, the highest counts.
enum class Outcome { Failed, Imported, MovedToPreparation };

/// What a plug-in makes of its file, beside the result file.
struct Conversion {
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

Conversion convert(core::SimpleRecord& plugin, const std::string& result)
{
    const std::string module = plugin.asString("Module");
    if (module.empty())
        throw ImportError{"Не указан модуль импорта"_dos};

    core::VarList arguments;
    arguments.add(&plugin);
    arguments.add(importedFile(plugin));
    arguments.add(result);
    const core::DField& commentTemplate = arguments.add("");
    const core::DField& keysOrError = arguments.add("");
    if (runScript(module, arguments) != kPluginSucceeded)
        throw ImportError{keysOrError.asString()};

    return {.commentTemplate = commentTemplate.asString(), .bankKeys = keysOrError.asString()};
}

bool hasRecords(const core::SimpleTask& document)
{
    return !std::ranges::all_of(document, &core::SimpleSection::empty);
}

std::string readFailure()
{
    return "Ошибка чтения документа"_dos;
}

/// How often the wait box shows the count anew: often enough to be seen moving, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kCountInterval{250};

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
        const wxf::WaitMessage wait(waitText_);
        // Before the plug-in reads the file: settling what a stopped import left may delete that very file, and what
        // cannot be settled stops this import rather than have its file queued beside the stopped one.
        if (!attempt([] {
                if (auto unsettled = settleImport())
                    throw ImportError{std::move(*unsettled)};
            }))
            return false;
        identity_ = identityOf(importedFile(plugin_));
        if (!attempt([this] { conversion_ = convert(plugin_, result_.path); }))
            return false;
        return attempt([this] { queueAll(); });
    }

    void queueAll()
    {
        const auto names = sectionNames(result_.path);
        if (!names || names->empty())
            throw ImportError{readFailure()};
        type_ = account::getTypeByName(names->front());
        if (type_ == account::kNoType)
            throw ImportError{"Неизвестный тип документа"_dos};

        const auto banks = BankDirectory::read(conversion_.bankKeys);
        if (!banks)
            errors_.push_back("Ошибка открытия справочника БИК"_dos);
        platform::removeFile(account::remakePath(contracts::kImportReport));
        controlling_ = account::settingNumber(kImportSection, "controlPP") != 0 && attempt(startLog);

        ImportBatch batch(type_, importedFile(plugin_), identity_, hasFlag(kDeletesFile));
        if (hasFlag(kSplitsRecords))
            queueEach(batch, *names, banks ? &*banks : nullptr);
        else
            queueWhole(batch, banks ? &*banks : nullptr);
        if (auto unfinished = batch.end())
            errors_.push_back(std::move(*unfinished));
    }

    /// The file is one document, and is written as one file: it is read whole.
    void queueWhole(ImportBatch& batch, const BankDirectory* banks)
    {
        core::SimpleTask document;
        if (!document.readFile(result_.path) || document.empty())
            throw ImportError{readFailure()};
        if (banks) {
            for (core::SimpleRecord& record : *document.at(0))
                banks->fill(record);
        }
        queue(batch, std::move(document));
    }

    /// Document n is record n of every section. Each section is read by a reader of its own, so that only one
    /// document is in memory at a time, whatever the size of the file.
    void queueEach(ImportBatch& batch, const std::vector<std::string>& names, const BankDirectory* banks)
    {
        std::vector<std::unique_ptr<SectionRecords>> sections;
        for (const std::string& name : names)
            sections.push_back(std::make_unique<SectionRecords>(result_.path, name));
        while (auto first = sections.front()->next()) {
            if (banks)
                banks->fill(*first);
            core::SimpleTask document;
            document.add(names.front()).add(*first);
            for (std::size_t index = 1; index < names.size(); ++index) {
                core::SimpleSection& section = document.add(names[index]);
                if (const auto record = sections[index]->next())
                    section.add(*record);
            }
            queue(batch, std::move(document));
        }
        if (std::ranges::any_of(sections, &SectionRecords::failed))
            throw ImportError{readFailure()};
    }

    /// The document is divided before any of it is queued, so that no record is ever in the queue twice.
    void queue(ImportBatch& batch, core::SimpleTask document)
    {
        if (!hasRecords(document))
            return;
        const std::string comment = commentOf(document);
        Verdict verdict;
        controlling_ = controlling_ && attempt([&] { verdict = control(document, type_); });
        if (!controlling_)
            return add(batch, document, comment, Destination::ImportList);

        const bool anyPassed = hasRecords(verdict.passed);
        if (anyPassed) {
            add(batch, verdict.passed, expandTemplate(verdict.passed, comment), Destination::Preparation);
            moved_ = true;
        }
        if (hasRecords(verdict.failed) && account::settingNumber("Interface", "KillWrongImport") == 0)
            add(batch, verdict.failed, anyPassed ? expandTemplate(verdict.failed, comment) : comment,
                Destination::ImportList);
    }

    void add(ImportBatch& batch, const core::SimpleTask& document, const std::string& comment, Destination destination)
    {
        batch.add(document, comment, destination);
        ++queued_;
        const auto now = std::chrono::steady_clock::now();
        if (queued_ > 1 && now - countShown_ < kCountInterval)
            return;
        countShown_ = now;
        wxf::wxfOpenMessage(waitText_ + formatText("\nИмпортировано документов: %d"_dos, queued_));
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
    const std::string waitText_ =
        mode_ == Mode::ByHand ? "Подождите, идет импорт..."_dos : "Автоматический импорт документов ..."_dos;
    const ScratchFile result_;
    std::string identity_;
    Conversion conversion_;
    int queued_ = 0;
    std::chrono::steady_clock::time_point countShown_;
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
