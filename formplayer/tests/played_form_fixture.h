#pragma once

#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"
#include "view/controls.h"
#include "view/session.h"

#include <QWidget>
#include <gmock/gmock.h>

namespace formdesk {

/// The real player, loaded by name, under the real engine. The payment's script has the functions `a`, `b` and `c`,
/// which note their name and event code in `commands` and give 1, or 0 while their name is in `refusing`.
class PlayedForm : public testing::Test, protected test::UserFolder {
protected:
    using Step = test::ModalScript::Step;

    static constexpr char kFirstFile[] = "c00001.req";

    /// Save (Ctrl+S) and Cancel, as every form has them.
    static const std::string kButtons;

    PlayedForm();

    /// The payment's form: the properties and controls of its page, then the sources of its child forms.
    void writeForm(const std::string& page, const std::string& childForms = {});

    /// Loads it without a document.
    wxf::WXDialog& load(const std::string& page, const std::string& childForms = {});
    [[nodiscard]] wxf::WXObject& object(std::string_view name) const;
    [[nodiscard]] QWidget& widget(std::string_view name) const { return *object(name).control->widget(); }

    /// Opens a payment, a new one for an empty name, and plays the user in its window.
    void open(std::string_view fileName, Step user);

    /// Lets what the last keys or clicks began come to its end.
    static void settle();

    /// A key of the document that the first row names, or of the first file when no row names one.
    [[nodiscard]] std::string stored(std::string_view key, std::string_view section = "PAYMENT") const;

    test::ModalScript dialogs;
    test::Texts commands;
    std::string refusing;
    std::unique_ptr<wxf::WXF> loaded;
};

}  // namespace formdesk
