/*
 * Wraps a C stream as a resource file and turns its results into the two resource codes; without a
 * stream, seek and tell fail.
 */
#include "KResourceFileDirect.h"

KResourceFile::~KResourceFile() = default;

KResourceFileDirect::KResourceFileDirect(std::FILE* stream)
    : m_stream(stream)
{
}

KResourceFileDirect::~KResourceFileDirect()
{
    if (m_stream)
        std::fclose(m_stream);
}

int KResourceFileDirect::seek(int origin, long offset)
{
    if (!m_stream)
        return kResourceFailed;
    int whence = SEEK_SET;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    // An unknown origin fails before the stream is moved.
    default: return kResourceFailed;
    }
    return std::fseek(m_stream, offset, whence) == 0 ? kResourceOk : kResourceFailed;
}

int KResourceFileDirect::tell(long& position)
{
    if (!m_stream)
        return kResourceFailed;
    const long current = std::ftell(m_stream);
    if (current == -1)
        return kResourceFailed;
    // Written only on success, so a failure leaves the caller's value alone.
    position = current;
    return kResourceOk;
}

int KResourceFileDirect::read(void* buffer, std::size_t length)
{
    // Reading nothing succeeds even without a stream or buffer.
    if (length == 0)
        return kResourceOk;
    if (!m_stream || !buffer)
        return kResourceFailed;
    // All or nothing: a read cut short by the end of the file fails, though the stream has moved
    // on.
    return std::fread(buffer, 1, length, m_stream) == length ? kResourceOk : kResourceFailed;
}
