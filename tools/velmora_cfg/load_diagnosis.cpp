/*
 * Turns the document's record of its last load into the phrase that follows a file's name in a
 * message. Loaded and NotVerified give nothing, because in those cases the envelope was read and
 * any fault lies in the signature, which the caller words itself.
 */
#include "tools/velmora_cfg/load_diagnosis.h"

#include "config/config_manager.h"
#include "config/envelope.h"

namespace velmora_cfg {

std::optional<std::string> EnvelopeProblem(const CConfigManager& document) {
    const LoadOutcome& outcome = document.LastLoadOutcome();
    switch (outcome.problem) {
        case LoadOutcome::Loaded:
        case LoadOutcome::NotVerified:
            return std::nullopt;
        case LoadOutcome::CannotOpen:
            return "cannot be read: " + outcome.reason;
        case LoadOutcome::Empty:
            return "is empty";
        case LoadOutcome::TooLarge:
            // The text names 16 MiB and prints the exact byte count from kMaxConfigFileSize.
            return "is larger than 16 MiB (" + std::to_string(kMaxConfigFileSize) + " bytes)";
        case LoadOutcome::ShortRead:
            return "could not be read whole: " + outcome.reason;
        case LoadOutcome::NoSignatureLine:
            return "has no signature line";
        case LoadOutcome::SignatureLinesCancel:
            // Exactly two lines get their own wording; 4 lines give "has 4 signature lines, which
            // cancel in pairs".
            if (outcome.signatureLines == 2) return "has two signature lines";
            return "has " + std::to_string(outcome.signatureLines) +
                   " signature lines, which cancel in pairs";
        case LoadOutcome::LinesAfterSignature:
            return "has lines after its signature line (line " + std::to_string(outcome.line) + ")";
    }
    // Only an outcome not listed above gets here; it is treated like a successful load.
    return std::nullopt;
}

}  // namespace velmora_cfg
