/*
 * Stands in for the form player: the callbacks keep a control's state in a PlainControl, and
 * running a page means calling the next function in `turns`. The constructor installs callbacks
 * that capture the fixture and the destructor takes them out again, so views can run only while it
 * lives. showPayment calls createView, which comes back through load() for the form and run() for
 * its pages. Views may nest; windows.back() is then the innermost window.
 */
#include "view/tests/view_fixture.h"

#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"

namespace wxf {
namespace {

// The cast is unchecked and relies on addPage, which gives its objects a PlainControl.
PlainControl& plain(WXObject& object)
{
    return static_cast<PlainControl&>(*object.control);
}

void setView(WXObject& object, const WinText& text, ViewText meaning)
{
    PlainControl& control = plain(object);
    control.meaning = meaning;
    const std::string& bytes = text.bytes();
    // An object without parameters takes the text as it is, even with a leading #. For a list the
    // first character is a command: # clears, + appends, * replaces and - removes the current row,
    // so the last two need `row` to be within the list.
    if (object.params.empty())
        control.text = bytes;
    else if (bytes.starts_with('#'))
        control.rows.clear();
    else if (bytes.starts_with('+'))
        control.rows.push_back(bytes.substr(1));
    else if (bytes.starts_with('*'))
        control.rows.at(control.row) = bytes.substr(1);
    else if (bytes.starts_with('-'))
        control.rows.erase(control.rows.begin() + control.row);
}

WinText getView(WXObject& object, ListRow row)
{
    PlainControl& control = plain(object);
    if (object.params.empty())
        return WinText::fromBytes(control.text);
    // First goes to row 0 and Next one further. Past the end the text is empty, but the position
    // stays moved.
    if (row != ListRow::Current)
        control.row = row == ListRow::First ? 0 : control.row + 1;
    return WinText::fromBytes(control.row < control.rows.size() ? control.rows[control.row] : "");
}

void stateView(WXObject& object, ViewState mask, bool state)
{
    if (includes(mask, ViewState::Enable))
        plain(object).enabled = state;
    if (includes(mask, ViewState::Focus))
        plain(object).focused = state;
}

bool checkView(WXObject& object)
{
    return wxfCommand(&object, plain(object).releaseCommand, ViewEvent::Release) != 0;
}

}  // namespace

ViewFixture::ViewFixture()
{
    wxfSetWXFFunctions({setView, getView, stateView, checkView, [this](std::string_view name) { return load(name); },
                        [this](WXDialog&) { return run(); },
                        [this](WXDialog&) { windows.back().closeRequested = true; }});
}

ViewFixture::~ViewFixture()
{
    EXPECT_TRUE(turns.empty()) << "a page was not shown";
    wxfSetWXFFunctions({});
}

std::unique_ptr<WXF> ViewFixture::load(std::string_view fileName)
{
    auto form = std::make_unique<WXF>();
    forms.at(core::getFileName(fileName))(*form);
    return form;
}

int ViewFixture::run()
{
    if (turns.empty())
        throw std::logic_error("a page was shown that the test did not expect");
    // Taken out of the queue before it runs, because a turn may open further views that change
    // `turns` and come back here.
    const Turn turn = std::move(turns.front());
    turns.pop_front();

    windows.emplace_back();
    turn();
    // A close that was only requested is carried out here, after the turn has returned, through
    // the same cancelWXF as the close box. If that refuses, the test fails.
    EXPECT_TRUE(windows.back().closed || (windows.back().closeRequested && closeWindow())) << "the window stayed open";
    windows.pop_back();
    return 1;
}

bool ViewFixture::closeWindow()
{
    return windows.back().closed = cancelWXF() != 0;
}

WXDialog& ViewFixture::addPage(WXF& form, const WXInit& init, const test::Texts& controls)
{
    form.inits.push_back(init);
    WXDialog& page = form.addDialog(init.name);
    // The order of the names is kept; tests pick objects by position, such as objects[0] or
    // objects.back().
    for (const std::string& name : controls) {
        WXObject& object = page.addObject();
        object.kind = ObjectKind::Data;
        object.name = name;
        object.control = std::make_unique<PlainControl>();
    }
    return page;
}

void ViewFixture::buildPayment(WXF& form)
{
    form.comment = "N #DocNum# #+SUM#";
    // Covers three kinds of initial value: & takes the next number of a counter, * names a
    // settings section, here one that is not found, and @ gives the text that follows it.
    addPage(form, {"PAYMENT", true, {{"DocNum", "&DocNum"}, {"Missing", "*None:Key"}}},
            {"DocNum", "SUM", "EXTRA:NOTE", "WXF_Rem", "WXF_Count", "WXF_Current"});
    addPage(form, {"EXTRA", true, {{"NOTE", "@none"}}}, {"NOTE"});
}

PlainControl& ViewFixture::control(std::string_view name)
{
    for (const auto& object : getWXF()->currentDialog->objects) {
        if (object->name == name)
            return plain(*object);
    }
    throw std::logic_error("no control " + std::string(name));
}

ShowResult ViewFixture::showPayment(std::string_view fileName, Turn turn)
{
    // Goes in front, so that this page comes before pages a test has already queued for later
    // steps.
    turns.push_front(std::move(turn));
    return createView(kPaymentType, fileName, account::getSendPath(), "", true);
}

void ViewFixture::createPayment(const test::Texts& sums)
{
    showPayment("", [&] {
        for (const std::string& sum : sums) {
            // Compares addresses and not texts, since two equal sums must still give two records.
            // The 1 answers the question nextFunc asks at the last record before it adds one.
            if (&sum != &sums.front()) {
                boxes.answers = {1};
                EXPECT_EQ(nextFunc(), 1);
            }
            control("SUM").text = sum;
            control("EXTRA:NOTE").text = "of " + sum;
        }
        EXPECT_EQ(saveFunc(), 1);
    });
    boxes.questions.clear();
}

std::string ViewFixture::queuedFile()
{
    const test::Texts names = columnOf("SOURCE");
    return names.empty() ? std::string() : names.front();
}

test::Texts ViewFixture::stored(std::string_view fileName, std::string_view section, std::string_view key) const
{
    const auto task = core::SimpleTask::fromText(folder.read(kSend + std::string(fileName)));
    test::Texts values;
    for (const core::SimpleRecord& record : task.section(section))
        values.push_back(platform::toUtf8(record.asString(key)));
    return values;
}

void ViewFixture::setCounter(int value) const
{
    writeText(kUser + "share.ini", "[Share]\nDocNum = " + std::to_string(value) + "\n");
}

test::Texts ViewFixture::counters() const
{
    const auto file = core::SimpleTask::fromText(folder.read(kUser + "share.ini"));
    test::Texts pairs;
    for (const auto& [name, value] : file.record("Share"))
        pairs.push_back(name + '=' + value);
    return pairs;
}

void ViewFixture::writeAskingScript(const std::string& name, const std::string& source) const
{
    writeScript(kData + name, "#use_dll \"asking_library.zbl\"\n" + source);
}

}  // namespace wxf
