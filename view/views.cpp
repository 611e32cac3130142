#include "view/views.h"

#include "account/document_types.h"
#include "account/user.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/script/script_engine.h"
#include "platform/os/export_guard.h"
#include "view/controls.h"
#include "view/data_files.h"
#include "view/messages.h"
#include "view/open_document.h"
#include "view/page.h"

namespace wxf {
namespace {

// The exit codes by which a step of a chain asks for another.
constexpr int kExitNext = 1;
constexpr int kExitPrevious = 3;

enum class Outcome { NoForm, NotOpened, Shown };

Outcome runForm(View& view, std::string_view formFile, std::string_view scriptFile, std::string_view comment)
{
    const std::unique_ptr<WXF> form = wxfLoadResource(formFile);
    if (!form) {
        errMsg(ErrorText::View);
        return Outcome::NoForm;
    }
    const core::ProgramHandle script = scriptFile.empty() ? nullptr : core::_loadProgram(scriptFile);
    form->script = script.get();
    form->isNew = !view.document || view.document->isNew();

    // Ends first, so that the script's final functions find nothing that is about to die.
    const EngineScope scope;
    if (view.document && account::getZVQ_Mode() != 0)
        disableChange();
    return Page(view, form->mainDialog(), comment).run() ? Outcome::Shown : Outcome::NotOpened;
}

/// One document on its way through one view or a chain of them.
class DocumentViews {
public:
    DocumentViews(int type, std::string_view fileName, std::string_view folder, std::string_view comment, bool exact)
        : type_(type), library_(servingLibrary(type, exact)), comment_(comment), document_(type, folder, fileName)
    {}

    /// The view's exit code; nothing when it failed.
    std::optional<int> show(std::string_view form, std::string_view script)
    {
        if (!document_.read()) {
            errMsg(ErrorText::ReadRequest);
            return std::nullopt;
        }
        View view{type_, document_.task(), &document_, library_};
        if (runForm(view, dataPath(form, ".sdm"), dataPath(script, ".qlx"), comment_) == Outcome::NoForm)
            return std::nullopt;
        return getExitWXF();
    }

    bool showSteps(std::string_view stepFile)
    {
        core::SimpleTask chain;
        if (!chain.readFile(dataPath(stepFile)) || chain.section("STEP").empty())
            return false;

        const core::SimpleSection& steps = chain.section("STEP");
        for (const core::SimpleRecord* step = steps.at(0); step;) {
            const auto exit = show(step->asString("FORM"), step->asString("QLX"));
            if (exit != kExitNext && exit != kExitPrevious)
                return exit.has_value();
            step = steps.at(std::max(step->asInt(exit == kExitNext ? "NEXT" : "PREV"), 0) - 1);
        }
        return true;
    }

private:
    int type_;
    std::string library_;
    std::string comment_;
    OpenDocument document_;
};

}  // namespace

std::string servingLibrary(int type, bool exact)
{
    const std::string library = account::getDLLByType(type, exact);
    return library.empty() ? std::string(kEngineLibrary) : library;
}

ShowResult createView(int type, std::string_view fileName, std::string_view folder, std::string_view comment,
                      bool exact)
{
    if (auto* show = core::getFunction(servingLibrary(type, exact), kShowTask))
        return show(type, fileName, folder, comment, exact);
    wxfErrorMessage(core::getDLLError());
    return ShowResult::Failed;
}

ShowResult wxfShowTask(int type, std::string_view fileName, std::string_view folder, std::string_view comment,
                       bool exact)
{
    setExitWXF(kExitSaved);
    const std::string stepFile = account::getStepByType(type);
    const std::string view = account::getViewByType(type, exact);
    if (stepFile.empty() && view.empty()) {
        wxfViewFile(core::checkPath(folder) + std::string(fileName));
        return ShowResult::AsText;
    }

    DocumentViews views(type, fileName, folder, comment, exact);
    const bool shown = stepFile.empty() ? views.show(view, view).has_value() : views.showSteps(stepFile);
    core::unlockAName(shown);  // in case a script drew a name and left the counter locked
    if (const Page* outer = engine().page)
        outer->relock();
    return shown ? ShowResult::AsForm : ShowResult::Failed;
}

ShowResult viewDialog(core::SimpleTask& task, std::string_view, std::string_view formFile, std::string_view scriptName)
{
    setExitWXF(kExitSaved);
    View view{account::kNoType, task, nullptr, {}};
    Outcome outcome = Outcome::NoForm;
    const auto run = [&] { outcome = runForm(view, formFile, scriptName.empty() ? "" : dataPath(scriptName), {}); };
    if (Page* outer = engine().page; outer && &outer->view().task == &task)
        outer->keepingPlace(run);
    else
        run();
    return outcome == Outcome::Shown ? ShowResult::AsForm : ShowResult::Failed;
}

}  // namespace wxf

EXPORTED wxf::ShowResult _showTask(int type, std::string_view fileName, std::string_view folder,
                                   std::string_view comment, bool exact)
{
    return platform::guardExport(wxf::ShowResult::Failed,
                                 [&] { return wxf::wxfShowTask(type, fileName, folder, comment, exact); });
}
CHECK_EXPORT(wxf::kShowTask, _showTask);
