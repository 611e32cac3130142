/*
 * Finds files of the checkout and of bin, and gives a test a temporary folder that mkdtemp names.
 * The stored path ends in a slash, so path() only has to append, and write, read and exists go
 * through it.
 */
#include "tests/support/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {

namespace fs = std::filesystem;

std::string sourcePath(std::string_view relative)
{
    return fs::path(SOURCE_FOLDER) / relative;
}

std::string binPath(std::string_view name)
{
    return fs::path(BIN_FOLDER) / name;
}

TempFolder::TempFolder() : path_(fs::temp_directory_path() / "frontdesk-XXXXXX")
{
    // mkdtemp fills in the six X in the string's own buffer, so the slash can only be added
    // afterwards.
    if (!mkdtemp(path_.data()))
        throw std::runtime_error("cannot create " + path_);
    path_ += '/';
}

TempFolder::~TempFolder()
{
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::path(std::string_view name) const
{
    return path_ + std::string(name);
}

std::string TempFolder::write(std::string_view name, std::string_view bytes) const
{
    const fs::path file = path(name);
    fs::create_directories(file.parent_path());
    // The flush makes a failed write show here, since closing the file in the destructor would
    // hide it.
    if (!(std::ofstream(file, std::ios::binary) << bytes << std::flush))
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string TempFolder::read(std::string_view name) const
{
    std::ostringstream bytes;
    bytes << std::ifstream(path(name), std::ios::binary).rdbuf();
    return bytes.str();
}

bool TempFolder::exists(std::string_view name) const
{
    return fs::exists(path(name));
}

}  // namespace test
