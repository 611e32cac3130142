/*
 * Compiles a script in one pass, header before sections, then looks up the two reserved names,
 * giving kNone for one not declared.
 */
#include "tools/stencilc/compiler.h"

#include "tools/stencilc/compilation.h"

namespace stencilc {

sds::CompiledReportForm compileScript(std::string_view source)
{
    Compilation compilation(source);
    readSections(compilation, readHeader(compilation));
    compilation.storeText({});
    compilation.form.filter = compilation.valueOf(kFilterName);
    compilation.form.pageEnd = compilation.valueOf(kPageEndName);
    return std::move(compilation.form);
}

}  // namespace stencilc
