// Saving and opening the signed configuration file.
#include <algorithm>
#include <string>

#include "config/config_manager.h"
#include "config/config_text.h"
#include "config/envelope.h"
#include "keys/default_key.h"
#include "keys/key_state.h"
#include "keys/private_key_source.h"
#include "keys/signature.h"
#include "platform/file_io.h"
#include "platform/locale_text.h"
#include "platform/trace.h"

namespace {
constexpr size_t kProgressStep = 256 * 1024;  // bytes parsed between two progress reports

// The number, from 1, of the line whose first character is at or after offset in a
// zero-terminated text.
size_t LineNumberOf(const char* text, size_t offset) {
    while (text[offset] == ' ' || text[offset] == '\t' || text[offset] == '\r' ||
           text[offset] == '\n')
        ++offset;
    return 1 + static_cast<size_t>(std::count(text, text + offset, '\n'));
}
}  // namespace

const wchar_t kSignedWithDefaultKeyMessage[] =
    L"This configuration file was signed with the default key, not with your private key. When "
    L"you save it, it will be signed with your private key.";

std::wstring SaveFailureMessage(const SaveOutcome& outcome) {
    switch (outcome.problem) {
        case SaveOutcome::Saved:
            return L"";
        case SaveOutcome::NotSigned:
            return L"Could not save file: " + platform::LocaleToWide(outcome.reason) +
                   L". The file on disk was not changed.";
        case SaveOutcome::AccessDenied:
            return L"Access Denied: could not save file. You may want to change the default "
                   L"security settings of the directory.";
        case SaveOutcome::WriteFailed:
            return L"Could not save file.";
    }
    return L"Could not save file.";
}

bool CConfigManager::BuildSignedText(std::string& signedText, std::string* problem) {
    std::string text;
    if (!FormatPairLines(pairs_, text, problem)) return false;
    SelectSigningKey();
    RemoveSignatureLines(text);
    AppendSeparator(text);

    FileKeySource fileKey(signingKey_);
    PrivateKeySource* const tokenKey = signingKey_.empty() ? SigningTokenKey() : nullptr;
    PrivateKeySource& key = tokenKey != nullptr ? *tokenKey : fileKey;
    const SignOutcome signature =
        key.Sign(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!signature.ok()) {
        if (problem) *problem = signature.problem;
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
    signedText = std::move(whole);
    return true;
}

SaveOutcome CConfigManager::SaveToFile(const std::string& path) {
    std::string signedText, problem;
    if (!BuildSignedText(signedText, &problem)) {
        Trace("%s: %s\n", path.c_str(), problem.c_str());
        return {SaveOutcome::NotSigned, problem, path};
    }
    platform::WriteResult result = platform::WriteFileAtomically(path, signedText);
    if (!result.ok()) {
        Trace("%s: cannot open for write, gle = %d\n", path.c_str(), result.error);
        return {result.status == platform::WriteResult::AccessDenied ? SaveOutcome::AccessDenied
                                                                     : SaveOutcome::WriteFailed,
                std::move(result.reason), path};
    }
    return {SaveOutcome::Saved, "", path};
}

bool CConfigManager::LoadFromFile(const LoadProgress& progress) {
    std::string text;
    platform::ReadResult read = platform::ReadRegularFile(fileName_, kMaxConfigFileSize, text);
    loadOutcome_ = LoadOutcome{};
    switch (read.status) {
        case platform::ReadStatus::Ok:
            break;
        case platform::ReadStatus::CannotOpen:
            loadOutcome_.problem = LoadOutcome::CannotOpen;
            break;
        case platform::ReadStatus::Empty:
            loadOutcome_.problem = LoadOutcome::Empty;
            break;
        case platform::ReadStatus::TooLarge:
            loadOutcome_.problem = LoadOutcome::TooLarge;
            break;
        case platform::ReadStatus::ShortRead:
            loadOutcome_.problem = LoadOutcome::ShortRead;
            break;
    }
    loadOutcome_.reason = std::move(read.reason);
    const bool loaded = read.ok() && ParseAndVerify(std::move(text), progress);
    loadOutcome_.path = fileName_;
    if (!loaded)
        Trace("Config manager: %s is inaccessible\nor failed verification.\n", fileName_.c_str());
    return loaded;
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
    loadOutcome_ = LoadOutcome{};
    loadOutcome_.problem = LoadOutcome::NotVerified;

    size_t nextReport = 0;
    for (;;) {
        const char* lineStart = cursor;
        if (progress && static_cast<size_t>(cursor - text) >= nextReport) {
            progress(static_cast<size_t>(cursor - text), fileSize);
            nextReport = static_cast<size_t>(cursor - text) + kProgressStep;
        }
        const int status = NextPair(cursor, key, value);
        if (status == PAIR_END) break;
        if (status == PAIR_SIGNATURE) {
            ++loadOutcome_.signatureLines;
            if (holdingSignature) {  // two signature lines: neither counts
                holdingSignature = false;
                signature.clear();
            } else {
                holdingSignature = true;
                signature = value;
                signatureStart = static_cast<size_t>(lineStart - text);
            }
            afterSignature = holdingSignature;
            continue;
        }
        // Lines after the signature are not covered by it: such a file does not load.
        if (afterSignature) {
            holdingSignature = false;
            loadOutcome_.problem = LoadOutcome::LinesAfterSignature;
            loadOutcome_.line = LineNumberOf(text, static_cast<size_t>(lineStart - text));
            break;
        }
        if (status == PAIR_FOUND) loader.add(key, value);
    }
    loader.finish();

    bool verified = false;
    if (!holdingSignature && loadOutcome_.problem == LoadOutcome::NotVerified)
        loadOutcome_.problem = loadOutcome_.signatureLines == 0 ? LoadOutcome::NoSignatureLine
                                                                : LoadOutcome::SignatureLinesCancel;
    if (holdingSignature) {
        const auto* signed_ = reinterpret_cast<const uint8_t*>(text);
        if (!publicKeyReady_) SelectVerifyingKey();
        if (VerifySignature(signed_, signatureStart, signature.c_str(), verifyingKey_.data(),
                            verifyingKey_.size())) {
            signedWithDefaultKey_ = false;
            verified = true;
        } else if (!defaultPublicKeyInUse_ &&
                   VerifySignature(signed_, signatureStart, signature.c_str(), DefaultPublicKey,
                                   DefaultPublicKeyLength)) {
            signedWithDefaultKey_ = true;
            verified = true;
        }
    }
    // Nothing of a file that did not verify may stay, or a later save would sign it.
    if (!verified) pairs_.clearPairs();
    if (verified) loadOutcome_.problem = LoadOutcome::Loaded;
    return verified;
}
