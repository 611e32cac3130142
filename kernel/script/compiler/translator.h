#pragma once

#include "kernel/script/compiler/data_area.h"
#include "kernel/script/compiler/source_files.h"
#include "kernel/script/runtime/program_file.h"

namespace core {

/// The compiler: one object for one compilation. It takes care of the files, the directives and the top level.
class Translator {
public:
    /// Stops at the first error and reports it. The libraries are bound; nothing has run.
    [[nodiscard]] static std::optional<ProgramImage> compile(std::string_view source, std::string_view pathFile,
                                                             SourceEncoding encoding);

private:
    Translator(std::string_view pathFile, SourceEncoding encoding);

    ProgramImage build(std::string_view source);
    void buildTarget(const std::string& file);
    ProgramImage finish();

    void programPart();
    QolType valueType();
    void typeDeclaration();
    void variablesOrFunction();

    void directive();
    [[nodiscard]] std::string namedFile(SearchPaths::Kind kind) const;
    [[nodiscard]] std::string eventFile() const;
    void include(const std::string& file);
    void useLibrary(const std::string& file);
    void useSource(const std::string& file);

    const SourceEncoding encoding_;
    const SearchPaths paths_;
    Compilation compilation_;
    TokenStream& tokens_ = compilation_.tokens;
    DataArea globals_{compilation_, stackAddr::kGlobal};
    std::vector<std::string> units_;
    NameTable libraries_;
    std::int16_t headingCount_ = 0;
};

}  // namespace core
