/*
 * Gathers several documents into one print job and collects text in a private file for the
 * preview's export. Construction starts the job and creates the file, the add calls print into the
 * job, and show closes the file before the engine opens the preview. The destructor deletes the
 * file, so the batch must outlive the preview.
 */
#include "documents/printing/batch.h"

#include "account/user.h"
#include "documents/printing/text/view_file.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"

namespace docdesk {
namespace {

/// A shorter batch is ready before anybody could read a progress window.
constexpr int kLongBatch = 20;
constexpr int kUnknownLength = 0;

}  // namespace

void startPreviewJob(TPrintObject2& engine, const QString& title)
{
    engine.options() = {.title = title, .preview = true, .showProgress = false};
    engine.SetAutoPaging(true);
    engine.Start();
}

PrintBatch::PrintBatch(std::function<void()> onCancel, const QString& title)
{
    startPreviewJob(engine_, title.isEmpty() ? "Печать списка документов" : title);
    // startPreviewJob replaces all the options, so these are set only after it.
    engine_.options().onCancel = std::move(onCancel);
    engine_.options().showCancelBtn = true;
    createTextFile();
}

PrintBatch::~PrintBatch()
{
    text_.reset();
    if (!textPath_.empty())
        platform::removeFile(textPath_);
}

/// Decrypted letters pass through it, so it is not for other users to read.
void PrintBatch::createTextFile()
{
    const auto path = core::makeAName(account::getUserPath());
    if (!path)
        return;
    text_ = platform::File::create(*path, platform::Privacy::OwnerOnly);
    core::unlockAName(true);
    if (text_)
        engine_.options().textFile = textPath_ = *path;
}

bool PrintBatch::addForm(const RF_Form& form, const core::DataContainer& values)
{
    beginDocument();
    return runner_.run(form, values).completed;
}

bool PrintBatch::addFile(std::string_view path)
{
    const auto text = platform::readFile(path);
    if (!text)
        return false;
    // Only after a successful read, so that an unreadable file neither counts as a document nor
    // leaves an empty page.
    beginDocument();
    ViewFile(engine_, PrinterCommands::ofUser()).print(*text);
    appendText(*text);
    return true;
}

bool PrintBatch::appendFile(std::string_view path)
{
    const auto text = platform::readFile(path);
    return text && appendText(*text);
}

bool PrintBatch::appendText(std::string_view text)
{
    // textPath_ keeps its value, so the destructor still deletes the partial file.
    if (text_ && !text_->write(text)) {
        // Better no export than one with a gap in it.
        text_.reset();
        engine_.options().textFile.clear();
    }
    return text_.has_value();
}

void PrintBatch::beginDocument()
{
    // The first document uses the page that Start opened, and a page that an automatic break has
    // just begun is not broken again.
    if (++documents_ > 1 && !engine_.isPageFresh())
        runner_.pageBreak();
    if (documents_ >= kLongBatch) {
        engine_.options().showProgress = true;
        engine_.SetProgressMax(kUnknownLength);
        engine_.UpdateBar(0);
    }
}

void PrintBatch::show()
{
    text_.reset();
    engine_.Quit();
}

}  // namespace docdesk
