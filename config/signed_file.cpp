// Saving and opening the signed configuration file.
#include <algorithm>
#include <optional>
#include <string>

#include "config/config_manager.h"
#include "config/config_text.h"
#include "config/document_signer.h"
#include "config/envelope.h"
#include "config/replaced_version.h"
#include "keys/default_key.h"
#include "keys/key_state.h"
#include "keys/private_key_source.h"
#include "keys/signature.h"
#include "platform/file_io.h"
#include "platform/locale_text.h"
#include "platform/trace.h"
#include "rules/file_hash.h"

namespace {
// Progress is reported at the first line start at or past each step: offset 0, then the first line
// at or past 262144, and so on.
constexpr size_t kProgressStep = 256 * 1024;  // bytes parsed between two progress reports

// The number, from 1, of the line whose first character is at or after offset in a
// zero-terminated text.
size_t LineNumberOf(const char* text, size_t offset) {
    // Blanks are skipped first, so the number is of the line where the next text begins; the zero
    // terminator stops the skip. Offset 10 on a '\n' after two earlier '\n's gives 1 + 3 = 4.
    while (text[offset] == ' ' || text[offset] == '\t' || text[offset] == '\r' ||
           text[offset] == '\n')
        ++offset;
    return 1 + static_cast<size_t>(std::count(text, text + offset, '\n'));
}
}  // namespace

std::wstring SignedWithDefaultKeyMessage() {
    const std::wstring signedWith =
        L"This configuration file was signed with the default key, not with your private key. ";
    // The text depends on whether the next save would again sign with the default key.
    if (SigningFallsBackToDefaultKey())
        return signedWith +
               L"Your private key was not found, so saving it signs it with the default key "
               L"again, which workstations that hold your public key refuse.";
    return signedWith + L"When you save it, it will be signed with your private key.";
}

// The KeepsAdministratorSignature and ChangedOnDisk texts begin with a verb, for a caller that
// puts the path in front.
std::string SaveFailureReason(const SaveResult& outcome) {
    switch (outcome.status) {
        case SaveResult::Saved:
            return "";
        case SaveResult::NotSigned:
            return "Could not save file: " + outcome.reason + ". The file on disk was not changed.";
        case SaveResult::AccessDenied:
        case SaveResult::WriteFailed:
            return "Could not save file: " + outcome.reason;
        case SaveResult::KeepsAdministratorSignature:
            return "is signed with " + DescribeSigner({false, outcome.reason}) +
                   ", but no private key that pairs with it was found; signing it with the "
                   "default key would make workstations refuse it. The file was not changed.";
        case SaveResult::ChangedOnDisk:
            return "was changed on disk since it was opened; it was not overwritten";
    }
    // Reached only for a status outside the enumerators.
    return "Could not save file: " + outcome.reason;
}

std::wstring SaveFailureMessage(const SaveResult& outcome) {
    const std::wstring file = platform::LocaleToWide(outcome.path);
    const std::wstring reason = platform::LocaleToWide(outcome.reason);
    switch (outcome.status) {
        case SaveResult::Saved:
            return L"";
        case SaveResult::NotSigned:
            return L"Could not save file.\n" + file + L": " + reason +
                   L".\nThe file on disk was not changed.";
        case SaveResult::AccessDenied:
            return L"Access Denied: could not save file. You may want to change the default "
                   L"security settings of the directory.\n" +
                   file + L": " + reason;
        case SaveResult::WriteFailed:
            return L"Could not save file.\n" + file + L": " + reason;
        case SaveResult::KeepsAdministratorSignature:
            // For this status, reason holds the administrator key's fingerprint, as SaveToFile
            // fills it.
            return L"Could not save file.\n" + file +
                   L" is signed with your private key (fingerprint " + reason +
                   L"), which the console did not find when it started. Signed with the default "
                   L"key, it would be refused by the workstations that hold your public key, so "
                   L"nothing was written.\nTo sign it with your key, plug in the medium that "
                   L"holds vm-private.key and restart the console. To keep your changes now, "
                   L"choose Save As and save them in a new file, signed with the default key.";
        case SaveResult::ChangedOnDisk:
            return L"Could not save file.\n" + file +
                   L" was changed on disk since you opened it, so nothing was written over it.";
    }
    return L"Could not save file.\n" + file + L": " + reason;
}

std::wstring HistoryProblemMessage(const SaveResult& outcome) {
    // Meant for a save that succeeded with historyProblem filled in.
    return platform::LocaleToWide(outcome.path) +
           L" was saved, but the history could not keep the version this save replaced: " +
           platform::LocaleToWide(outcome.historyProblem) +
           L".\nSaves go on without it; File > History cannot bring back what they replace "
           L"until the history can be written again.";
}

