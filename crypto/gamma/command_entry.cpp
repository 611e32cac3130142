/*
 * Carries out one file operation with the token library, step by step: create a context, add the
 * keys or parties to it, then let the library process the file. The first step that fails ends the
 * operation with its code. A `Trace` opened at the start logs a line before each step, and every
 * return goes through its `exit`, so the log closes with the code that the caller gets.
 */
#include "crypto/gamma/command_entry.h"

#include "crypto/gamma/token/library.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <cstdio>
#include <ctime>

namespace sealgamma {
namespace {

constexpr std::string_view kLog = "ukt_uni.log";
constexpr std::string_view kProgram = "ukt_make";

/// An operation's lines, each written at once, so that the log tells how far an operation came.
class Trace {
public:
    // Logs the whole job except its password, which must stay out of the log.
    Trace(std::string_view head, const FileJob& job)
    {
        add(head);
        add(formatText("SOURCE FILE - %s", job.inFile));
        add(formatText("DEST   FILE - %s", job.outFile));
        add(formatText("KEY PUB DIR - %s", job.pubDir));
        add(formatText("KEY SEC DIR - %s", job.secDir));
        add(formatText("KEY NAME - %s", job.name.bytes()));
    }

    void add(std::string_view message) const
    {
        // `ctime` ends its text with a newline, which would split the entry in two, and returns a
        // shared buffer, so the text is copied at once.
        const std::time_t now = std::time(nullptr);
        std::string stamp = std::ctime(&now);
        if (stamp.ends_with('\n'))
            stamp.pop_back();
        // The message is appended after formatting, so a percent sign in a file name is not taken
        // for a format.
        const std::string line = formatText("%s %s:\t", stamp, kProgram).append(message) + '\n';
        // The fallback is flushed line by line, so the steps so far remain visible even if the
        // next library call crashes.
        if (!platform::appendToFile(kLog, line)) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        }
    }

    // Gives the code back unchanged, so that logging the end and returning are one statement.
    int exit(int code) const
    {
        add(formatText("-- Code exit operation [%d]", code));
        return code;
    }
};

}  // namespace

int signFile(const FileJob& job)
{
    Trace trace("--- SIGN operation", job);
    trace.add("create context");
    Context context;
    if (const int code = createEContext(context); code != ZBR_OK)
        return trace.exit(code);
    trace.add("sign file");
    // Comes before the first library call that gets the secret folder and the password; the other
    // operations keep the same order.
    preparePasswordPrompt(job.secDir);
    // A `string_view` need not end in a zero, which the library's C strings require. The temporary
    // strings live until the call has returned.
    return trace.exit(I_ZBRMakeSignFile(context.get(), std::string(job.inFile).c_str(),
                                        std::string(job.outFile).c_str(), std::string(job.pubDir).c_str(),
                                        std::string(job.secDir).c_str(), job.name.bytes().c_str(),
                                        job.password.bytes().c_str()));
}

int encryptFile(const FileJob& job, std::span<const WinText> recipients)
{
    Trace trace("--- CODE operation", job);
    trace.add("create context");
    Context context;
    if (const int code = createEContext(context); code != ZBR_OK)
        return trace.exit(code);

    // A file that nobody can open is no success.
    if (recipients.empty())
        return trace.exit(ZBR_NO_NAME);
    preparePasswordPrompt(job.secDir);
    // Copied once here, since every round of the loop needs them as C strings.
    const std::string pubDir(job.pubDir);
    const std::string secDir(job.secDir);
    // All recipients go into the context before the file is encoded. If the second of three fails,
    // the third is not added, `I_ZBREncodeFile` is not called, and the second's code is returned.
    for (const WinText& recipient : recipients) {
        trace.add(formatText("add TO [%s] to context", recipient.bytes()));
        // The public folder is passed twice: with the job's own key and with the recipient's.
        if (const int code =
                I_ZBRAddToEContext(context.get(), pubDir.c_str(), secDir.c_str(), job.name.bytes().c_str(),
                                   job.password.bytes().c_str(), pubDir.c_str(), recipient.bytes().c_str(), 0);
            code != ZBR_OK)
            return trace.exit(code);
    }
    trace.add("encode file");
    return trace.exit(
        I_ZBREncodeFile(context.get(), std::string(job.inFile).c_str(), std::string(job.outFile).c_str()));
}

int decryptFile(const FileJob& job, const WinText& sender)
{
    Trace trace("--- DECODE operation", job);
    trace.add(formatText("FROM NAME - %s", sender.bytes()));
    trace.add("create context");
    Context context;
    if (const int code = createDContext(context); code != ZBR_OK)
        return trace.exit(code);

    trace.add("add From to context");
    preparePasswordPrompt(job.secDir);
    const std::string pubDir(job.pubDir);
    // The sender has to be in the context before the file is decoded. Here too one public folder
    // serves both parties.
    if (const int code =
            I_ZBRAddToDContext(context.get(), pubDir.c_str(), std::string(job.secDir).c_str(), job.name.bytes().c_str(),
                               job.password.bytes().c_str(), pubDir.c_str(), sender.bytes().c_str(), 0);
        code != ZBR_OK)
        return trace.exit(code);

    trace.add("decode file");
    // Unlike `I_ZBREncodeFile`, this call takes the context last.
    if (const int code =
            I_ZBRDecodeFile(std::string(job.inFile).c_str(), std::string(job.outFile).c_str(), context.get());
        code != ZBR_OK)
        return trace.exit(code);

    trace.add("get sign count");
    int count = 0;
    // From here on the file is already decoded, so an error code may be returned although the
    // output has been written.
    int code = I_ZBRGetSignContextCount(context.get(), &count);
    if (code != ZBR_OK)
        return trace.exit(code);
    trace.add(formatText("count sign - %d", count));
    // The signers' names go only to the log. With a count of 0 the loop is skipped and the
    // `ZBR_OK` of the count call is returned.
    for (int index = 0; index < count; ++index) {
        trace.add(formatText("get sign [%d]", index));
        // A new holder for each round, so a name can't be left over from the round before.
        ukt::LibraryText name;
        code = I_ZBRGetNameFromSignContext(context.get(), &name.text, index);
        // The pointer is tested as well as the code, because a `string_view` can't be built from a
        // null pointer.
        if (code == ZBR_OK && name.text)
            trace.add(formatText("SIGN [%d] - %s", index, std::string_view(name.text)));
    }
    return trace.exit(code);
}

}  // namespace sealgamma
