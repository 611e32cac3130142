#pragma once

#include "kernel/script/compiler/data_area.h"
#include "kernel/script/compiler/expression_parser.h"

#include <map>

namespace core {

/// Compiles the statements of the current function.
class BodyParser {
public:
    explicit BodyParser(Compilation& compilation);

    /// From after the opening brace up to the closing one, which stays current.
    void body();

private:
    using Label = Assembler::Label;

    struct Loop {
        Label next;
        Label exit;
    };

    struct NamedLabel {
        Label label;
        int localsAtFirstUse;
        bool placed = false;
    };

    void statement();
    void keywordStatement();
    void namedStatement();
    void compound();
    void localDeclaration();
    void assignment(const Lex& name);
    void optionalAssignment(char follower);

    void branch();
    void loopBody(Loop loop);
    void condition();
    void ifStatement();
    void whileStatement();
    void doStatement();
    void forStatement();
    void loopJump(Label Loop::*target);
    void gotoStatement();
    void returnStatement();

    void placeLabel(const Lex& name);
    NamedLabel& useLabel(const Lex& name);
    void requirePlacedLabels() const;

    Compilation& compilation_;
    TokenStream& tokens_;
    Assembler& code_;
    ExpressionParser expressions_;
    DataArea locals_;

    const Label end_;
    std::map<std::string, NamedLabel> labels_;
    std::vector<Loop> loops_;
    int branchDepth_ = 0;

    // A local is pushed where it is declared. That gives it its slot only if every declaration runs once, in order.
    bool declarationsRunInOrder_ = true;
};

}  // namespace core
