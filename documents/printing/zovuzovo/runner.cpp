/*
 * Runs the body of a form's table 0, statement by statement, and returns the names that the form
 * has set. The calls in progress are a stack of frames, each with its next index and its open
 * conditions and repetitions. These steer the run by changing the index or the skipping flag,
 * while other statements go to FormDrawing or change the values. When CheckBack says that a block
 * must go back, the state saved at its start is restored and a new page begun.
 */
#include "documents/printing/zovuzovo/runner.h"

#include "documents/printing/zovuzovo/drawing.h"
#include "kernel/data/values/money.h"
#include "view/messages.h"

namespace docdesk {
namespace {

// The form's body counts as one, so 63 calls can be open inside it; the next one stops the run.
constexpr std::size_t kDeepestCall = 64;

/// How much of each value has been printed, by its name.
using Positions = std::map<std::string, std::size_t>;

/// An if, rep_var or rep_value that waits for its end.
struct Control {
    // Points into the form, which must outlive the run; copies of the state go on sharing it.
    const FormStatement* statement;
    std::size_t body;  // the index after the statement
    // What skipping was when the statement began: end restores it for an if, and else leaves the
    // branch skipped where it is set.
    bool skippedBefore;

    int row = 0;           // rep_var
    bool nextRep = false;  // rep_value
    Positions reached;     // rep_value
};

/// The form's body or a procedure, being run.
struct Frame {
    const RF_List* list;
    std::size_t next = 0;
    bool skipping = false;
    std::vector<Control> controls;
};

/// All that running a form changes, other than the page. A block is run again from a copy.
struct RunState {
    FormValues values;
    FormDrawing drawing;
    Positions positions;
    std::vector<Frame> frames;
};

class Run {
public:
    Run(TPrintObject2& engine, const RF_Form& form, RunState state)
        : engine_(engine), form_(form), state_(std::move(state))
    {}

    /// False when calls nest too deep.
    bool toEnd()
    {
        state_.drawing.takeUpPen();
        while (!state_.frames.empty() && state_.frames.size() <= kDeepestCall && engine_.isActive()) {
            // The index moves on before the statement runs, so open can store it as the start of
            // the body, and a call comes back to the statement after it.
            if (frame().next == frame().list->statements.size())
                state_.frames.pop_back();
            else
                step(frame().list->statements[frame().next++]);
            if (engine_.CheckBack())
                repeatBlock();
        }
        engine_.BlockEnd();
        // Depth alone gives false; a job aborted in the middle counts as run to its end.
        return state_.frames.size() <= kDeepestCall;
    }

    [[nodiscard]] const RunState& state() const { return state_; }

private:
    Frame& frame() { return state_.frames.back(); }

    /// Conditions and repetitions are followed even while skipping, so that each end finds its own.
    void step(const FormStatement& statement)
    {
        switch (statement.code) {
            using enum FormKeyword;
        case If:
            open(statement);
            // The condition is not worked out inside a skipped part, and an if in there stays
            // skipped whatever it says.
            frame().skipping = frame().skipping || !holds(statement);
            break;
        case RepVar:
            // The first round runs in the row that the counter has now, without a look at the
            // values. With SUM, SUM1 and SUM2 given, a counter at 0 makes three rounds; SUM3 is
            // then missing and ends them.
            open(statement).row = state_.values.row(statement.texts[0]);
            break;
        case RepValue:
            open(statement);
            break;
        case Else:
            return takeOtherBranch();
        case End:
            return close();
        default:
            if (!frame().skipping)
                perform(statement);
        }
    }

    void perform(const FormStatement& statement)
    {
        switch (statement.code) {
            using enum FormKeyword;
        case Tf:
            return writeField(statement);
        case Mv:
            state_.values.set(statement.texts[0], state_.values.expand(statement.texts[1]));
            state_.positions.erase(statement.texts[0]);
            break;
        case Call:
            return call(statement);
        case Return:
            // Conditions and repetitions still open in the procedure go with its frame; in the
            // form's body this ends the run.
            return state_.frames.pop_back();
        case BlockStart:
            // The copy's index already points past this statement, so the repeat does not start
            // the block anew in the engine.
            atBlockStart_ = state_;
            return engine_.BlockStart();
        case BlockEnd:
            return engine_.BlockEnd();
        default:
            state_.drawing.perform(statement, state_.values);
        }
    }

    Control& open(const FormStatement& statement)
    {
        return frame().controls.emplace_back(Control{&statement, frame().next, frame().skipping});
    }

    [[nodiscard]] bool holds(const FormStatement& condition) const
    {
        const WinText left = DOS2WIN(state_.values.expand(condition.texts[0]));
        const WinText right = DOS2WIN(state_.values.expand(condition.texts[1]));
        const bool asTexts = condition.numbers[0] != 0;
        const auto order = asTexts ? left <=> right : core::Money(left.bytes()) <=> core::Money(right.bytes());
        switch (static_cast<FormComparison>(condition.numbers[1])) {
        case FormComparison::Equal:
            return std::is_eq(order);
        case FormComparison::NotEqual:
            return std::is_neq(order);
        case FormComparison::GreaterOrEqual:
            return std::is_gteq(order);
        case FormComparison::LessOrEqual:
            return std::is_lteq(order);
        }
        return false;
    }

