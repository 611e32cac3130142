#pragma once

#include "documents/printing/zovuzovo/runner.h"
#include "platform/os/file.h"

namespace docdesk {

/// Starts a job the way docdesk prints: it breaks its pages by itself and ends in the preview.
void startPreviewJob(TPrintObject2& engine, const QString& title = {});

/// Several documents in one print job, each from a new page. Their texts are gathered in a file in the user's folder
/// for the preview's export; it goes with the batch.
class PrintBatch {
public:
    /// A long batch shows its progress and, given a handler, a Cancel button. Without a title it is the list's.
    explicit PrintBatch(std::function<void()> onCancel = {}, const QString& title = {});
    ~PrintBatch();
    PrintBatch(const PrintBatch&) = delete;
    PrintBatch& operator=(const PrintBatch&) = delete;

    bool addForm(const RF_Form& form, const core::DataContainer& values);

    /// False when the file cannot be read.
    bool addFile(std::string_view path);

    /// Adds to the text for export only.
    bool appendFile(std::string_view path);

    /// Returns when the user has closed the preview.
    void show();

private:
    void createTextFile();
    bool appendText(std::string_view text);
    void beginDocument();

    TPrintObject2 engine_;
    ZovuZovo runner_{engine_};
    std::string textPath_;
    std::optional<platform::File> text_;
    int documents_ = 0;
};

}  // namespace docdesk
