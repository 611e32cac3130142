/*
 * Decides, for viewing and for printing, whether a document goes to a script named in its type's
 * record or to the ordinary library path. specialScript makes that choice, and runSpecialScript
 * runs the script with the table, the document's path and a text. For viewing, that text is the
 * row's comment, which specView may store once the script has changed it; for printing, it is the
 * output path.
 */
#include "documents/lists/opening.h"

#include "account/document_types.h"
#include "account/user.h"
#include "documents/lists/document_files.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/taskfile/simple_record.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "view/messages.h"
#include "view/views.h"

namespace docdesk {
namespace {

constexpr int kNoMenu = 0;
constexpr int kSpecialMenu = 99;

/// The script that the key names, perhaps none; nothing for an ordinary type.
std::optional<std::string> specialScript(int type, std::string_view key)
{
    // Callers must tell three cases apart: nullopt when there is no record or MENU is, say, 5; an
    // empty string when MENU is 99 but the key is empty; otherwise the script's name.
    const core::SimpleRecord* info = account::getInfoByNum(account::getIDByType(type, false));
    if (!info || (info->asInt("MENU") != kNoMenu && info->asInt("MENU") != kSpecialMenu))
        return std::nullopt;
    return info->asString(key);
}

struct ScriptAnswer {
    int result = 0;
    std::string text;
};

/// Runs main(table, type, path, text). Nothing when the script cannot be loaded.
std::optional<ScriptAnswer> runSpecialScript(const std::string& script, core::DTable& table, int type,
                                             std::string_view path, std::string_view text)
{
    const core::ProgramHandle program = core::_loadProgram(account::remakePath("data\\" + script));
    if (!program)
        return std::nullopt;

    core::VarList arguments;
    arguments.add(&table);
    arguments.add(type);
    arguments.add(path);
    const core::DField& changedText = arguments.add(text);
    core::DField result(core::FT_SHORT);
    const bool ran = core::_runProgram(program.get(), "main", &result, &arguments);
    // A script that breaks off yields result 0, not nullopt, so no comment is stored and nothing
    // joins the batch.
    if (!ran)
        wxf::wxfErrorMessage(core::_getRunError(program.get()));
    return ScriptAnswer{ran ? result.asInt() : 0, changedText.asString()};
}

wxf::ShowResult specView(const std::string& script, const DocumentToView& document, core::DTable& table,
                         WriteBack writeBack)
{
    // The script gets the live table and may move it; a comment stored after that would land in
    // another row.
    const core::Position position = table.getPos();
    const auto answer =
        runSpecialScript(script, table, document.type, document.folder + document.fileName, document.comment);
    if (!answer)
        return wxf::ShowResult::Failed;

    if (answer->result != 0 && writeBack == WriteBack::Comment && table.getPos() == position) {
        account::QueueRow(table).setComment(answer->text);
        if (!table.updateRecord())
            wxf::baseMsg(table.status());
    }
    return wxf::ShowResult::AsForm;
}

}  // namespace

bool checkViewable(int type)
{
    // An ordinary type passes too, since an empty optional compares unequal to an empty string.
    if (specialScript(type, "SVIEW") != "")
        return true;
    wxf::wxfErrorMessage("Документ может быть просмотрен только спец. модулем"_dos);
    return false;
}

wxf::ShowResult viewDocument(const DocumentToView& document, core::DTable& table, WriteBack writeBack)
{
    // A new document, which has no file name, goes to createView whatever its type. For the rest,
    // call checkViewable first: an empty script name would still lead to specView.
    if (const auto script = document.fileName.empty() ? std::nullopt : specialScript(document.type, "SVIEW"))
        return specView(*script, document, table, writeBack);
    return wxf::createView(document.type, document.fileName, document.folder, document.comment, true);
}

bool printDocument(core::DTable& table, std::string_view folder, account::QueueBase base, std::string_view outputPath,
                   const wxf::AddFile& addFile, const wxf::IsCancelled& isCancelled)
{
    const account::QueueRow row(table);
    const auto path = readableFile(row, folder, base);
    if (!path)
        return false;

    // A special type does not fall through to the library: an empty script name or a result other
    // than 1 ends in false.
    if (const auto script = specialScript(row.type(), "SPRINT")) {
        const auto answer =
            script->empty() ? std::nullopt : runSpecialScript(*script, table, row.type(), *path, outputPath);
        if (!answer || answer->result != 1)
            return false;
        addFile(outputPath);
        return true;
    }
    const bool received = isReadFromDest(base);
    auto* print = core::getFunction(wxf::servingLibrary(row.type(), received), wxf::kPrintDoc);
    return print && print(table, *path, outputPath, received, addFile, isCancelled);
}

}  // namespace docdesk
