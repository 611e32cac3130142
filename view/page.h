#pragma once

// The engine's side of what is on screen. Private to the library; view/session.h is its public face.

#include "view/counters.h"
#include "view/reference_context.h"
#include "view/session.h"

#include <functional>

namespace wxf {

class OpenDocument;

/// One run of a form, shared by its main page and the sub-dialogs.
struct View {
    int type = -1;
    core::SimpleTask& task;
    OpenDocument* document = nullptr;  ///< null in a settings dialog
    std::string library;               ///< that serves the document's type
    bool madeRecord = false;           ///< so the numbers that were drawn are in use
    CounterScope counters{};
};

/// A dialog from its opening to its closing.
class Page {
public:
    Page(View& view, WXDialog& dialog, std::string_view comment);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    /// Makes it the current page and shows it until it closes. False when it could not open.
    bool run();

    [[nodiscard]] WXDialog& dialog() const { return dialog_; }
    [[nodiscard]] View& view() const { return view_; }

    /// False during the on-open command and after closing. What follows, down to cancel(), needs a record.
    [[nodiscard]] bool hasRecord() const { return dialog_.record && state_ != State::Closed; }
    [[nodiscard]] int recordIndex() const;

    enum class Checks { Off, On };

    void showRecord();
    bool takeValues(Checks checks);
    bool moveTo(int index);
    bool addRecord();
    bool deleteRecord();
    bool save(SaveMode mode);
    bool print();

    /// False when the user chose to stay.
    bool cancel();

    void markNewRecord() { view_.madeRecord = newRecord_ = true; }
    bool runSubDialog(std::string_view name);

    /// Runs something that may move among the task's records or delete them, then goes back to the record's place.
    void keepingPlace(const std::function<void()>& action);

    /// Whether this page, or one that waits for it, shows the section.
    [[nodiscard]] bool shows(const core::SimpleSection& section) const;

    /// Takes the document's row again, after an inner view has used the queue's one lock.
    void relock() const;

private:
    enum class State { Open, Saved, Cancelled, Closed };
    enum class Lists { Missing, MultiRecord };

    [[nodiscard]] bool isMain() const { return &dialog_ == &dialog_.owner->mainDialog(); }
    [[nodiscard]] OpenDocument* ownDocument() const { return isMain() ? view_.document : nullptr; }
    [[nodiscard]] bool showsField(const WXObject& object) const;

    bool open();
    void close();
    void lockRow() const;
    void makeRecords(Lists lists);
    void makeCurrent(int index);

    void setTaskModified(bool modified) const;
    void settleCounters() const;
    [[nodiscard]] std::string queueComment() const;

    View& view_;
    WXDialog& dialog_;
    Page* outer_ = nullptr;
    core::SimpleSection* mainSection_ = nullptr;
    WXObject* commentControl_ = nullptr;
    WXObject* countControl_ = nullptr;
    WXObject* numberControl_ = nullptr;
    std::string comment_;
    State state_ = State::Open;
    bool newRecord_ = false;
    bool taskWasModified_ = false;
};

struct EngineState {
    Page* page = nullptr;
    bool editing = true;
    bool commandRunning = false;
    core::SimpleTask* task = nullptr;
    core::SimpleSection* section = nullptr;
    core::SimpleRecord* record = nullptr;
};

[[nodiscard]] EngineState& engine();

/// The current page, if it shows a record.
[[nodiscard]] Page* pageWithRecord();

/// Gives a view, or a print script, a clean engine with the caller's editing switch, and the caller its own back.
class EngineScope {
public:
    EngineScope();
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    EngineState outer_;
    LinkedSections outerLinks_;
};

}  // namespace wxf
