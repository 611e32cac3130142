/*
 * Reads a UTF-8 form script from the source tree, converts it to the DOS code page, compiles it
 * and stores the encoded result in the user's data folder.
 */
#include "crypto/alpha/tests/module_test.h"

#include "kernel/report/compiled_form.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tests/support/folders.h"
#include "tools/stencilc/compiler.h"

namespace sealalpha {

void installPracticeForm(const test::UserFolder& user, std::string_view name)
{
    const auto source = platform::readFile(
        platform::storedPath(test::sourcePath("starter/installation/DATA/" + std::string(name) + ".stencil")));
    // A failed ASSERT leaves only this function: the caller goes on without the form.
    ASSERT_TRUE(source) << name;
    user.folder.write(test::UserFolder::kData + std::string(name) + ".sds",
                      core::sds::encode(stencilc::compileScript(platform::dosFromUtf8(*source))));
}

}  // namespace sealalpha
