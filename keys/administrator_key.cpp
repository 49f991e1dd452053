#include "keys/administrator_key.h"

#include "keys/key_file.h"
#include "keys/signature.h"
#include "platform/program_dir.h"

bool LoadAdministratorPublicKey(KeyRecord& record, const std::string& programDirectory,
                                const std::string& systemDirectory) {
    const std::string besideProgram =
        programDirectory.empty() ? platform::ProgramDirectory() : programDirectory;
    uint8_t buffer[PUBLIC_KEY_CAPACITY];
    record.unreadablePublicKeys.clear();
    for (const std::string& directory : {besideProgram, systemDirectory}) {
        if (directory.empty()) continue;  // never a bare file name in the working directory
        uint32_t length = 0;
        const KeyFileResult read =
            LoadKeyFromLocation(buffer, sizeof buffer, length, directory, KeyKind::Public);
        // A key that is there but cannot be read is no key either; still, it is not missing.
        if (!read.ok() && !read.Absent())
            record.unreadablePublicKeys.push_back({read.path, read.Problem()});
        if (!read.ok() || length == 0) continue;
        record.publicKey.assign(buffer, buffer + length);
        record.PublicKeyPresent = true;
        return true;
    }
    return false;
}
