/*
 * Opens a resource by path and forwards seek, tell and read to the file it holds. A lookup asks
 * the registered archives first, in the order they were added, and then the plain file system. The
 * archive list, the file-system archive and the root prefix are shared by the whole process and
 * created on first use; no lock guards them.
 */
#include "KResource.h"

#include "KList.h"
#include "KResourceArchiveDirect.h"
#include "KResourceFile.h"
#include "KResourceRegistry.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Plain pointers, so they stay valid for the exit-time cleanup whatever the destruction order.
KList<KResourceArchive>* registeredArchives = nullptr;
KResourceArchiveDirect* directArchive = nullptr;
std::string* archiveRoot = nullptr;

std::string withSlashes(const char* path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string stripArchiveRoot(const char* path)
{
    // With the root "data", "DATA/pics/a.png" becomes "pics/a.png"; a path outside the root comes
    // back unchanged.
    if (!archiveRoot || archiveRoot->empty())
        return path;
    const std::size_t rootLength = archiveRoot->size();
    if (strncasecmp(path, archiveRoot->c_str(), rootLength) != 0)
        return path;
    const char* rest = path + rootLength;
    if (*rest == '/' || *rest == ':' || *rest == '\\')
        ++rest;
    return rest;
}

} // namespace

namespace resourceregistry {

void createDirectArchive()
{
    if (!directArchive)
        directArchive = new KResourceArchiveDirect();
}

void deleteArchives()
{
    if (registeredArchives) {
        while (KResourceArchive* archive = registeredArchives->getHead()) {
            // Unlinked before the delete, so the next getHead gives another archive and the list
            // never holds a deleted one.
            registeredArchives->remove(archive);
            delete archive;
        }
    }
    delete directArchive;
    // Cleared so that a later lookup creates a new one.
    directArchive = nullptr;
}

} // namespace resourceregistry

KResource::KResource() = default;

KResource::~KResource()
{
    close();
}

bool KResource::open(const char* path)
{
    // The old file goes first, so a failed open leaves none held.
    close();
    m_file = lookupFile(path);
    return m_file != nullptr;
}

void KResource::close()
{
    delete m_file;
    m_file = nullptr;
}

KResourceFile* KResource::releaseFile()
{
    // The caller now owns the file; close and the destructor no longer delete it.
    KResourceFile* file = m_file;
    m_file = nullptr;
    return file;
}

int KResource::seek(int origin, long offset)
{
    return m_file ? m_file->seek(origin, offset) : kResourceFailed;
}

int KResource::tell(long& position)
{
    return m_file ? m_file->tell(position) : kResourceFailed;
}

int KResource::read(void* buffer, std::size_t length)
{
    return m_file ? m_file->read(buffer, length) : kResourceFailed;
}

KResourceFile* KResource::lookupFile(const char* path)
{
    if (!path)
        return nullptr;
    if (registeredArchives && registeredArchives->getCount() > 0) {
        const std::string inArchive = withSlashes(stripArchiveRoot(path).c_str());
        for (KResourceArchive* archive = registeredArchives->getHead(); archive;
             archive = KList<KResourceArchive>::next(archive)) {
            if (KResourceFile* file = archive->openFile(inArchive.c_str()))
                return file;
        }
    }
    resourceregistry::createDirectArchive();
    // The file system gets the full path, with the root still on it.
    return directArchive->openFile(withSlashes(path).c_str());
}

void KResource::registerArchive(KResourceArchive* archive)
{
    if (!archive)
        return;
    if (!registeredArchives)
        registeredArchives = new KList<KResourceArchive>();
    // The list takes ownership: deleteArchives deletes the archive, so it must come from new.
    registeredArchives->addToTail(archive);
}

void KResource::setArchiveRoot(const char* root)
{
    if (!archiveRoot)
        archiveRoot = new std::string();
    *archiveRoot = root ? root : "";
}