    void takeOtherBranch()
    {
        const auto& controls = frame().controls;
        // Repetitions opened since the if are passed over. If the if itself stands in a skipped
        // part, neither branch may run.
        const auto condition = std::find_if(controls.rbegin(), controls.rend(), [](const Control& control) {
            return control.statement->code == FormKeyword::If;
        });
        if (condition != controls.rend() && !condition->skippedBefore)
            frame().skipping = !frame().skipping;
    }

    void close()
    {
        if (frame().controls.empty())
            return;
        Control& control = frame().controls.back();
        const FormKeyword kind = control.statement->code;
        const bool again = kind == FormKeyword::RepVar ? nextRow(control) : std::exchange(control.nextRep, false);
        if (again && !frame().skipping) {
            frame().next = control.body;
            return;
        }
        if (kind == FormKeyword::RepVar)
            state_.values.setRow(control.statement->texts[0], 0);
        else if (kind == FormKeyword::If)
            frame().skipping = control.skippedBefore;
        frame().controls.pop_back();
    }

    /// Whether any of the repetition's variables has a value in the row that it moves on to.
    bool nextRow(Control& repetition)
    {
        const auto& texts = repetition.statement->texts;
        state_.values.setRow(texts[0], ++repetition.row);
        return std::any_of(texts.begin() + 1, texts.end(), [&](const std::string& name) {
            return state_.values.has(name + std::to_string(repetition.row));
        });
    }

    void writeField(const FormStatement& statement)
    {
        const FormValues& values = state_.values;
        const std::string name = values.expandName(statement.texts[0]);
        const WinText text = DOS2WIN(values.expand(values.get(name)));
        const int flags = statement.numbers[1];
        std::size_t& stored = state_.positions[name];

        const std::size_t end = engine_.WriteLineField(state_.drawing.x(statement.measures[0]),
                                                       static_cast<Alignment>(statement.numbers[0]), text,
                                                       (flags & kFromStart) != 0 ? 0 : stored);
        if ((flags & kSavePosition) == 0)
            return;
        // With 100 characters of which 40 fit each time, the position goes 40, 80, 100: the first
        // two ask for another round, the third has reached the end.
        const bool grew = end > std::exchange(stored, end);
        if (grew && end < text.size())
            askForRound(name, end);
    }

    /// Only a value that has got further than in any round before earns another, or the repetition would never end.
    void askForRound(const std::string& name, std::size_t position)
    {
        Control* control = innermostControl();
        // If the body sets the value anew with mv, printing starts over and stops at 40 again; 40
        // is not beyond what was reached, so no round is added.
        if (!control || control->statement->code != FormKeyword::RepValue || position <= control->reached[name])
            return;
        const auto isThisValue = [&](const std::string& listed) { return state_.values.expandName(listed) == name; };
        if (std::ranges::any_of(control->statement->texts, isThisValue)) {
            control->reached[name] = position;
            control->nextRep = true;
        }
    }

    /// It may be a caller's: a procedure can print the fields of a repetition.
    Control* innermostControl()
    {
        const auto found = std::find_if(state_.frames.rbegin(), state_.frames.rend(),
                                        [](const Frame& frame) { return !frame.controls.empty(); });
        return found == state_.frames.rend() ? nullptr : &found->controls.back();
    }

    void call(const FormStatement& statement)
    {
        const RF_List* procedure = form_.findProc(statement.texts[0]);
        if (!procedure)
            return;
        const auto& parameters = procedure->statements.front().texts;
        // Parameters are ordinary values of the form, with no scope of their own, and are set in
        // turn, so a later argument can see an earlier one. Arguments too many are ignored; a
        // parameter without one keeps its old value.
        for (std::size_t i = 1; i < std::min(parameters.size(), statement.texts.size()); ++i)
            state_.values.set(parameters[i], state_.values.expand(statement.texts[i]));
        state_.frames.push_back({.list = procedure, .next = 1});
    }

    /// At the top of its new page the block can move no further, so this time it runs to its end.
    void repeatBlock()
    {
        state_ = atBlockStart_.value();
        // The engine still has the font of the attempt given up.
        state_.drawing.takeUpPen();
        breakPage(engine_);
    }

    TPrintObject2& engine_;
    const RF_Form& form_;
    RunState state_;
    std::optional<RunState> atBlockStart_;
};

}  // namespace

ZovuZovo::Result ZovuZovo::run(const RF_Form& form, const core::DataContainer& values)
{
    engine_.options().reportForm = true;
    engine_.SetRegion(0, kNoRegionHeight);
    const FormTable* table = form.findTable(0);
    if (!table)
        return {};

    // The pen is kept in this object between runs, so a font or unit set by one form still holds
    // in the next.
    Run run(engine_, form, {FormValues(values), FormDrawing(engine_, pen_), {}, {Frame{&table->body}}});
    const bool completed = run.toEnd();
    if (!completed)
        wxf::wxfErrorMessage("Ошибка формирования документа."_dos);
    pen_ = run.state().drawing.pen();
    return {completed, run.state().values.ownNames()};
}

void ZovuZovo::pageBreak()
{
    breakPage(engine_);
}

}  // namespace docdesk
