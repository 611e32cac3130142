/*
 * Checks how a certificate request is summed up, shown and printed as a document of the queue. The
 * fixture makes a real request with the director's key, and the tests pass its path or name to the
 * module's entries. Text comes back through callbacks, windows are handled by a ModalScript, and
 * the print script's question is answered through the boxes object. That question is also the
 * moment at which the printed fields can be observed.
 */
#include "account/auxiliary_bases.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "contracts/carrier_key_module.h"
#include "contracts/document_type.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/path_resolver.h"
#include "tests/support/qt/windows.h"
#include "view/field_references.h"
#include "view/session.h"

#include <QLineEdit>

namespace sealbeta {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The member initialisers for request and row_ run before the constructor body, so the request's
// path is ready when the entry writes to it. The base class is built earlier still, which gives
// the initialiser its folder.
class RequestDocument : public testing::Test, protected CarrierUser {
protected:
    RequestDocument()
    {
        // The fields go by position: the fourth comes back as the organisation, the sixth as the
        // title and the seventh as the user's name in the tests below.
        const contracts::NameFields subject{"RU"_win, {},           "Москва"_win,      "ООО \"Ромашка\""_win,
                                            {},       "Кассир"_win, "Петров Пётр"_win, {}};
        EXPECT_EQ(entry(contracts::carrier::kMakeSert)(subject, request, director.carrier, kPassword), 0);
    }

    test::Texts quickView(const std::string& path)
    {
        // Gathers the lines in the order in which the callback receives them, converted to UTF-8
        // to compare with the literals here.
        test::Texts lines;
        entry(contracts::kQuickView)(*row_, path, true, 0,
                                     [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); });
        return lines;
    }

    const std::string request = platform::storedPath(folder.path(kSend + "c00001.req"));
    std::unique_ptr<core::DTable> row_ = account::createMBase();
};

TEST_F(RequestDocument, SumsUpARequestOrTellsWhyItCannot)
{
    EXPECT_THAT(quickView(request), ElementsAre("Запрос на получение сертификата", "   Организация 'ООО \"Ромашка\"'",
                                                "   Имя пользователя 'Петров Пётр'"));
    // An unreadable request is reported as a line of the view itself, with its code, and not as an
    // error window.
    EXPECT_THAT(quickView(folder.write(kSend + "damaged.req", "not a request")),
                ElementsAre("Ошибка чтения файла сертификата. Код (Message-Pro) 204"));
}

TEST_F(RequestDocument, ShowsARequestThatNobodyEdits)
{
    test::ModalScript script;
    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Параметры запроса");
        EXPECT_EQ(test::findButton(form, "Создать"), nullptr);
        // A field passes if it is read-only or disabled; either keeps the user from changing it.
        for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
            EXPECT_TRUE(edit->isReadOnly() || !edit->isEnabled()) << edit->text();
        test::saveScreenshot(form, "beta-request-shown");
        test::clickButton(form, "Выход");
    });
    EXPECT_EQ(entry(contracts::kShowTask)(266, "c00001.req", account::getSendPath(), {}, true),
              contracts::ShowResult::AsText);

    // A new request is made in the settings, not here.
    EXPECT_EQ(entry(contracts::kShowTask)(266, "", account::getSendPath(), {}, true), contracts::ShowResult::Failed);
    EXPECT_THAT(boxes.messages, ElementsAre("Для создания сертификата восползуйтесь пуктом меню 'Кодирование'."));

    // The name comes from a queue row: one that leaves the folder is not read, even when it leads back to a request.
    for (const std::string_view climbing : {"..\\SEND\\c00001.req", "../SEND/c00001.req"}) {
        // Counts the windows, as a step that never ran would otherwise go unnoticed. The reference
        // is good because the step runs inside the entry call of the same turn of the loop.
        int errors = 0;
        script.then([&](QWidget& window) {
            ++errors;
            EXPECT_EQ(window.windowTitle(), "Ошибка библиотеки MessagePro");
            test::clickButton(window, "ОК");
        });
        EXPECT_EQ(entry(contracts::kShowTask)(266, climbing, account::getSendPath(), {}, true),
                  contracts::ShowResult::Failed)
            << climbing;
        EXPECT_EQ(errors, 1) << climbing;
    }
}

TEST_F(RequestDocument, PrintsThroughTheInstallationsScript)
{
    // Files handed over by the print entry add up here across the calls, so the later checks
    // expect one more output for each successful print.
    test::Texts printed;
    const contracts::AddFile addFile = [&](std::string_view file) { printed.emplace_back(file); };
    const std::string output = platform::storedPath(folder.path(kUser + "out.txt"));
    // The lists mark a received document read when the module answers that it printed.
    EXPECT_FALSE(entry(contracts::kPrintDoc)(*row_, request, output, true, addFile, {}));
    EXPECT_THAT(printed, IsEmpty()) << "no script, no print";

    // The script returns whatever ask returns, so the test decides the outcome of a print by its
    // answer: 1 counts as printed, 2 does not.
    writeScript(kData + "sert_req.prn", R"(#use_dll "asking_library.zbl"
        int main(pointer task, pointer settings, string& error, string output) { return ask(output); }
    )");
    std::string seen;
    boxes.answerOtherwise = [&](const std::string&) {
        // The current WXF task is read while the script is waiting for its answer, when it holds
        // the fields of the request being printed.
        seen = platform::toUtf8(wxf::getField(wxf::getWXF_Task(), wxf::getWXF_Section(), "CommonName").value_or("") +
                                "|" + wxf::getField(wxf::getWXF_Task(), wxf::getWXF_Section(), "Title").value_or(""));
        return 1;
    };
    EXPECT_TRUE(entry(contracts::kPrintDoc)(*row_, request, output, true, addFile, {}));
    EXPECT_EQ(seen, "Петров Пётр|Кассир");
    EXPECT_THAT(printed, ElementsAre(output));

    // A stored path is taken from the installation's folder, whatever folder a dialog last left current; and a
    // view that is open keeps its document.
    seen.clear();
    // Plays the part of a document open in a view: printing puts its own task in place and must
    // bring this pointer back.
    core::SimpleTask shown;
    wxf::setWXF_Task(&shown, nullptr, nullptr);
    EXPECT_TRUE(
        entry(contracts::kPrintDoc)(*row_, "DATA\\USERS\\DEFAULT\\SEND\\c00001.req", output, true, addFile, {}));
    EXPECT_EQ(wxf::getWXF_Task(), &shown);
    // The pointer is cleared before the local task it refers to goes out of scope.
    wxf::setWXF_Task(nullptr, nullptr, nullptr);
    EXPECT_EQ(seen, "Петров Пётр|Кассир");
    EXPECT_THAT(printed, ElementsAre(output, output));

    boxes.answerOtherwise = [](const std::string&) { return 2; };
    // Refused by the script: the entry answers false and adds no file, so the count stays at the
    // two earlier prints.
    EXPECT_FALSE(entry(contracts::kPrintDoc)(*row_, request, output, true, addFile, {}));
    EXPECT_EQ(printed.size(), 2U);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace sealbeta
