#include "view/files.h"

#include "account/user.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/data_files.h"
#include "view/messages.h"

namespace wxf {
namespace {

SettingsSource ofUserSettings(std::string_view sectionName)
{
    core::TaskINI* settings = account::getZBR_INIT();
    if (!settings || !settings->has(sectionName))
        return {};
    return {{std::shared_ptr<core::TaskINI>(), settings}, settings->get(sectionName)};
}

SettingsSource ofDataFile(std::string_view nameAndSection)
{
    const std::size_t colon = nameAndSection.find(':');
    auto file = std::make_shared<core::TaskINI>(dataPath(nameAndSection.substr(0, colon), ".ini"));
    if (!file->open())
        return {};
    core::SimpleSection* section =
        colon == std::string_view::npos ? file->at(0) : file->get(nameAndSection.substr(colon + 1));
    return section ? SettingsSource{std::move(file), section} : SettingsSource{};
}

}  // namespace

bool copyFile(std::string_view target, std::string_view source, Refusal refusal)
{
    if (!platform::isSameFile(source, target) && platform::copyFile(source, target))
        return true;
    if (refusal == Refusal::Show) {
        const bool sourceOpens = platform::File::open(source).has_value();
        wxfErrorMessage(formatText("Невозможно открыть файл %s"_dos, sourceOpens ? target : source));
    }
    return false;
}

SettingsSource getINI(std::string_view source)
{
    if (source.starts_with('*'))
        return ofUserSettings(source.substr(1));
    if (source.starts_with('<') && source.size() > 2)
        return ofDataFile(source.substr(1, source.size() - 2));
    return {};
}

PifResult addPifInfo(std::string_view fileName)
{
    const SettingsSource settings = ofUserSettings("SetPIF");
    if (!settings.section)
        return PifResult::NoSection;
    const core::SimpleRecord* record = settings.section->get();
    if (!record)
        return PifResult::NoRecord;

    const auto draft = core::makeAName(account::getSendPath());
    core::unlockAName(draft.has_value());
    if (!draft)
        return PifResult::NoUniqueName;

    const auto content = platform::readFile(fileName);
    if (!content)
        return PifResult::CannotRead;
    if (!platform::writeNewFile(*draft, record->asString("PifName") + '\n' + *content))
        return PifResult::CannotWrite;
    if (platform::renameFile(*draft, fileName))
        return PifResult::Done;
    platform::removeFile(*draft);
    return PifResult::CannotReplace;
}

}  // namespace wxf
