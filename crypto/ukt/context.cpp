#include "crypto/ukt/context.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

ZbrContext::~ZbrContext()
{
    if (sessionKey)
        explicit_bzero(sessionKey->data(), sessionKey->size());
    for (auto& slot : slots)
        explicit_bzero(slot.mutualKey.data(), slot.mutualKey.size());
}

int ZbrContext::fail(std::string_view step, int code)
{
    if (!lastError.empty())
        lastError += " | ";
    lastError += step;
    lastError += " codenum:";
    lastError += std::to_string(code);
    return code;
}

void ZbrContext::clearSigners()
{
    for (auto& slot : slots)
        slot.signer = false;
}

namespace ukt {
namespace {

enum class Kind : std::uint64_t { Context = 0x5458'4554'4E4F'43ULL, Text = 0x5458'4554'5458'54ULL, Freed = 0 };

// Ahead of every allocation, padded so that what follows is aligned for anything.
struct alignas(std::max_align_t) Tag {
    Kind kind;
};

void* allocate(Kind kind, std::size_t size)
{
    void* block = std::malloc(sizeof(Tag) + size);
    if (!block)
        throw std::bad_alloc();
    static_cast<Tag*>(block)->kind = kind;
    return static_cast<Tag*>(block) + 1;
}

}  // namespace

ZbrContext* newContext()
{
    return new (allocate(Kind::Context, sizeof(ZbrContext))) ZbrContext;
}

char* newText(std::string_view text)
{
    auto* copy = static_cast<char*>(allocate(Kind::Text, text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void release(void* pointer)
{
    if (!pointer)
        return;
    Tag* tag = static_cast<Tag*>(pointer) - 1;
    switch (tag->kind) {
    case Kind::Context:
        static_cast<ZbrContext*>(pointer)->~ZbrContext();
        break;
    case Kind::Text:
        break;
    default:
        return;  // not ours, or released already
    }
    tag->kind = Kind::Freed;
    std::free(tag);
}

}  // namespace ukt
