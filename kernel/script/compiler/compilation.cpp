#include "kernel/script/compiler/compilation.h"

#include "platform/os/encoding.h"

namespace core {
namespace {

constexpr int kMaxNesting = 256;

}  // namespace

Compilation::Nesting::Nesting(Compilation& compilation) : depth_(compilation.nesting)
{
    if (++depth_ > kMaxNesting)
        compilation.tokens.unexpected(QolMessage::NoMemory);
}

std::optional<QolType> Compilation::typeAhead(TypeSet allowed)
{
    const Lex& item = tokens.current();
    if (item.kind == LexKind::Name) {
        const v_def* entry = names.find(item.text, level);
        return entry && entry->is(v_def::kType) ? std::optional(entry->type) : std::nullopt;
    }

    const auto type = static_cast<QolType>(item.code);
    if (item.kind != LexKind::Keyword || qol::keywordOf(type).empty())
        return std::nullopt;
    const TypeSet needed = type == qol::kVoid ? kWithVoid : type >= qol::kVarList ? kWithParameterTypes : kValueTypes;
    return (allowed & needed) == needed ? std::optional(type) : std::nullopt;
}

QolType Compilation::takeType(TypeSet allowed)
{
    const auto type = typeAhead(allowed);
    if (!type && tokens.current().kind == LexKind::Keyword)
        tokens.unexpected();
    if (!type)
        tokens.unexpected(QolMessage::UnknownType, tokens.current().text);

    tokens.take();
    if (type == qol::kVarList && tokens.at('&'))
        tokens.unexpected(QolMessage::Misuse, "&");
    return tokens.accept('&') ? *type | qol::kReference : *type;
}

std::string Compilation::getTypeName(QolType type) const
{
    type &= ~(qol::kArray | qol::kReference);
    const std::string_view keyword = qol::keywordOf(type);
    return keyword.empty() ? names.typeName(type) : std::string(keyword);
}

v_def& Compilation::lookUp(const Lex& name)
{
    v_def* entry = names.find(name.text, level);
    if (!entry)
        failAt(name, QolMessage::UnknownName, name.text);
    return *entry;
}

void Compilation::requireFree(const Lex& name)
{
    const v_def* entry = names.find(name.text, level);
    if (entry && entry->level == level)
        failAt(name, QolMessage::Redefinition, name.text);
    if (entry && entry->is(v_def::kType))
        failAt(name, QolMessage::Misuse, "типа"_dos);
}

v_def& Compilation::declare(const Lex& name, QolType type, std::uint16_t flags, std::int32_t address)
{
    requireFree(name);
    return names.add({.name = name.text, .type = type, .flags = flags, .level = level, .address = address});
}

void Compilation::flush(ProgramCode::Section section)
{
    if (!code.flush(section))
        failCompilation(QolMessage::NoMemory);
}

std::string makeOwnName(std::string_view name, std::string_view typeName)
{
    return std::string(name).append("@").append(typeName);
}

}  // namespace core
