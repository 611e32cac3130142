#include "account/document_types.h"
#include "kernel/data/io/file_device.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/values/characters.h"
#include "platform/os/export_guard.h"
#include "platform/os/format_text.h"
#include "view/data_files.h"
#include "view/page.h"
#include "view/quick_info.h"

#include <climits>
#include <map>

namespace wxf {
namespace {

constexpr int kPlainLineLimit = 500;
constexpr std::size_t kLongestLine = 254;
constexpr std::size_t kSeparatorLength = 87;

const std::vector<std::string>& templateOf(const std::string& view)
{
    static std::map<std::string, std::vector<std::string>> templates;
    const auto [entry, isNew] = templates.try_emplace(dataPath(view));
    core::FILE_DEVICE file;
    if (isNew && (file.open(dataPath(view, ".if2"), core::FileMode::Read) ||
                  file.open(dataPath(view, ".inf"), core::FileMode::Read))) {
        while (const auto line = file.readLine())
            entry->second.push_back(*line);
    }
    return entry->second;
}

bool showThroughTemplate(const std::string& view, std::string_view path, const AddLine& addLine)
{
    core::SimpleTask task;
    if (!task.readFile(path))
        return false;

    const EngineScope scope;  // a view that is open has nothing to do with this document
    const std::vector<std::string>& lines = templateOf(view);
    core::SimpleSection* section = task.at(0);
    for (int index = 0; section && section->goTo(index); ++index) {
        showQuickInfo(lines, *section, addLine, &task);
        addLine(formatText("-%06d", index + 1) + std::string(kSeparatorLength, '-'));
    }
    return true;
}

/// A text file's lines; a long one comes in pieces.
class Lines {
public:
    explicit Lines(std::string_view path) : opened_(file_.open(path, core::FileMode::Read)) {}

    [[nodiscard]] bool opened() const { return opened_; }

    void take(int count, const AddLine& use)
    {
        for (; count > 0; --count) {
            if (rest_.empty()) {
                const auto line = file_.readLine();
                if (!line)
                    return;
                rest_ = *line;
            }
            use(std::string_view(rest_).substr(0, kLongestLine));
            rest_.erase(0, kLongestLine);
        }
    }

private:
    core::FILE_DEVICE file_;
    bool opened_;
    std::string rest_;
};

/// An optional letter, then the number of lines to skip.
std::string answerModeOf(int type)
{
    for (const core::SimpleRecord& answer : dataSettings("answer.ini").section("Answer")) {
        if (answer.asInt("Type") == type)
            return answer.asString("Mode");
    }
    return {};
}

bool showAsText(int type, std::string_view path, int lineLimit, const AddLine& addLine)
{
    Lines lines(path);
    if (!lines.opened())
        return false;

    const std::string mode = answerModeOf(type);
    const bool hasLetter = !mode.empty() && !core::is_digit(mode.front());
    lines.take(core::leadingNumber(mode.substr(hasLetter ? 1 : 0)), [](std::string_view) {});

    if (!hasLetter) {
        lines.take(kPlainLineLimit, addLine);
    } else if (mode.front() == '#') {
        addLine(account::getQueryName(type));
    } else if (mode.front() == 'r') {
        lines.take(INT_MAX, [&](std::string_view line) {
            addLine(std::string("$").append(line.substr(0, line.find_last_not_of(" \t\b") + 1)));
        });
    } else if (mode.front() == 'w') {
        addLine("winmode");
        lines.take(lineLimit, addLine);
    }
    return true;
}

}  // namespace
}  // namespace wxf

EXPORTED bool _QUICK_VIEW(core::DTable& row, std::string_view path, bool exact, int lineLimit,
                          const wxf::AddLine& addLine)
{
    return platform::guardExport(false, [&] {
        const int type = account::QueueRow(row).type();
        const std::string view = account::getViewByType(type, exact);
        return view.empty() ? wxf::showAsText(type, path, lineLimit, addLine)
                            : wxf::showThroughTemplate(view, path, addLine);
    });
}
CHECK_EXPORT(wxf::kQuickView, _QUICK_VIEW);
