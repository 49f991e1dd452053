#pragma once
// The largest document the console opens, as benchmarks build it: applications of both rule
// kinds, about 200 bytes of file each, up to a signed file of just under 16 MiB (about 84,000
// applications, 335,000 pairs).
#include <cstddef>
#include <string>

class CConfigManager;

// Fills a fresh document with header pairs and applications until its signed file would grow
// past maxFileBytes; returns the number of applications.
int FillLargeDocument(CConfigManager& document, size_t maxFileBytes);

// The signed file of FillLargeDocument(maxFileBytes), signed with the default key.
std::string LargeSignedFileText(size_t maxFileBytes);
