#include "comm/modem/zinda/zinda.h"

#include "comm/modem/zinda/tree.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/text_wait.h"

#include <algorithm>
#include <map>
#include <memory>

namespace zinda {
namespace {

using Text = std::shared_ptr<const std::string>;

struct Value {
    Type type = Type::Int;
    std::int32_t number = 0;
    Text text;  ///< Strings are shared: an assignment copies the reference.
};

enum Result : int { kNormal = 1, kContinue = 0, kBreak = -1, kExit = -2, kError = -3, kStopped = -4 };

constexpr std::size_t kStackDepth = 16;
constexpr std::string_view kTransferStart = "B00";
constexpr dialink::Centiseconds kBeforeEachByte{10};

/// Thrown to end the run with a result.
struct Stop {
    Result result;
};

std::int32_t wrapped(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

class Interpreter {
public:
    Interpreter(dialink::LineDriver& line, std::string_view login, std::string_view password)
        : line_(line), channel_(line.channel())
    {
        variables_["logname"] = {Type::Str, 0, std::make_shared<const std::string>(login)};
        variables_["password"] = {Type::Str, 0, std::make_shared<const std::string>(password)};
    }

    int run(const Node& program)
    {
        Result result = kNormal;
        try {
            result = execute(program);
        } catch (const Stop& stop) {
            result = stop.result;
        }
        if (result == kExit)
            return exitValue_ == 0 || exitValue_ == 1 ? exitValue_ : 1;
        return result == kNormal ? static_cast<int>(kGoOn) : static_cast<int>(result);
    }

private:
    [[noreturn]] void error(Message message, std::string_view extra = {})
    {
        report([this](std::string_view text) { channel_.print(text); }, message, extra);
        throw Stop{kError};
    }

    void push(Value value)
    {
        if (stack_.size() >= kStackDepth)
            error(Message::StackOverflow);
        stack_.push_back(std::move(value));
    }

    Value pop()
    {
        if (stack_.empty())
            error(Message::NoOperands);
        Value value = std::move(stack_.back());
        stack_.pop_back();
        return value;
    }

    std::int32_t popInt(std::string_view where)
    {
        const Value value = pop();
        if (value.type != Type::Int)
            error(Message::TypeMismatch, where);
        return value.number;
    }

    Text popText(std::string_view where)
    {
        const Value value = pop();
        if (value.type != Type::Str)
            error(Message::TypeMismatch, where);
        return value.text ? value.text : std::make_shared<const std::string>();
    }

    Value& variable(const std::string& name)
    {
        const auto found = variables_.find(name);
        if (found == variables_.end())
            error(Message::BadVariable, name);
        return found->second;
    }

    void assign(const std::string& name, const Node& expression)
    {
        Value& target = variable(name);
        evaluate(expression);
        Value value = pop();
        if (value.type != target.type)
            error(Message::TypeMismatch, "=");
        target = std::move(value);
    }

    Result execute(const Node& node)
    {
        switch (node.kind) {
        case NodeKind::Block:
            for (const auto& child : node.children)
                if (const Result result = execute(*child); result != kNormal)
                    return result;
            return kNormal;
        case NodeKind::Assignment:
            stack_.clear();
            assign(node.children[0]->text, *node.children[1]);
            return kNormal;
        case NodeKind::Declaration: {
            stack_.clear();
            const auto type = static_cast<Type>(node.value);
            const std::string& name = node.children[0]->text;
            const auto [found, created] = variables_.try_emplace(name, Value{type});
            if (!created && found->second.type != type)
                error(Message::VariableInUse, name);
            if (node.children.size() > 1)
                assign(name, *node.children[1]);
            return kNormal;
        }
        case NodeKind::If:
            stack_.clear();
            evaluate(*node.children[0]);
            if (popInt("+") != 0)
                return execute(*node.children[1]);
            return node.children.size() > 2 ? execute(*node.children[2]) : kNormal;
        case NodeKind::While:
            for (;;) {
                stack_.clear();
                // A loop of plain statements is stopped here too.
                if (channel_.stopRequested())
                    return kStopped;
                evaluate(*node.children[0]);
                if (popInt("+") == 0)
                    return kNormal;
                const Result result = execute(*node.children[1]);
                if (result == kBreak)
                    return kNormal;
                if (result != kNormal && result != kContinue)
                    return result;
            }
        case NodeKind::Break:
            return kBreak;
        case NodeKind::Continue:
            return kContinue;
        case NodeKind::BuiltIn:
        case NodeKind::CallByName:
            // A call statement's result is of no use, and sixteen of them would fill the stack.
            stack_.clear();
            return call(node);
        default:
            evaluate(node);
            return kNormal;
        }
    }

    void evaluate(const Node& node)
    {
        switch (node.kind) {
        case NodeKind::Variable:
            push(variable(node.text));
            return;
        case NodeKind::Integer:
            push({Type::Int, wrapped(core::leadingNumber(node.text))});
            return;
        case NodeKind::String:
            push({Type::Str, 0, std::make_shared<const std::string>(node.text)});
            return;
        case NodeKind::Operator:
            operate(node);
            return;
        case NodeKind::BuiltIn:
        case NodeKind::CallByName:
            if (const Result result = call(node); result != kNormal)
                throw Stop{result};
            return;
        default:
            error(Message::SyntaxError);
        }
    }

    void operate(const Node& node)
    {
        const auto op = static_cast<Op>(node.value);
        const std::string_view text = operatorText(op);
        if (node.children.size() == 1) {
            evaluate(*node.children[0]);
            if (op == Op::Plus)
                return;
            const std::int32_t value = popInt(text);
            push({Type::Int, op == Op::Minus ? wrapped(-std::int64_t{value}) : std::int32_t{value == 0}});
            return;
        }
        evaluate(*node.children[0]);
        if (op == Op::And || op == Op::Or) {
            const std::int32_t left = popInt(text);
            if ((op == Op::And && left == 0) || (op == Op::Or && left != 0)) {
                push({Type::Int, op == Op::Or});
                return;
            }
            evaluate(*node.children[1]);
            push({Type::Int, popInt(text) != 0});
            return;
        }
        evaluate(*node.children[1]);
        const Value right = pop();
        const Value left = pop();
        if (left.type != right.type)
            error(Message::TypeMismatch, text);
        if (left.type == Type::Str) {
            const int order = (left.text ? *left.text : std::string()).compare(right.text ? *right.text : "");
            push({Type::Int, compare(op, order, text)});
            return;
        }
        const std::int64_t a = left.number;
        const std::int64_t b = right.number;
        switch (op) {
        case Op::Add:
            return push({Type::Int, wrapped(a + b)});
        case Op::Subtract:
            return push({Type::Int, wrapped(a - b)});
        case Op::Multiply:
            return push({Type::Int, wrapped(a * b)});
        case Op::Divide:
            if (b == 0)
                error(Message::DivisionByZero);
            return push({Type::Int, wrapped(a / b)});
        default:
            return push({Type::Int, compare(op, a < b ? -1 : a > b ? 1 : 0, text)});
        }
    }

    std::int32_t compare(Op op, int order, std::string_view text)
    {
        switch (op) {
        case Op::Equal:
            return order == 0;
        case Op::NotEqual:
            return order != 0;
        case Op::AtLeast:
            return order >= 0;
        case Op::Greater:
            return order > 0;
        case Op::AtMost:
            return order <= 0;
        case Op::Less:
            return order < 0;
        default:
            error(Message::TypeMismatch, text);
        }
    }

    Result lineCheck() { return line_.isOnline() && !channel_.stopRequested() ? kNormal : kStopped; }

    Result call(const Node& node)
    {
        if (node.kind == NodeKind::CallByName)
            error(Message::BadFunction, node.text);
        const auto function = static_cast<BuiltIn>(node.value);
        const std::string_view name = builtInName(function);
        for (const auto& argument : node.children)
            evaluate(*argument);
        switch (function) {
        case BuiltIn::Exit:
            exitValue_ = popInt(name);
            return kExit;
        case BuiltIn::Prints:
            channel_.print(*popText(name));
            return lineCheck();
        case BuiltIn::Printn:
            channel_.print(formatText("%i", popInt(name)));
            return lineCheck();
        case BuiltIn::Send: {
            const Text text = popText(name);
            int last = 0;
            for (const char byte : *text) {
                channel_.pause(kBeforeEachByte);
                // A stop ends the typing, as a write that failed.
                if (channel_.stopRequested()) {
                    last = -1;
                    break;
                }
                last = line_.writeByte(static_cast<std::uint8_t>(byte)) ? 0 : -1;
            }
            push({Type::Int, last});
            return lineCheck();
        }
        case BuiltIn::Wait:
            return wait(node.children.size(), name);
        case BuiltIn::DetectOn:
            detecting_ = true;
            transferSeen_ = false;
            matched_ = 0;
            return kNormal;
        case BuiltIn::DetectOff:
            detecting_ = false;
            return kNormal;
        }
        return kNormal;
    }

    Result wait(std::size_t arguments, std::string_view name)
    {
        std::vector<Text> texts;
        for (std::size_t i = 1; i < arguments; ++i)
            texts.insert(texts.begin(), popText(name));
        const std::int32_t seconds = popInt(name);
        std::vector<std::string_view> awaited;
        for (const Text& text : texts)
            awaited.emplace_back(*text);

        transferSeen_ = false;
        const auto found =
            platform::waitForText(channel_.timer(), dialink::Centiseconds(std::int64_t{seconds} * 100), awaited,
                                  {.read = [this](std::chrono::milliseconds wait) { return line_.readByte(wait); },
                                   .stopped = [this] { return lineCheck() != kNormal; },
                                   .heard = [this](std::uint8_t byte) { return heard(byte); }});
        const int seen = found ? static_cast<int>(*found) + 1 : 0;
        push({Type::Int, seen});
        if (detecting_ && transferSeen_) {
            exitValue_ = 0;
            return kExit;
        }
        return lineCheck();
    }

    /// A byte of a wait: shown, unless it is the line's filler; with detection on, the start of a transfer ends it.
    platform::HeardByte heard(std::uint8_t byte)
    {
        if (byte == 0xFF)
            return platform::HeardByte::Ignore;
        channel_.echo(byte);
        if (detecting_ && detect(static_cast<char>(byte)))
            return platform::HeardByte::End;
        return platform::HeardByte::Take;
    }

    /// True once "B00" has come, the end of the host's first transfer header.
    bool detect(char byte)
    {
        if (byte != kTransferStart[matched_])
            matched_ = byte == kTransferStart[0] ? 0 : -1;
        if (++matched_ == std::ssize(kTransferStart))
            transferSeen_ = true;
        return transferSeen_;
    }

    dialink::LineDriver& line_;
    const dialink::Channel& channel_;
    std::vector<Value> stack_;
    std::map<std::string, Value> variables_;
    int exitValue_ = 0;
    bool detecting_ = false;
    bool transferSeen_ = false;
    int matched_ = 0;
};

}  // namespace

int runScript(dialink::LineDriver& line, std::string_view file, std::string_view login, std::string_view password)
{
    const dialink::Channel& channel = line.channel();
    channel.print("\r\n\033[K\033[40;33mZinda\033[40;32m script language compiler.\033[0m\r\n");
    const auto source = platform::readFile(file);
    if (!source)
        return kCannotRun;
    const Compiled compiled = compile(*source, [&](std::string_view text) { channel.print(text); });
    if (!compiled.program)
        return compiled.errors;
    return Interpreter(line, login, password).run(*compiled.program);
}

}  // namespace zinda
