/*
 * Swaps XDG_DATA_HOME for a temporary folder; the optional tells an unset variable from an empty
 * one, so that the destructor can restore either.
 */
#include "tests/support/UserFolder.h"

#include <cstdlib>

namespace testsupport {

UserFolder::UserFolder()
{
    if (const char* previous = std::getenv("XDG_DATA_HOME"))
        m_previous = previous;
    setenv("XDG_DATA_HOME", m_dir.path().c_str(), 1);
}

UserFolder::~UserFolder()
{
    if (m_previous)
        setenv("XDG_DATA_HOME", m_previous->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

std::string UserFolder::gameFolder() const
{
    return m_dir.path() + "/brivogames/zolvane/";
}

} // namespace testsupport
