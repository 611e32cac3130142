/*
 * Walks a user's incoming queue and decrypts the answers of the wanted types into a folder. The
 * session must open first, since the settings and the queue are reached through the account it
 * sets up. For each answer an output name is chosen, the operation runs, and only on success are
 * the received file and its record deleted. A failed answer is told and stays in the queue while
 * the walk goes on, and the exit code remembers it.
 */
#include "tools/ukt_make/extraction.h"

#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

namespace ukt_make {
namespace {

/// The answers that go by the name the client gave them.
constexpr int kNamedTypes[] = {68, 668, 69, 669};

// Cuts after the last separator or drive colon: "C:\in\a.txt" gives "a.txt", and a path that ends
// in a separator gives an empty text.
std::string lastComponent(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

/// Ends the user's work whichever way the run ends.
class UserSession {
public:
    explicit UserSession(std::string_view user) : opened_(account::initUser(user) == account::UserResult::Ok)
    {
        if (opened_)
            account::initAllBase();
    }
    // A copy would close the same user and bases a second time.
    UserSession(const UserSession&) = delete;
    UserSession& operator=(const UserSession&) = delete;
    ~UserSession()
    {
        account::closeAllBase();
        account::closeUser();
    }

    explicit operator bool() const { return opened_; }

private:
    bool opened_;
};

}  // namespace

std::string answerName(std::string_view source, std::string_view comment, int type)
{
    if (!platform::isPlainFileName(source))
        return {};
    std::string name = std::ranges::count(kNamedTypes, type) > 0 ? lastComponent(comment) : std::string();
    // For type 68 and the comment "C:\in\act.doc" the name is "act.doc". For a type not listed, or
    // a comment that yields no usable name, the source "a1.bin" becomes "_a1.bin".
    if (name.empty() || name == "." || name == ".." || !platform::isPlainFileName(name))
        name = "_" + std::string(source);
    return name;
}

ExitCode extractAnswers(const Operations& operations, const ExtractionJob& job)
{
    // Declared first, so it is destroyed last: the bases stay open while the queue and its row are
    // in use, and each early return closes them.
    const UserSession user(job.user);
    if (!user) {
        say("Ошибка инициализации модуля\n\n"_dos);
        return kFailed;
    }
    const core::TaskINI* const settings = account::getZBR_INIT();
    if (!settings || !settings->has("SetMod")) {
        say("Ошибка чтения настроек системы\n\n"_dos);
        return kFailed;
    }
    const std::string received = core::checkPath(settings->record("SetMod").asString("Receive"));
    account::QueryTable* const queue = account::openBase(account::QueueBase::Incoming);
    if (!queue) {
        say("\nОшибка открытия очереди\n\n"_dos);
        return kFailed;
    }

    ExitCode exitCode = kDone;
    const account::QueueRow row(*queue);
    for (bool found = queue->getFirst(); found; found = queue->getNext()) {
        if (!job.types.contains(row.type()))
            continue;
        const std::string source = row.source();
        const std::string name = answerName(source, row.comment(), row.type());
        const auto input = platform::joinPlainName(received, source);
        const auto output = platform::joinPlainName(core::checkPath(job.outFolder), name);

        // The original of an earlier answer of that name may be gone already: that answer must stay.
        const int code = !input || !output || platform::exists(*output)
                             ? kRefused
                             : operations.run('d', {*input, *output}, job.parties);
        // A refusal has written nothing, and a file at the output is then an earlier answer, so
        // only other failures drop the output.
        if (code != 0) {
            if (code != kRefused)
                dropOutput({input.value_or(""), output.value_or("")});
            say(formatText("Ошибка при извлечении ответа %s (тип %i) [%d]\n"_dos, source, row.type(), code));
            exitCode = kFailed;
            continue;
        }
        say(formatText("Ответ %s (тип %i) успешно выгружен\n"_dos, source, row.type()));
        platform::removeFile(*input);
        // With its record still there the answer would be met again on the next run, so this ends
        // the walk as failed.
        if (!queue->deleteRecord()) {
            say("\nОшибка открытия очереди\n\n"_dos);
            return kFailed;
        }
    }
    return exitCode;
}

}  // namespace ukt_make
