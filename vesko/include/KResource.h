#pragma once

#include "KObjectBase.h"

#include <cstddef>

class KResourceArchive;
class KResourceFile;

// Holds one file opened through the resource lookup: the registered archives first, then the
// plain file system. Deleting it closes the file.
class KResource : public KObjectBase {
public:
    KResource();
    ~KResource() override;
    KResource(const KResource&) = delete;
    KResource& operator=(const KResource&) = delete;

    // Closes any open file, then looks the path up; false when no source has the file.
    bool open(const char* path);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    // The open file (still owned here), or null.
    KResourceFile* getFile() const { return m_file; }
    // Hands the open file to the caller, who deletes it; this resource is closed afterwards.
    KResourceFile* releaseFile();

    // Codes of KResourceFile; kResourceFailed when no file is open.
    int seek(int origin, long offset);
    int tell(long& position);
    int read(void* buffer, std::size_t length);

    // The lookup itself: a new open file owned by the caller, or null. Backslashes in the path are
    // read as slashes.
    static KResourceFile* lookupFile(const char* path);
    // Adds an archive that the lookup asks before the file system; it is owned from then on and
    // deleted by KMiscTools::cleanupMiscTools.
    static void registerArchive(KResourceArchive* archive);
    // A prefix removed from paths (with one following '/', ':' or '\\') before registered archives
    // are asked; compared without regard to letter case.
    static void setArchiveRoot(const char* root);

private:
    KResourceFile* m_file = nullptr;
};
