/*
 * Creates the folder tree below the assets folder and writes generated files into it. The folders
 * must exist before the first write, since writeFile opens its target without creating any;
 * prepare() makes them. writeFile gets its path through claim, so both routes add to one list.
 */
#include "tools/contentgen/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace contentgen {

namespace {

// Cuts the path at each slash, so "a/b/" makes "a" and then "a/b"; text after the last slash is
// not created. Starting at 1 skips the leading slash of an absolute path.
bool makeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "contentgen: cannot create folder '%s': %s\n", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

} // namespace

Output::Output(const std::string& assetsFolder)
    : m_folder(assetsFolder.empty() || assetsFolder.back() == '/' ? assetsFolder : assetsFolder + "/")
{
}

bool Output::prepare()
{
    for (const char* sub : {kStrings, kScripts, kLevels, kMultiLevels, kFonts, kGraphics, kSounds}) {
        if (!makeFolders(m_folder + sub))
            return false;
    }
    return true;
}

bool Output::writeFile(const std::string& relativePath, const std::string& bytes)
{
    const std::string path = claim(relativePath);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "contentgen: cannot write '%s': %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes buffered bytes, so a full disk may only show here. It is tested first so that
    // a short write still closes the file.
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "contentgen: writing '%s' failed\n", path.c_str());
        return false;
    }
    return true;
}

std::string Output::claim(const std::string& relativePath)
{
    m_written.push_back(relativePath);
    return m_folder + relativePath;
}

} // namespace contentgen
