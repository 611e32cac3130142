#include "shell/login/user_choice.h"

#include "account/user.h"
#include "kernel/data/tables/markers/marker.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "kernel/data/text/text.h"
#include "platform/os/file_system.h"
#include "platform/ui/hot_keys.h"
#include "shell/dialogs/grid_dialog.h"
#include "shell/process_state.h"
#include "shell/user_files.h"
#include "shell/window/main_window.h"

namespace shell {
namespace {

constexpr char kLogin[] = "Login";
constexpr char kPayer[] = "Plat";
constexpr int kTextSize = 129;

// 0x00BBGGRR
constexpr core::MarkColor kPaleBlue = 0xFFBFBF;
constexpr core::MarkColor kPaleGreen = 0xBFFFBF;
constexpr core::MarkColor kPaleYellow = 0xBFFFFF;
constexpr core::MarkColor kGrey = 0x7F7F7F;
constexpr core::MarkColor kWhite = 0xFFFFFF;

/// Tints the current user's row blue and the others green.
class ReloginMarker : public core::TMarker {
public:
    ReloginMarker(core::DTable& list, core::Position current) : list_(list), current_(current)
    {
        setColor(core::ColorState::FocusedBackground, kGrey);
        setColor(core::ColorState::FocusedText, kWhite);
    }

    bool isMark() override { return true; }

    core::MarkColor getColor(core::ColorState state, core::MarkColor fallback) override
    {
        if (state == core::ColorState::Background)
            return list_.getPos() == current_ ? kPaleBlue : kPaleGreen;
        return TMarker::getColor(state, fallback);
    }

private:
    core::DTable& list_;
    core::Position current_;
};

void listUsers(core::MemoryTable& list)
{
    list.newField(list.makeDef(kLogin, core::FT_STRING, kTextSize));
    list.newField(list.makeDef(kPayer, core::FT_STRING, kTextSize));
    list.newKey(core::KeyFlags::Duplicates, kLogin);
    list.newSegment(list.field(kLogin));
    list.newKey(core::KeyFlags::Duplicates, "Плательщик"_dos);
    list.newSegment(list.field(kPayer));
    list.createStruct("__LoginList__");

    const std::string users = account::remakePath("DATA\\USERS\\");
    for (const platform::FileInfo& folder : platform::listFolder(users)) {
        if (!folder.isFolder)
            continue;
        list.field(kLogin) = core::strUpper(folder.name);
        list.field(kPayer) = core::readTask(users + folder.name + "\\zbr.ini").record("SetPlat").asString("NAME_PLAT");
        list.insertRecord();
    }
}

class TReloginForm : public GridDialog {
public:
    explicit TReloginForm(core::DTable& list) : GridDialog(list)
    {
        setWindowTitle("Выбор пользователя");
        resize(510, 230);
        ui::addHotKey(*this, ui::key::kEnter, [this] { choose(); });

        grid().insertFieldCol(list.field(kLogin), 12, " Login");
        grid().insertFieldCol(list.field(kPayer), 128, " Плательщик"_dos);
        grid().setColor(contracts::BoxColor::Cell, kPaleYellow);

        const bool known = list.findFirstRec(kLogin, account::getUserName());
        grid().addMarker(std::make_unique<ReloginMarker>(list, known ? list.getPos() : core::kNoPosition), false);
        if (known)
            grid().curTable(contracts::Anchor::Bottom);
        else
            grid().newTable();
    }
};

}  // namespace

std::optional<std::string> chooseUser()
{
    core::MemoryTable list;
    listUsers(list);
    if (TReloginForm(list).exec() != QDialog::Accepted)
        return std::nullopt;
    return list.field(kLogin).asString();
}

void relogin(std::string_view profile)
{
    const std::optional<std::string> chosen = profile.empty() ? chooseUser() : std::string(profile);
    if (!chosen)
        return;
    processState().relogin = chosen;
    if (TForm1* window = processState().mainWindow)
        window->host().PostEntryEvent(contracts::Command::Exit, {});
}

}  // namespace shell
