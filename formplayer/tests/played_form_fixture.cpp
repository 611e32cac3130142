/*
 * Sets up a payment form and its script in a test folder and runs them under the real engine. A
 * test writes a form, then either loads it alone or opens it with a document. Object lookups
 * follow that choice, and saved documents are read back from the send folder.
 */
#include "formplayer/tests/played_form_fixture.h"

#include "account/user.h"
#include "contracts/form_player.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "starter/formc/form_compiler.h"
#include "view/views.h"
#include <QApplication>
#include <gmock/gmock.h>

namespace formdesk {

const std::string PlayedForm::kButtons = R"(
    object save: CButton
      Left = 280 Top = 270 Caption = 'Сохранить' DllName = 'WXF8.DLL' FunName = '_saveFunc' HotKey = $4053
    end
    object cancel: CButton
      Left = 370 Top = 270 Caption = 'Отмена' DllName = 'wxf8.dll' FunName = 'closeFunc' Cancel = True
    end
)";

PlayedForm::PlayedForm()
{
    EXPECT_TRUE(core::getModule(contracts::kFormPlayerLibrary)) << core::getDLLError();
    writeScript(kData + "payment.qlx", R"(#use_dll "asking_library.zbl"
        int a(pointer o, int code) { return ask("a", code); }
        int b(pointer o, int code) { return ask("b", code); }
        int c(pointer o, int code) { return ask("c", code); }
    )");
    // Serves questions that have no preset answer. The first character names the function, so with
    // refusing set to "a" the command "a8" gets 0 and "b7" gets 1. An empty command is not allowed
    // here.
    boxes.answerOtherwise = [this](const std::string& command) {
        commands.push_back(command);
        return refusing.find(command.front()) == std::string::npos;
    };
}

void PlayedForm::writeForm(const std::string& page, const std::string& childForms)
{
    // The file name is fixed, so a later call replaces the form for the next load or open.
    folder.write(kData + "payment.sdm",
                 formc::compileForm("object form: TfmGen WorkName = 'PAYMENT' " + page + " end " + childForms));
}

wxf::WXDialog& PlayedForm::load(const std::string& page, const std::string& childForms)
{
    writeForm(page, childForms);
    // Frees the form loaded before, and with it the objects that a test may still refer to.
    loaded = wxf::wxfLoadResource(folder.path(kData + "payment.sdm"));
    if (!loaded)
        throw std::runtime_error("the form did not load");
    return loaded->mainDialog();
}

wxf::WXObject& PlayedForm::object(std::string_view name) const
{
    // A loaded form takes precedence over the one on screen. Where two controls share a name, the
    // first is returned.
    for (const auto& each : (loaded ? &loaded->mainDialog() : wxf::getWXF()->currentDialog)->objects) {
        if (each->name == name)
            return *each;
    }
    throw std::runtime_error("no control " + std::string(name));
}

void PlayedForm::open(std::string_view fileName, Step user)
{
    // Queued first, because createView comes back only after the window has closed.
    dialogs.then(std::move(user));
    wxf::createView(kPaymentType, fileName, account::getSendPath(), "", true);
}

void PlayedForm::settle()
{
    QApplication::processEvents();
}

std::string PlayedForm::stored(std::string_view key, std::string_view section) const
{
    // A document saved again takes a new name, which its row then names.
    const test::Texts names = columnOf("SOURCE");
    const std::string file = names.empty() ? std::string(kFirstFile) : names.front();
    return platform::toUtf8(core::SimpleTask::fromText(folder.read(kSend + file)).record(section).asString(key));
}

}  // namespace formdesk