bool FileCarriesAdministratorSignature(const std::string& path) {
    // With no public key known, no file can be said to carry the administrator's signature. The
    // file is read into a separate manager, so the document being saved is untouched, and one that
    // cannot be read or does not verify gives false.
    if (GetKeyState().publicKeyLength == 0) return false;
    CConfigManager file;
    file.UseDiscoveredAdministratorPublicKey();
    file.SetFileName(path);
    return file.LoadFromFile() && file.IsSignedWithAdministratorKey();
}

bool CConfigManager::BuildSignedText(std::string& signedText, std::string* problem) {
    std::string text;
    if (!FormatPairLines(pairs_, text, problem)) return false;
    // The key is chosen before signingKey_ is read below to pick between the file key and the
    // token key.
    SelectSigningKey();
    // The signed text must hold no signature line of its own: ParseAndVerify takes two signature
    // lines as none and refuses any line after the held one.
    RemoveSignatureLines(text);
    AppendSeparator(text);

    FileKeySource fileKey(signingKey_);
    // An empty signingKey_ asks for the token key; when there is none the file key source is used
    // with that empty key.
    PrivateKeySource* const tokenKey = signingKey_.empty() ? SigningTokenKey() : nullptr;
    PrivateKeySource& key = tokenKey != nullptr ? *tokenKey : fileKey;
    // The signature covers every byte before the signature line, the same range ParseAndVerify
    // verifies as text[0, signatureStart).
    const SignResult signature =
        key.Sign(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!signature.ok()) {
        if (problem) *problem = signature.reason;
        return false;
    }
    std::string whole =
        std::move(text) +
        FormatSignatureLine(reinterpret_cast<const uint8_t*>(signature.signature.data()),
                            signature.signature.size());
    // A file the console would refuse to open must not replace one it opens.
    if (whole.size() > kMaxConfigFileSize) {
        if (problem)
            *problem = "the signed file would be " + std::to_string(whole.size()) +
                       " bytes, more than the " + std::to_string(kMaxConfigFileSize) +
                       " bytes (16 MiB) the console opens";
        return false;
    }
    // signedText changes only on success.
    signedText = std::move(whole);
    return true;
}

SaveResult CConfigManager::SaveToFile(const std::string& path) {
    // This refusal comes before anything is signed or written, so the file on disk stays as it is.
    if (SigningFallsBackToDefaultKey() && FileCarriesAdministratorSignature(path)) {
        Trace("%s: carries the administrator's signature; not signed with the default key\n",
              path.c_str());
        return {SaveResult::KeepsAdministratorSignature, AdministratorKeyFingerprint(), path};
    }
    std::string signedText, problem;
    if (!BuildSignedText(signedText, &problem)) {
        Trace("%s: %s\n", path.c_str(), problem.c_str());
        return {SaveResult::NotSigned, problem, path};
    }
    SaveResult saved = WriteKeepingHistory(*this, path, signedText);
    // After a failed write the signature flag and digest still describe the file as it was.
    if (!saved.ok()) {
        Trace("%s: cannot open for write: %s\n", path.c_str(), saved.reason.c_str());
        return saved;
    }
    // The file now carries the signature of the key that just signed.
    signedWithAdministratorKey_ = !defaultPrivateKeyInUse_;
    // The digest of exactly the bytes written, as LoadFromFile records for the bytes it reads.
    fileDigest_ = DigestOfBytes(signedText);
    return saved;
}

bool CConfigManager::LoadFromFile(const LoadProgress& progress) {
    std::string text;
    platform::ReadResult read = platform::ReadRegularFile(fileName_, kMaxConfigFileSize, text);
    // Ok leaves the default status, which ParseAndVerify then replaces.
    loadResult_ = LoadResult{};
    switch (read.status) {
        case platform::ReadStatus::Ok:
            break;
        case platform::ReadStatus::CannotOpen:
            loadResult_.status = LoadResult::CannotOpen;
            break;
        case platform::ReadStatus::Empty:
            loadResult_.status = LoadResult::Empty;
            break;
        case platform::ReadStatus::TooLarge:
            loadResult_.status = LoadResult::TooLarge;
            break;
        case platform::ReadStatus::ShortRead:
            loadResult_.status = LoadResult::ShortRead;
            break;
    }
    loadResult_.reason = std::move(read.reason);
    // Taken before the text is moved into ParseAndVerify.
    const std::optional<Sha1Digest> digest =
        read.ok() ? std::optional(DigestOfBytes(text)) : std::nullopt;
    const bool loaded = read.ok() && ParseAndVerify(std::move(text), progress);
    // A file that did not load leaves no digest.
    fileDigest_ = loaded ? digest : std::nullopt;
    // Set after ParseAndVerify, which resets loadResult_ when it starts.
    loadResult_.path = fileName_;
    if (!loaded)
        Trace("Config manager: %s is inaccessible\nor failed verification.\n", fileName_.c_str());
    return loaded;
}

