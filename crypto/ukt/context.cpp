#include "crypto/ukt/context.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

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

enum class Kind { Context, Text };

/// What the library has handed out and not yet taken back. I_ZBRFree may be given any pointer, one of another
/// library or one released already, and only this record tells ours apart without reading through it. The practice
/// bank's server thread and its caller's may both reach it, hence the lock.
class Owned {
public:
    void add(void* pointer, Kind kind)
    {
        const std::lock_guard lock(mutex_);
        pointers_.emplace(pointer, kind);
    }

    /// The kind of a pointer of ours, which is ours no longer; nothing for any other.
    std::optional<Kind> take(void* pointer)
    {
        const std::lock_guard lock(mutex_);
        const auto found = pointers_.find(pointer);
        if (found == pointers_.end())
            return std::nullopt;
        const Kind kind = found->second;
        pointers_.erase(found);
        return kind;
    }

private:
    std::mutex mutex_;
    std::unordered_map<void*, Kind> pointers_;
};

Owned& owned()
{
    // Never destroyed: a caller may release what it holds while the process ends.
    static auto* const record = new Owned;
    return *record;
}

}  // namespace

ZbrContext* newContext()
{
    auto context = std::make_unique<ZbrContext>();
    owned().add(context.get(), Kind::Context);
    return context.release();
}

char* newText(std::string_view text)
{
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    owned().add(copy.get(), Kind::Text);
    return copy.release();
}

void release(void* pointer)
{
    if (!pointer)
        return;
    const std::optional<Kind> kind = owned().take(pointer);
    if (kind == Kind::Context)
        delete static_cast<ZbrContext*>(pointer);
    else if (kind == Kind::Text)
        delete[] static_cast<char*>(pointer);
    // Anything else is another's, or ours released already: left untouched.
}

}  // namespace ukt
