/*
 * Runs the crypto module's coding and decoding entries over rows of queue tables or over single
 * files. A `CryptoTask` describes each run: the table, the working folder, the source of the key
 * and two callbacks that step through the rows. `Direction` supplies what differs between coding
 * and decoding. A file is put into a one-row table made for the call, so it is handled like a
 * queued row. Since a call that went through does not prove success, the functions that report a
 * result read it from the row afterwards. The module's name is shared by all calls and is set by
 * loading.
 */
#include "modules/queuedesk/coding/crypto_calls.h"

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/user_lock.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "modules/queuedesk/coding/sign_box.h"
#include "modules/queuedesk/texts.h"
#include "view/messages.h"
#include "view/rights_check.h"

namespace queuedesk {
namespace {

using account::LockSlot;
using account::QueueRow;
using account::QueueStatus;
using account::UserLock;
using contracts::CryptoKeyPass;
using contracts::CryptoTask;
using contracts::KeyAnswer;
using wxf::checkRights;
using wxf::Refusal;
using wxf::Right;

// Looks at the status alone, so it says something about a run only if the row was not Ready before
// it.
bool isCoded(core::DTable& row)
{
    return QueueRow(row).status() == QueueStatus::Ready;
}

/// All in which coding and decoding differ.
struct Direction {
    Right right;
    LockSlot slot;
    std::string_view busyKey;
    std::string_view busyText;
    // A function and not a value, so the folder is asked for at each run.
    const std::string& (*folder)();
    bool (*isDone)(core::DTable& row);
};

constexpr Direction kCoding{
    .right = Right::Sign,
    .slot = LockSlot::Signing,
    .busyKey = "LOCKDOC",
    .busyText = "Извините, но в данный момент документы подписываются другим пользователем"_dos,
    .folder = account::getSendPath,
    .isDone = isCoded,
};

constexpr Direction kDecoding{
    .right = Right::Decode,
    .slot = LockSlot::Decoding,
    .busyKey = "DECODELOCK",
    .busyText = "Извините, но в данный момент документы раскодируются другим пользователем"_dos,
    .folder = account::getRecievePath,
    .isDone = isDecoded,
};

/// Empty until the module is loaded.
std::string& moduleName()
{
    static std::string name;
    return name;
}

// Loads the module if none has been named yet, then looks up the entry and calls it. True means
// only that the entry was found and called. The arguments are passed on as lvalues, so an entry
// that takes references writes into the caller's own objects, as with `CryptoKeyPass::done`.
template <class Signature, class... Arguments>
bool callModule(core::Export<Signature> entry, Errors errors, Arguments&... arguments)
{
    if (moduleName().empty())
        loadCryptoModule();
    auto* function = core::getFunction(moduleName(), entry);
    if (function)
        function(arguments...);
    else if (errors == Errors::Show)
        wxf::wxfErrorMessage(core::getDLLError());
    return function != nullptr;
}

/// Calls the module if the user has the right and no other workstation is at the same work.
template <class Signature, class... Arguments>
bool callExclusively(const Direction& direction, core::Export<Signature> entry, Errors errors, Arguments&... arguments)
{
    // The refusal is shown even with `Errors::Silent`, which mutes only the busy notice and a
    // missing entry.
    if (!checkRights(direction.right, Refusal::Show))
        return false;
    // The named object lives until the function returns, so it spans the whole run of the module.
    const UserLock lock(direction.slot);
    if (lock)
        return callModule(entry, errors, arguments...);
    if (errors == Errors::Show)
        wxf::wxfErrorMessage(localised(direction.busyKey, direction.busyText));
    return false;
}

/// Over the table's current row, with the key prompt.
CryptoTask taskFor(core::DTable& documents, const Direction& direction)
{
    // The two callbacks describe a walk over exactly one row: there is a first one, the current
    // row, and no next. Runs over a selection or a whole table replace both. `docs` is only a
    // pointer, so the table must outlive the task.
    return {.task = account::getZBR_INIT(),
            .docs = &documents,
            .workDir = direction.folder(),
            .askKey = askKey,
            .firstDoc = [] { return true; },
            .nextDoc = [] { return false; }};
}

using PromptingEntry = core::Export<void(CryptoTask&)>;

void runOverSelection(const Direction& direction, PromptingEntry entry, contracts::DocumentList& list,
                      std::string_view keyIdent)
{
    CryptoTask task = taskFor(list.getTable(), direction);
    task.keyIdent = keyIdent;
    task.firstDoc = [&list] { return list.getFirstSelected(); };
    task.nextDoc = [&list] { return list.getNextSelected(); };
    callExclusively(direction, entry, Errors::Show, task);
}

using FailureSink = std::function<void(std::string_view)>;

// Checks no right and takes no lock itself; `codeFile` and `runOverRowOf` check the right before
// they come here. Success needs both a completed call and a row that is done afterwards.
bool runOverCurrentRow(const Direction& direction, PromptingEntry entry, core::DTable& documents, const KeyAnswer& key,
                       const FailureSink& tellFailure = {})
{
    CryptoTask task = taskFor(documents, direction);
    // Answers the module's request with the known key, so no prompt opens. The lambda holds a
    // reference, which is enough because `task` ends with this function.
    task.askKey = [&key](const contracts::KeyRequest&) { return key; };
    task.tellFailure = tellFailure;
    return callModule(entry, Errors::Show, task) && direction.isDone(documents);
}

/// Only the fields that a module needs for coding, but with room for any file name. Null on failure.
std::unique_ptr<core::DTable> makeFileTable()
{
    constexpr int kLongestName = 256;
    auto table = std::make_unique<core::MemoryTable>();
    table->newField(table->makeDef(account::column::kStatus, core::FT_SHORT));
    table->newField(table->makeDef(account::column::kDestLength, core::FT_LONG));
    table->newField(table->makeDef(account::column::kSource, core::FT_BLOCK, kLongestName));
    table->newField(table->makeDef(account::column::kDest, core::FT_BLOCK, kLongestName));
    return table->createStruct("__MyDocS__") ? std::move(table) : nullptr;
}

std::optional<std::string> runOverFile(const Direction& direction, PromptingEntry entry,
                                       std::unique_ptr<core::DTable> table, std::string_view source, QueueStatus status,
                                       const KeyAnswer& key, const FailureSink& tellFailure = {})
{
    // Callers pass the new table on unchecked; a table that could not be made ends here.
    if (!table)
        return std::nullopt;
    const QueueRow row(*table);
    row.setSource(source);
    row.setStatus(status);
    // `isDecoded` takes any other length for success, so the row has to start at zero.
    row.setDestLength(0);

    // A name that was cut short would be another file's.
    if (row.source() != source || !table->insertRecord() ||
        !runOverCurrentRow(direction, entry, *table, key, tellFailure))
        return std::nullopt;
    return row.dest();
}

bool runOverRowOf(const Direction& direction, PromptingEntry entry, account::QueueBase base, const KeyAnswer& key)
{
    if (!checkRights(direction.right, Refusal::Show))
        return false;
    core::DTable* table = account::openBase(base);
    // The run works on whatever row the base stands on, so a base without a current row is turned
    // away first.
    return table && table->getPos() != core::kNoPosition && runOverCurrentRow(direction, entry, *table, key);
}

// Only the name goes through DOS2WIN; the password is handed on as it came.
CryptoKeyPass keyPassOf(const KeyAnswer& key)
{
    return {DOS2WIN(key.ident), key.password};
}

}  // namespace

bool loadCryptoModule()
{
    const std::string configured = account::settingText("Interface", "CODE_DLL");
    // The name is stored before loading is tried and stays there on failure, so `callModule` does
    // not try to load again.
    moduleName() = configured.empty() ? contracts::kDefaultCryptoModule : configured;
    return core::getModule(moduleName()).has_value();
}

bool showCryptoSettings(std::string_view caption, std::string_view parameter)
{
    // The name is tested first because `callModule` would otherwise load the module just to show
    // its settings.
    return !moduleName().empty() && callModule(contracts::kSetCode, Errors::Show, caption, parameter);
}

void signSelected(contracts::DocumentList& list, std::string_view keyIdent)
{
    runOverSelection(kCoding, contracts::kCodeFunc, list, keyIdent);
}

void decodeSelected(contracts::DocumentList& list, std::string_view keyIdent)
{
    runOverSelection(kDecoding, contracts::kDecodeFunc, list, keyIdent);
}

// Walks the whole table from its first row. Nothing is returned; the outcome has to be read from
// the rows, for instance with `isDecoded`.
void decodeAll(core::DTable& answers, const KeyAnswer& key)
{
    CryptoTask task = taskFor(answers, kDecoding);
    task.firstDoc = [&answers] { return answers.getFirst(); };
    task.nextDoc = [&answers] { return answers.getNext(); };
    CryptoKeyPass keyPass = keyPassOf(key);
    callExclusively(kDecoding, contracts::kDecodeFuncExt, Errors::Silent, task, keyPass);
}

bool codeCurrentRow(core::DTable& documents, const KeyAnswer& key, Errors errors)
{
    CryptoTask task = taskFor(documents, kCoding);
    CryptoKeyPass keyPass = keyPassOf(key);

    // `done` only says that the module ran; it is set after a wrong password too.
    return callExclusively(kCoding, contracts::kCodeFuncExt, errors, task, keyPass) && keyPass.done &&
           isCoded(documents);
}

std::optional<std::string> codeFile(std::string_view source, const KeyAnswer& key, std::string& failure)
{
    if (!checkRights(Right::Sign, Refusal::Show))
        return std::nullopt;
    // The silent run shows nothing, but its caller, a session that cannot log in, says why.
    const auto tell = [&failure](std::string_view text) {
        // The first text wins. Later ones are dropped, and so is every text if the caller passes a
        // string that is not empty.
        if (failure.empty())
            failure = text;
    };
    // The row starts with a status other than Ready, or `isCoded` would report success before
    // anything was coded.
    return runOverFile(kCoding, contracts::kCodeFuncNv, makeFileTable(), source, QueueStatus::NeedsAnySignature, key,
                       tell);
}

std::optional<std::string> decodeFile(std::string_view source, const KeyAnswer& key)
{
    return runOverFile(kDecoding, contracts::kDecodeFunc, account::createMBase(), source, QueueStatus::Ready, key);
}

std::optional<std::string> decodeFileQuietly(std::string_view source, const KeyAnswer& key)
{
    // The entry is looked up below before `callModule` has had a chance to load the module, so the
    // loading is done here.
    if (moduleName().empty())
        loadCryptoModule();
    // A module without a silent entry decodes through its ordinary one, and its question about a document that the
    // bank did not sign is answered no: either way the module alone judges who signed.
    if (!core::getFunction(moduleName(), contracts::kDecodeFuncExt)) {
        // Lives until after the return value is computed, and so covers the whole decoding.
        const wxf::UnaskedQuestions unasked;
        return decodeFile(source, key);
    }
    // Repeats the steps of `runOverFile`, because this entry takes a key pass as a second argument
    // and so does not fit `PromptingEntry`.
    const std::unique_ptr<core::DTable> table = account::createMBase();
    if (!table)
        return std::nullopt;
    const QueueRow row(*table);
    row.setSource(source);
    row.setStatus(QueueStatus::Ready);
    row.setDestLength(0);
    if (row.source() != source || !table->insertRecord())
        return std::nullopt;
    CryptoTask task = taskFor(*table, kDecoding);
    CryptoKeyPass keyPass = keyPassOf(key);
    if (!callModule(contracts::kDecodeFuncExt, Errors::Show, task, keyPass) || !kDecoding.isDone(*table))
        return std::nullopt;
    return row.dest();
}

bool codeRowOf(account::QueueBase base, const KeyAnswer& key)
{
    return runOverRowOf(kCoding, contracts::kCodeFunc, base, key);
}

bool decodeRowOf(account::QueueBase base, const KeyAnswer& key)
{
    return runOverRowOf(kDecoding, contracts::kDecodeFunc, base, key);
}

bool isDecoded(core::DTable& row)
{
    return QueueRow(row).destLength() != 0;
}

}  // namespace queuedesk
