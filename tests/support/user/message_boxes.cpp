/*
 * Installs callbacks that note each text as UTF-8 and answer questions from a prepared queue. They
 * refer to this object, so the destructor puts an empty set in their place.
 */
#include "tests/support/user/message_boxes.h"

#include "platform/os/file_system.h"
#include "view/messages.h"

namespace test {
namespace {

auto recordInto(Texts& texts)
{
    return [&texts](std::string_view text) { texts.push_back(platform::toUtf8(text)); };
}

}  // namespace

MessageBoxes::MessageBoxes()
{
    install();
}

MessageBoxes::~MessageBoxes()
{
    wxf::wxfSetMSGFunctions({});
}

void MessageBoxes::install()
{
    // viewFile notes the file's contents at once, since the file may change later; one that cannot
    // be read is noted as empty text.
    wxf::wxfSetMSGFunctions({
        .errorBox = recordInto(errors),
        .answerBox =
            [this](std::string_view text) {
                questions.push_back(platform::toUtf8(text));
                // With answers = {1, 0}, the third question goes to answerOtherwise.
                if (answers.empty())
                    return answerOtherwise(platform::toUtf8(text));
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            },
        .messageBox = recordInto(messages),
        .viewFile = [this](std::string_view name) { recordInto(viewedFiles)(platform::readFile(name).value_or("")); },
        .openWait =
            [this](std::string_view text) {
                recordInto(waits)(text);
                waiting = true;
            },
        .closeWait = [this] { waiting = false; },
    });
}

// Prepared answers and the waiting flag stay as they are.
void MessageBoxes::clear()
{
    for (Texts* texts : {&errors, &messages, &questions, &waits, &viewedFiles})
        texts->clear();
}

}  // namespace test
