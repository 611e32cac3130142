/*
 * Keeps the dial-up choices in one section of an ini file and turns phonebook names into keys that
 * this file can hold. Reading gives the caller a record of its own, while a change is applied to
 * the section of a freshly opened file and saved at once.
 */
#include "comm/tcp/dial_up/settings.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/format_text.h"
#include "platform/os/stable_hash.h"

#include <QMessageBox>

namespace tcplink {
namespace {

constexpr std::string_view kFile = "data\\dialup.ini";
constexpr std::string_view kSection = "UsageInfo";

// The parameter is unsigned because DOS letters above 127 would be negative as plain char on many
// compilers, and would then count as control characters.
bool breaksKey(unsigned char character)
{
    return character <= ' ' || character == '=' || character == '[';
}

}  // namespace

// A name that is short enough, has no breaking character and survives the trip to the DOS code
// page and back is its own key. Another gets a mark from the hash of the whole name: "My ISP"
// becomes "My_ISP~" and eight hexadecimal digits. Writer and readers must both use this function,
// or a tick is not found again.
std::string entryKey(std::string_view utf8Entry)
{
    std::string key = platform::dosFromUtf8(utf8Entry);
    if (key.size() <= core::SimplePair::kMaxNameLength && std::ranges::none_of(key, breaksKey) &&
        platform::toUtf8(key) == utf8Entry)
        return key;

    // Still readable, and different for names that differ only in what was dropped.
    const std::string mark = formatText("~%08x", static_cast<std::uint32_t>(platform::stableHash(utf8Entry)));
    std::ranges::replace_if(key, breaksKey, '_');
    // Room is left for the nine characters of the mark, so the key stays within kMaxNameLength.
    return key.substr(0, core::SimplePair::kMaxNameLength - mark.size()) + mark;
}

core::SimpleRecord readDialSettings()
{
    core::SimpleTask task;
    return task.readFile(account::remakePath(kFile)) ? task.record(kSection) : core::SimpleRecord();
}

void changeDialSettings(QWidget* window, const std::function<void(core::SimpleRecord&)>& change)
{
    core::TaskINI task(account::remakePath(kFile));
    task.open();
    change(task.setRec(kSection));
    task.setModified();
    const bool saved = task.save();
    task.setModified(false);
    if (!saved) {
        QMessageBox::critical(window, "Инициализация",
                              "Невозможно открыть/создать файл data\\dialup.ini для сохранения настроек");
    }
}

}  // namespace tcplink
