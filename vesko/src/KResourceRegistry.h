#pragma once

// The resource lookup's process-wide archives, set up and released by KMiscTools.
namespace resourceregistry {

void createDirectArchive();
// Deletes every registered archive (unlinking each from the list), then the file-system archive.
void deleteArchives();

} // namespace resourceregistry