LoadResult::Signer CConfigManager::SignerOfChangedText(const uint8_t* text, size_t length,
                                                       const char* signature) const {
    // OtherMessage means this key made the signature, but over other bytes. The verifying key is
    // tried first, then the default key when it is not already the one in use; Unknown when
    // neither matches.
    if (MatchSignature(text, length, signature, verifyingKey_.data(), verifyingKey_.size()) ==
        SignatureMatch::OtherMessage)
        return defaultPublicKeyInUse_ ? LoadResult::Signer::Default
                                      : LoadResult::Signer::Administrator;
    if (!defaultPublicKeyInUse_ &&
        MatchSignature(text, length, signature, DefaultPublicKey, DefaultPublicKeyLength) ==
            SignatureMatch::OtherMessage)
        return LoadResult::Signer::Default;
    return LoadResult::Signer::Unknown;
}

bool CConfigManager::ParseAndVerify(std::string fileText, const LoadProgress& progress) {
    const size_t fileSize = fileText.size();
    // The pairs keep their texts where they stand in the file's text.
    PairLoader loader(pairs_, std::move(fileText));
    // The text ends at its first zero byte, as the workstations read it.
    const char* const text = loader.text();
    const char* cursor = text;
    bool holdingSignature = false;
    bool afterSignature = false;  // the held signature must be the last line of the file
    std::string signature;
    size_t signatureStart = 0;
    std::string_view key, value;
    loadResult_ = LoadResult{};
    loadResult_.status = LoadResult::NotVerified;

    size_t nextReport = 0;
    for (;;) {
        // Kept before NextPair moves the cursor, for signatureStart and the line number.
        const char* lineStart = cursor;
        if (progress && static_cast<size_t>(cursor - text) >= nextReport) {
            progress(static_cast<size_t>(cursor - text), fileSize);
            nextReport = static_cast<size_t>(cursor - text) + kProgressStep;
        }
        const PairStatus status = NextPair(cursor, key, value);
        if (status == PAIR_END) break;
        if (status == PAIR_SIGNATURE) {
            ++loadResult_.signatureLines;
            // Signature lines pair off: the first is held, the second cancels it, and a third is
            // held again with its own start.
            if (holdingSignature) {  // two signature lines: neither counts
                holdingSignature = false;
                signature.clear();
            } else {
                holdingSignature = true;
                signature = value;
                signatureStart = static_cast<size_t>(lineStart - text);
            }
            // True only while a signature is held, so pairs after a cancelled pair of signature
            // lines still load.
            afterSignature = holdingSignature;
            continue;
        }
        // Lines after the signature are not covered by it: such a file does not load.
        if (afterSignature) {
            holdingSignature = false;
            loadResult_.status = LoadResult::LinesAfterSignature;
            loadResult_.line = LineNumberOf(text, static_cast<size_t>(lineStart - text));
            break;
        }
        // Statuses other than a found pair add nothing.
        if (status == PAIR_FOUND) loader.add(key, value);
    }
    // Finished whatever the outcome, so the list is whole before it is cleared or used.
    loader.finish();

    bool verified = false;
    signedWithAdministratorKey_ = false;
    // With no line after a signature, an unheld signature means none at all or an even count: 2
    // lines give SignatureLinesCancel.
    if (!holdingSignature && loadResult_.status == LoadResult::NotVerified)
        loadResult_.status = loadResult_.signatureLines == 0 ? LoadResult::NoSignatureLine
                                                             : LoadResult::SignatureLinesCancel;
    if (holdingSignature) {
        const auto* signed_ = reinterpret_cast<const uint8_t*>(text);
        // The verifying key is chosen only when none is ready yet.
        if (!publicKeyReady_) SelectVerifyingKey();
        if (VerifySignature(signed_, signatureStart, signature.c_str(), verifyingKey_.data(),
                            verifyingKey_.size())) {
            signedWithDefaultKey_ = false;
            signedWithAdministratorKey_ = !defaultPublicKeyInUse_;
            verified = true;
        } else if (!defaultPublicKeyInUse_ &&
                   VerifySignature(signed_, signatureStart, signature.c_str(), DefaultPublicKey,
                                   DefaultPublicKeyLength)) {
            signedWithDefaultKey_ = true;
            signedWithAdministratorKey_ = false;
            verified = true;
        } else {
            // The status stays NotVerified; this records which key signed an earlier text.
            loadResult_.changedAfterSigningBy =
                SignerOfChangedText(signed_, signatureStart, signature.c_str());
        }
    }
    // Nothing of a file that did not verify may stay, or a later save would sign it.
    if (!verified) pairs_.clearPairs();
    if (verified) loadResult_.status = LoadResult::Loaded;
    return verified;
}
