#pragma once

#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing slash.
    const std::string& path() const { return m_path; }
    // path() + "/" + name.
    std::string file(const std::string& name) const;

    void writeFile(const std::string& name, const std::string& contents) const;
    std::string readFile(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace testsupport
