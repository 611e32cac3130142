/*
 * Lets the rest of the program print forms and files, singly or as a batch. Between
 * _START_GENERATE() and _STOP_GENERATE() a batch is open, and forms and files added meanwhile are
 * shown together at the end. With no batch open, _GENERATE_FORM() previews its form at once on an
 * engine of its own, and the functions that add files return false. The titled print and the file
 * viewer build their own job and leave the open batch alone.
 */
#include "documents/printing/exports.h"

#include "account/user.h"
#include "contracts/document_lists.h"
#include "documents/printing/batch.h"
#include "documents/printing/text/view_file.h"
#include "documents/printing/zovuzovo/translator.h"
#include "kernel/data/values/data_container.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_system.h"
#include "platform/ui/text.h"
#include "view/messages.h"

namespace docdesk {
namespace {

std::unique_ptr<PrintBatch>& openBatch()
{
    // Null means that no batch is open. Callers get a reference, so they can replace the batch or
    // move it out.
    static std::unique_ptr<PrintBatch> batch;
    return batch;
}

std::optional<RF_Form> loadForm(std::string_view formFile)
{
    Translation translation =
        translateForm(formFile, [](std::string_view name) { return platform::readFile(account::remakePath(name)); });
    // The message does not decide the result: callers go on or stop by whether a form came back.
    if (!translation.error.empty())
        wxf::wxfErrorMessage(translation.error);
    return std::move(translation.form);
}

bool previewForm(const RF_Form& form, core::DataContainer& values, std::string_view textFile)
{
    TPrintObject2 engine;
    startPreviewJob(engine, ui::toQString(form.title));
    engine.options().textFile = textFile;
    const ZovuZovo::Result result = ZovuZovo(engine).run(form, values);
    // Clears these names from the caller's container before the preview opens, and also after a
    // run that did not complete.
    for (const std::string& name : result.ownNames)
        values.clear(name);
    // Without Quit() an incomplete form is never shown; its pages go away with the engine.
    if (result.completed)
        engine.Quit();
    return result.completed;
}

void previewText(std::string_view path, std::string_view text)
{
    TPrintObject2 engine;
    startPreviewJob(engine);
    engine.options().textFile = path;
    ViewFile printer(engine, PrinterCommands::ofUser());
    // The answer comes from the finished ViewFile, so this option cannot be set along with the
    // others above.
    engine.options().showProgress = printer.showsBar();
    printer.print(text);
    engine.Quit();
}

}  // namespace
}  // namespace docdesk

using docdesk::openBatch;

EXPORTED bool _START_GENERATE(std::function<void()> onCancel)
{
    return platform::guardExport(false, [&] {
        // A batch that is still open is replaced, without being shown.
        openBatch() = std::make_unique<docdesk::PrintBatch>(std::move(onCancel));
        return true;
    });
}
CHECK_EXPORT(contracts::kStartGenerate, _START_GENERATE);

EXPORTED bool _STOP_GENERATE()
{
    return platform::guardExport(false, [&] {
        // The batch is closed before the preview opens, so nothing that happens meanwhile can reach it.
        const auto batch = std::move(openBatch());
        if (batch)
            batch->show();
        return batch != nullptr;
    });
}
CHECK_EXPORT(contracts::kStopGenerate, _STOP_GENERATE);

EXPORTED bool _GENERATE_FORM(std::string_view formFile, core::DataContainer* values, std::string_view textFile)
{
    return platform::guardExport(false, [&] {
        const auto form = docdesk::loadForm(formFile);
        if (!form)
            return false;
        // Takes the place of a null pointer, so the form runs on an empty container.
        core::DataContainer none;
        if (!openBatch())
            return docdesk::previewForm(*form, values ? *values : none, textFile);
        // The text goes in before the form is run, and the result of this call does not affect
        // what is returned.
        openBatch()->appendFile(textFile);
        return openBatch()->addForm(*form, values ? *values : none);
    });
}
CHECK_EXPORT(contracts::kGenerateForm, _GENERATE_FORM);

EXPORTED bool _ADD_GEN_FILE(std::string_view path)
{
    // With no batch open this is false, and the path is not looked at.
    return platform::guardExport(false, [&] { return openBatch() && openBatch()->addFile(path); });
}
CHECK_EXPORT(contracts::kAddGenFile, _ADD_GEN_FILE);

EXPORTED bool _APPEND_GEN_TEXT(std::string_view path)
{
    return platform::guardExport(false, [&] { return openBatch() && openBatch()->appendFile(path); });
}
CHECK_EXPORT(contracts::kAppendGenText, _APPEND_GEN_TEXT);

EXPORTED bool _PRINT_TITLED_FILE(std::string_view path, std::string_view title)
{
    return platform::guardExport(false, [&] {
        // A local batch without a cancel handler; one opened by _START_GENERATE() stays as it was.
        docdesk::PrintBatch batch({}, ui::toQString(title));
        if (!batch.addFile(path))
            return false;
        batch.show();
        return true;
    });
}
CHECK_EXPORT(contracts::kPrintTitledFile, _PRINT_TITLED_FILE);

EXPORTED bool _PRINT_FILE_FORM(std::string_view path)
{
    return platform::guardExport(false, [&] { return _PRINT_TITLED_FILE(path, {}); });
}
CHECK_EXPORT(contracts::kPrintFileForm, _PRINT_FILE_FORM);

EXPORTED void _systemViewFile(std::string_view path)
{
    platform::guardExport([&] {
        // A file that cannot be read opens no preview, and no message is given here.
        if (const auto text = platform::readFile(path))
            docdesk::previewText(path, *text);
    });
}
CHECK_EXPORT(contracts::kSystemViewFile, _systemViewFile);
