/*
 * Lets a form pick a file into a view object and lets a script fill the lines of a list. The first
 * takes its instructions from the button's parameters, the second from repeated calls of one
 * script entry. Both do their work inside platform::guardExport with false as the fallback value.
 */
#include "documents/services/form_services.h"

#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/os/export_guard.h"
#include "platform/os/library.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "view/controls.h"
#include "view/session.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace docdesk {
namespace {

// Positions in the button's params. The filters start at index 3 and run to the end, so at least
// four parameters are needed.
enum Parameter { kReceiver, kMode, kTitle, kFirstFilter };

}  // namespace

QStringList nameFilters(std::span<const std::string> parts)
{
    // The pieces of all parts join one flat list, so a caption and its masks may share a parameter
    // or stand in neighbouring ones.
    QStringList items;
    for (const std::string& part : parts)
        items += ui::toQString(part).split('|');

    // Takes bracketed masks off the end of a caption, as the real ones are appended below: "Тексты
    // (*.txt)|*.txt;*.doc" becomes "Тексты (*.txt *.doc)". Brackets without an asterisk stay.
    static const QRegularExpression ownMasks(R"(\s*\([^)]*\*[^)]*\)\s*$)");
    QStringList filters;
    for (qsizetype index = 0; index < items.size(); index += 2) {
        // Qt wants spaces between masks. A last caption without masks gets "*", which also
        // replaces "*.*", since that pattern asks for a dot in the name.
        QString masks = items.value(index + 1, "*").replace("*.*", "*").replace(';', ' ');
        filters += items[index].remove(ownMasks) + " (" + masks + ')';
    }
    return filters;
}

EXPORTED bool _wxfFileSelect(wxf::WXObject& button)
{
    return platform::guardExport(false, [&] {
        const std::vector<std::string>& parameters = button.params;
        if (parameters.size() <= kFirstFilter || (parameters[kMode] != "open" && parameters[kMode] != "save"))
            return false;

        QFileDialog dialog(ui::dialogParent(), ui::toQString(parameters[kTitle]),
                           ui::realPath(platform::programFolder()));
        dialog.setNameFilters(nameFilters(std::span(parameters).subspan(kFirstFilter)));
        dialog.setAcceptMode(parameters[kMode] == "open" ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // A cancelled dialog still counts as handled; false is for parameters that cannot be used.
        if (dialog.exec() != QDialog::Accepted)
            return true;

        if (wxf::WXObject* receiver = wxf::findWXObject(parameters[kReceiver]))
            wxf::wxfSetView(*receiver, ui::storedPath(dialog.selectedFiles().value(0)));
        return true;
    });
}
CHECK_EXPORT(wxf::kWxfFileSelect, _wxfFileSelect);

EXPORTED bool _makeWXFList(wxf::WXObject& list, std::string_view entry, core::QOL_Program& program,
                           std::vector<WinText>& lines)
{
    return platform::guardExport(false, [&] {
        core::VarList arguments;
        arguments.add(&list);
        core::DField& counter = arguments.add(0);
        // The script answers through these two arguments, and the references read them after each
        // call. The order list, counter, name, value is what the script's entry has to expect.
        const core::DField& name = arguments.add(std::string_view());
        const core::DField& value = arguments.add(std::string_view());

        // The script's counter has 16 bits: one that never gives 0 ends there.
        for (int round = 0; round <= std::numeric_limits<std::int16_t>::max(); ++round) {
            core::DField result(core::FT_SHORT);
            counter = round;
            // A failed run ends the list just as a zero result does; the lines gathered before it
            // stay.
            if (!core::_runProgram(&program, entry, &result, &arguments) || result.asInt() == 0)
                break;
            lines.push_back(DOS2WIN(name.asString() + '=' + value.asString()));
        }
        return true;
    });
}
CHECK_EXPORT(wxf::kMakeWXFList, _makeWXFList);

}  // namespace docdesk
