#include "config/load_refusal.h"

#include "config/config_manager.h"
#include "config/document_signer.h"
#include "config/envelope.h"
#include "keys/key_fingerprint.h"

namespace {

std::string AdministratorsKey(std::string_view publicKey) {
    return DescribeSigner({false, PublicKeyFingerprintText(publicKey)});
}

std::string SignatureProblem(const LoadResult& outcome, std::string_view publicKey,
                             bool publicKeyUnreadable) {
    switch (outcome.changedAfterSigningBy) {
        case LoadResult::Signer::Administrator:
            return "signature does not verify: the file was changed after it was signed with " +
                   AdministratorsKey(publicKey);
        case LoadResult::Signer::Default:
            return "signature does not verify: the file was changed after it was signed with " +
                   DescribeSigner({true, DefaultKeyFingerprint()});
        case LoadResult::Signer::Unknown:
            break;
    }
    const std::string made = ": another key signed it, or its signature line was changed";
    if (publicKey.empty() && publicKeyUnreadable)
        return "signature does not verify with the default key (the administrator's public key "
               "could not be read)" +
               made;
    if (publicKey.empty())
        return "signature does not verify with the default key (no administrator's public key "
               "was found)" +
               made;
    return "signature does not verify with " + AdministratorsKey(publicKey) +
           " nor with the default key" + made;
}

}  // namespace

std::string LoadRefusalReason(const LoadResult& outcome, std::string_view administratorPublicKey,
                              bool publicKeyUnreadable) {
    switch (outcome.status) {
        case LoadResult::Loaded:
            return "";
        case LoadResult::NotVerified:
            return SignatureProblem(outcome, administratorPublicKey, publicKeyUnreadable);
        case LoadResult::CannotOpen:
            return "cannot be read: " + outcome.reason;
        case LoadResult::Empty:
            return "is empty";
        case LoadResult::TooLarge:
            return "is larger than 16 MiB (" + std::to_string(kMaxConfigFileSize) + " bytes)";
        case LoadResult::ShortRead:
            return "could not be read whole: " + outcome.reason;
        case LoadResult::NoSignatureLine:
            return "has no signature line";
        case LoadResult::SignatureLinesCancel:
            if (outcome.signatureLines == 2) return "has two signature lines";
            return "has " + std::to_string(outcome.signatureLines) +
                   " signature lines, which cancel in pairs";
        case LoadResult::LinesAfterSignature:
            return "has lines after its signature line (line " + std::to_string(outcome.line) + ")";
    }
    return "";
}
