#include "kernel/script/runtime/interpreter.h"

#include "kernel/script/runtime/operators.h"
#include "kernel/script/runtime/stack_access.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr std::size_t kMaxReturnEntries = 16380;

/// Runs nest through libraries, on the machine's own stack.
constexpr int kMaxNesting = 64;

bool isIntOrLong(const QolValue& value)
{
    return value.type() == qol::kInt || value.type() == qol::kLong;
}

/// Stands in for a value that could not be had. Whatever takes it is skipped, and does not take a local in its place.
QolValue missingValue()
{
    return emptyValueOf(qol::kPtr);
}

ProgramStatus statusOf(RunError error)
{
    switch (error) {
    case RunError::UnknownCode:
        return ProgramStatus::UnknownCode;
    case RunError::StackOverflow:
        return ProgramStatus::StackOverflow;
    case RunError::TypeMismatch:
        return ProgramStatus::TypeMismatch;
    case RunError::NoMemory:
        return ProgramStatus::NoMemory;
    case RunError::SystemFault:
        break;
    }
    return ProgramStatus::SystemFault;
}

}  // namespace

/// Gives a call from the host a frame of its own, and unwinds it however the call ends.
class Interpreter::CallScope {
public:
    explicit CallScope(Interpreter& owner)
        : owner_(owner), frame_(owner.stack_.frame_), depth_(owner.stack_.getCount()),
          returnFloor_(std::exchange(owner.returnFloor_, owner.returnStack_.size())),
          error_(std::exchange(owner.stack_.error_, std::nullopt))
    {
        if (++owner.nesting_ > kMaxNesting)
            owner.stack_.execBreak(RunError::StackOverflow);
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    ~CallScope()
    {
        owner_.stack_.frame_.localBase = depth_;
        owner_.popElements(0);
        owner_.stack_.frame_ = frame_;
        owner_.stack_.error_ = error_;
        owner_.returnStack_.resize(std::exchange(owner_.returnFloor_, returnFloor_));
        --owner_.nesting_;
    }

private:
    Interpreter& owner_;
    const ProgramStack::Frame frame_;
    const int depth_;
    const std::size_t returnFloor_;
    const std::optional<RunError> error_;
};

Interpreter::Interpreter(const ProgramImage& image, std::int64_t stepLimit)
    : names_(image.names), code_(image), stepsLeft_(stepLimit)
{}

ProgramStatus Interpreter::initialise()
{
    run(DecodedCode::kInitialisationStep);
    stack_.frame_ = {};
    returnStack_.clear();
    return takeStatus();
}

ProgramStatus Interpreter::call(const v_def& function, std::span<QolValue> arguments, QolValue& result)
{
    const CallScope scope(*this);
    if (function.type != qol::kVoid)
        stack_.push(emptyValueOf(function.type));
    if (stack_.error_)
        return takeStatus();

    stack_.frame_.argumentStart = stack_.getCount();
    for (const QolValue& argument : arguments)
        stack_.push(argument);
    if (stack_.error_)
        return ProgramStatus::CallFailed;
    fixArguments();

    run(code_.stepAt(function.address));

    for (int index = 0; QolValue & argument : arguments)
        argument = stack_.getParam(index++);
    if (function.type != qol::kVoid)
        result = stack_.getParam(ProgramStack::kResultSlot);
    return takeStatus();
}

ProgramStatus Interpreter::takeStatus()
{
    const auto error = std::exchange(stack_.error_, std::nullopt);
    return error ? statusOf(*error) : ProgramStatus::Ok;
}

// Flattened, because most of the helpers cost less than a call of them.
[[gnu::flatten]] void Interpreter::run(int next)
{
    const Step* const steps = code_.steps().data();
    ProgramStack::Frame& frame = stack_.frame_;

    while (!stack_.error_) {
        if (--stepsLeft_ < 0)
            return stack_.execBreak(RunError::SystemFault);

        switch (const Step step = steps[next++]; step.code) {
            using enum OpCode;
        case NOP:
            break;
        case HALT:
            return;

        case PUSH_VALUE:
            stack_.push(code_.constant(step.number));
            break;
        case PUSH_COUNT:
            pushInt(frame.parameterCount);
            break;
        case PUSH_ADDR:
            pushCopy(locate(step));
            break;
        case PUSH_ADDR_OFF:
            pushCopy(locateIndexed(step));
            break;
        case PUSH_PTR:
            pushReference(locate(step));
            break;
        case PUSH_PTR_OFF:
            pushReference(locateIndexed(step));
            break;
        case POP_ADDR:
            popInto(locate(step));
            break;
        case POP_ADDR_OFF:
            popInto(locateIndexed(step));
            break;
        case POP_PTR:
            popReferenceInto(locate(step));
            break;
        case POP_PTR_OFF:
            popReferenceInto(locateIndexed(step));
            break;
        case POP_NUM:
            popElements(step.number);
            break;
        case SWAP:
            swapTop();
            break;
        case SET_TYPE:
            convertTop(step.byte);
            break;

        case GOTO:
            next = step.number;
            break;
        case FGOTO:
            if (!popTruth())
                next = step.number;
            break;
        case CGOTO:
            if (popTruth() == step.byte) {
                pushInt(step.byte);
                next = step.number;
            }
            break;

        case START_ARGS:
            startArguments();
            break;
        case END_ARGS:
            restore(frame.argumentBase, frame.argumentStart);
            break;
        case START_LOCAL:
            save(frame.localBase, frame.parameterCount);
            frame.localBase = stack_.getCount();
            break;
        case END_LOCAL:
            restore(frame.localBase, frame.parameterCount);
            break;
        case CALL_FUNC:
            save(next, frame.parameterCount);
            fixArguments();
            next = step.number;
            break;
        case CALL_SYS:
            callLibrary(step.number);
            break;
        case RETURN:
            if (returnStack_.size() == returnFloor_)
                return;
            next = leaveFunction();
            break;

        case ADD:
        case SUB:
        case MUL:
        case DIV:
        case MOD:
        case LAND:
        case LOR:
        case LXOR:
        case EQ:
        case NE:
        case GE:
        case LE:
        case GR:
        case LS:
            if (!applyToWholeNumbers(step.number))
                applyOperator(step.number);
            break;
        case MINUS:
            negateTop();
            break;
        case NOT:
            pushInt(!popTruth());
            break;

        default:
            stack_.execBreak(RunError::UnknownCode);
        }
    }
}

void Interpreter::save(int first, int second)
{
    if (returnStack_.size() + 2 > kMaxReturnEntries)
        return stack_.execBreak(RunError::StackOverflow);
    returnStack_.push_back(first);
    returnStack_.push_back(second);
}

bool Interpreter::restore(int& first, int& second)
{
    if (returnStack_.size() == returnFloor_) {
        stack_.execBreak(RunError::UnknownCode);
        return false;
    }
    second = returnStack_.back();
    returnStack_.pop_back();
    first = returnStack_.back();
    returnStack_.pop_back();
    return true;
}

void Interpreter::startArguments()
{
    save(stack_.frame_.argumentBase, stack_.frame_.argumentStart);
    stack_.frame_.argumentStart = stack_.getCount();
}

void Interpreter::fixArguments()
{
    ProgramStack::Frame& frame = stack_.frame_;
    frame.argumentBase = frame.argumentStart;
    frame.parameterCount = std::max(0, stack_.getCount() - frame.argumentStart);
}

/// Gives the step to go on with. Damaged code may have left any number in its place.
int Interpreter::leaveFunction()
{
    int next = DecodedCode::kInvalidStep;
    restore(next, stack_.frame_.parameterCount);
    return next < std::ssize(code_.steps()) ? next : DecodedCode::kInvalidStep;
}

void Interpreter::callLibrary(int index)
{
    const int callerParameters = stack_.frame_.parameterCount;
    fixArguments();
    if (const LibraryFunction& entryPoint = names_.entries()[index].entryPoint) {
        try {
            entryPoint(stack_);
        } catch (const std::exception&) {
            stack_.execBreak(RunError::SystemFault);
        }
    }
    stack_.frame_.parameterCount = callerParameters;
}

int Interpreter::locate(const Step& step)
{
    return stack_.indexOf(stackAddr::fromWord(step.number));
}

int Interpreter::locateIndexed(const Step& step)
{
    const QolValue* index = stack_.peek(0);
    const auto shift = index ? std::optional(index->asInt()) : std::nullopt;
    stack_.drop();
    if (!shift)
        return ProgramStack::kNoElement;
    stackAddr address = stackAddr::fromWord(step.number);
    address.offset = static_cast<std::int16_t>(address.offset + *shift);
    return stack_.indexOf(address);
}

void Interpreter::pushCopy(int index)
{
    index = stack_.follow(index);
    if (index == ProgramStack::kNoElement)
        stack_.push(missingValue());
    else
        stack_.push(stack_.elements_[index]);
}

void Interpreter::pushReference(int index)
{
    stack_.push(QolValue::ofNumber(qol::kPtr, stack_.follow(index)));
}

void Interpreter::pushInt(int number)
{
    stack_.push(QolValue::ofNumber(qol::kInt, number));
}

/// The value goes even when there is nowhere to put it, or the locals declared after it would shift.
void Interpreter::popInto(int index)
{
    if (const QolValue* value = stack_.peek(0))
        stack_.store(index, *value);
    stack_.drop();
}

void Interpreter::popReferenceInto(int index)
{
    if (index != ProgramStack::kNoElement && stack_.frameHolds(1) && stack_.elements_.back().type() == qol::kPtr)
        stack_.replace(index, stack_.elements_.back());
    stack_.drop();
}

/// A count of 0 stands for the whole frame.
void Interpreter::popElements(int count)
{
    for (int left = count == 0 ? stack_.getCount() : count; left > 0 && stack_.frameHolds(1); --left)
        stack_.drop();
}

/// A missing value counts as true.
bool Interpreter::popTruth()
{
    const QolValue* value = stack_.peek(0);
    const bool truth = !value || value->isTrue();
    stack_.drop();
    return truth;
}

void Interpreter::swapTop()
{
    if (stack_.frameHolds(2))
        std::iter_swap(stack_.elements_.rbegin(), stack_.elements_.rbegin() + 1);
}

void Interpreter::convertTop(QolType type)
{
    if (const QolValue* value = stack_.peek(0))
        stack_.replace(stack_.getCount() - 1, value->convertedTo(type));
}

void Interpreter::negateTop()
{
    if (stack_.frameHolds(1))
        stack_.elements_.back() = negated(stack_.elements_.back());
}

void Interpreter::applyOperator(int operation)
{
    const QolValue* left = stack_.peek(1);
    const QolValue* right = stack_.peek(0);
    if (!left || !right) {
        popElements(2);
        return stack_.push(missingValue());
    }
    QolValue result = *left;
    if (const auto error = calculate(result, operation, *right))
        return stack_.execBreak(*error);
    stack_.drop();
    stack_.replace(stack_.getCount() - 1, std::move(result));
}

/// A short cut for what counters and indexes do: signed numbers that are added, subtracted or compared.
bool Interpreter::applyToWholeNumbers(int operation)
{
    if (!stack_.frameHolds(2))
        return false;
    const QolValue& left = stack_.elements_.end()[-2];
    const QolValue& right = stack_.elements_.back();
    if (!isIntOrLong(left) || !isIntOrLong(right))
        return false;

    const std::int64_t first = left.asLong();
    const std::int64_t second = right.asLong();
    if (operation == '+' || operation == '-')
        stack_.foldNumbers(std::max(left.type(), right.type()), operation == '+' ? first + second : first - second);
    else if (const auto truth = satisfies(first - second, operation))
        stack_.foldNumbers(qol::kInt, *truth);
    else
        return false;
    return true;
}

}  // namespace core
