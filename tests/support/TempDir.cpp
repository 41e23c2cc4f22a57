/*
 * Makes a uniquely named folder with mkdtemp and does all its file work on paths below it. The
 * constructor throws when that fails, so an object that exists has its folder.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    // mkdtemp writes the real name over the six X's in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::file(const std::string& name) const
{
    return m_path + "/" + name;
}

void TempDir::writeFile(const std::string& name, const std::string& contents) const
{
    std::filesystem::path target = file(name);
    // Lets a name such as "a/b.txt" bring its own subfolder.
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << contents;
}

std::string TempDir::readFile(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool TempDir::exists(const std::string& name) const
{
    return std::filesystem::exists(file(name));
}

} // namespace testsupport
