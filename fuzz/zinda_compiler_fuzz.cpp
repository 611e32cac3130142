/*
 * Compiles the input as source text and aborts when the compiler breaks its promises. Messages
 * must be framed by "ZND: " and CR LF, a program must exist exactly when the error count is zero,
 * and its tree must have the expected shape.
 */
#include "comm/modem/zinda/tree.h"

#include <cstdlib>

namespace {

/// Every node has the children that its kind needs, so that the interpreter can walk it.
void check(const zinda::Node& node)
{
    using zinda::NodeKind;
    const std::size_t children = node.children.size();
    switch (node.kind) {
    case NodeKind::Assignment:
    case NodeKind::While:
        if (children != 2)
            std::abort();
        break;
    case NodeKind::If:
        if (children != 2 && children != 3)
            std::abort();
        break;
    case NodeKind::Declaration:
        // The count is tested first, so children[0] is read only when it exists.
        if ((children != 1 && children != 2) || node.children[0]->kind != NodeKind::Variable ||
            node.children[0]->text.size() > 15)
            std::abort();
        break;
    case NodeKind::Operator:
        if (children != 1 && children != 2)
            std::abort();
        break;
    default:
        break;
    }
    // Kinds without a rule of their own still have their children checked.
    for (const auto& child : node.children)
        check(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    int messages = 0;
    const zinda::Compiled compiled = zinda::compile(source, [&](std::string_view text) {
        if (!text.starts_with("ZND: ") || !text.ends_with("\r\n"))
            std::abort();
        ++messages;
    });
    // There may be more messages than errors, but an error without a message is a failure.
    if ((compiled.program != nullptr) != (compiled.errors == 0) || messages < compiled.errors)
        std::abort();
    if (compiled.program)
        check(*compiled.program);
    return 0;
}
