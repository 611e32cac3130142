// bin/ukt.so shows its users the C interface of ukt.h and the Java entry, and nothing of the C++ within it.

#include "tests/support/folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

/// The names that ukt.h declares EXPORTED.
std::set<std::string> declaredInterface()
{
    std::ifstream header(test::sourcePath("crypto/ukt/ukt.h"));
    std::stringstream text;
    text << header.rdbuf();
    const std::string source = text.str();
    static const std::regex declaration(R"(EXPORTED[^;(]*\b(\w+)\()");
    std::set<std::string> names;
    for (std::sregex_iterator match(source.begin(), source.end(), declaration), end; match != end; ++match)
        names.insert((*match)[1].str());
    return names;
}

/// Every name that the library's dynamic symbol table defines, as nm reads it.
std::set<std::string> definedBy(const std::string& library)
{
    const std::string command = "nm -D --defined-only --format=posix '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (!pipe)
        return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string name(line, std::strcspn(line, " \n"));
        names.insert(name.substr(0, name.find('@')));
    }
    return names;
}

TEST(Exports, AreTheCInterfaceAndTheJavaEntryAlone)
{
    std::set<std::string> expected = declaredInterface();
    ASSERT_GT(expected.size(), 20u);
    expected.insert("Java_UktNative_make");
    EXPECT_EQ(definedBy(test::binPath("ukt.so")), expected);
}

}  // namespace
