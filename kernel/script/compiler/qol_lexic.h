#pragma once

#include "kernel/script/compiler/lexic.h"
#include "kernel/script/runtime/keywords.h"
#include "kernel/script/runtime/qol_type.h"

namespace core {

/// The scanner of the script language.
class QOL_Lexic : public Lexic {
public:
    enum class Directive { Include, UseDll, UseSrc, Description, UseEvent };

    QOL_Lexic() : Lexic(kRules) {}

private:
    static constexpr std::string_view kDirectives[] = {"include", "use_dll", "use_src", "description", "use_event"};

    // The symbols of two characters are in the order of qol::Operator.
    static constexpr LexicRules kRules{
        .firstCharacters = "=!><&|*><=+-*\\{}()[],;&|^:/%!.",
        .secondCharacters = "====&|/                       ",
        .keywords = qol::kKeywords,
        .directives = kDirectives,
        .characterType = qol::kChar,
        .intType = qol::kInt,
        .longType = qol::kLong,
        .floatType = qol::kFloat,
        .stringType = qol::kString,
    };
};

}  // namespace core
