#pragma once

#include "modules/letterdesk/code_pages.h"
#include "modules/letterdesk/draft.h"

#include <QDialog>

class QToolButton;
class QLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace letterdesk {

/// Writes or shows one letter. It is accepted only when the letter has been saved and queued.
class TTLetter : public QDialog {
public:
    TTLetter(Draft draft, Correspondents book, bool editable, QWidget* parent);

private:
    using Handler = void (TTLetter::*)();

    QToolButton* makeButton(const QString& caption, std::string_view picture, const QString& hint, Handler handler,
                            bool enabled = true);
    QLayout* makeToolBar();
    QLayout* makeEnvelope();
    void setUpText();
    void setUpFileList();

    void showCorrespondents();
    void showText(std::string_view text);
    [[nodiscard]] std::string typedText() const;

    void send();
    void chooseRecipients();
    void loadText();
    void saveText();
    void print();
    void chooseCodePage();

    void attachFile();
    void detachFile();
    void saveAttachment();
    void openAttachment();

    /// Asks where the selected attachment is to go and writes it there; gives that path.
    std::optional<std::string> copyAttachment();

    Draft draft_;
    const Correspondents book_;
    const bool editable_;
    XLAT codePage_;

    QLineEdit* names_;
    QLineEdit* comment_;
    QListWidget* files_;
    QPlainTextEdit* text_;
    QToolButton* codePageButton_ = nullptr;
};

}  // namespace letterdesk
