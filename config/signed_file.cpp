// Saving and opening the signed configuration file.
#include <algorithm>
#include <cstdio>
#include <string>

#include "config/config_manager.h"
#include "config/config_text.h"
#include "config/envelope.h"
#include "keys/default_key.h"
#include "keys/signature.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/messages.h"
#include "platform/trace.h"

namespace {
constexpr size_t kSignatureCapacity = 1024;
constexpr size_t kProgressStep = 256 * 1024;  // bytes parsed between two progress reports

void ShowError(const std::wstring& text) {
    platform::ShowMessage(text, platform::MsgButtons::Ok, platform::MsgIcon::Stop);
}

// The number, from 1, of the line whose first character is at or after offset in a
// zero-terminated text.
size_t LineNumberOf(const char* text, size_t offset) {
    while (text[offset] == ' ' || text[offset] == '\t' || text[offset] == '\r' ||
           text[offset] == '\n')
        ++offset;
    return 1 + static_cast<size_t>(std::count(text, text + offset, '\n'));
}

// The signing step reports its progress on standard output, as the workstations' tools do.
void Progress(const char* format, const std::string& argument) {
    std::printf(format, argument.c_str());
    std::fflush(stdout);
}
}  // namespace

bool CConfigManager::BuildSignedText(std::string& signedText, std::string* problem) {
    std::string text;
    if (!FormatPairLines(pairs_, text, problem)) return false;
    SelectSigningKey();
    RemoveSignatureLines(text);
    AppendSeparator(text);

    uint8_t signature[kSignatureCapacity];
    size_t length = sizeof signature;
    if (!SignMessage(signature, length, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                     signingKey_.data(), signingKey_.size())) {
        if (problem) *problem = "signature creation failed";
        return false;
    }
    std::string whole = std::move(text) + FormatSignatureLine(signature, length);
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

bool CConfigManager::SaveToFile(const std::string& path) {
    Progress("%s: ", path);
    std::string signedText, problem;
    if (!BuildSignedText(signedText, &problem)) {
        Progress("%s\n", problem);
        ShowError(L"Could not save file: " + platform::AnsiToWide(problem) +
                  L". The file on disk was not changed.");
        return false;
    }

    const platform::WriteResult result = platform::WriteFileAtomically(path, signedText);
    if (result.status != platform::WriteResult::Ok) {
        std::printf("cannot open for write, gle = %d\n", result.error);
        ShowError(result.status == platform::WriteResult::AccessDenied
                      ? L"Access Denied: could not save file. You may want to change the default "
                        L"security settings of the directory."
                      : L"Could not save file.");
        return false;
    }
    std::printf("done.\n");
    return true;
}

bool CConfigManager::LoadFromFile(const LoadProgress& progress) {
    std::string text;
    const platform::ReadStatus status =
        platform::ReadWholeFile(fileName_, kMaxConfigFileSize, text);
    switch (status) {
        case platform::ReadStatus::Ok: break;
        case platform::ReadStatus::CannotOpen: loadOutcome_ = {LoadOutcome::CannotOpen}; break;
        case platform::ReadStatus::Empty: loadOutcome_ = {LoadOutcome::Empty}; break;
        case platform::ReadStatus::TooLarge: loadOutcome_ = {LoadOutcome::TooLarge}; break;
        case platform::ReadStatus::ShortRead: loadOutcome_ = {LoadOutcome::ShortRead}; break;
    }
    const bool loaded =
        status == platform::ReadStatus::Ok && ParseAndVerify(std::move(text), progress);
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
    loadOutcome_ = {LoadOutcome::NotVerified};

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
            platform::ShowMessage(
                L"This configuration file was signed with the default key, not with your "
                L"private key. When you save it, it will be signed with your private key.",
                platform::MsgButtons::Ok, platform::MsgIcon::Stop);
            signedWithDefaultKey_ = true;
            verified = true;
        }
    }
    // Nothing of a file that did not verify may stay, or a later save would sign it.
    if (!verified) pairs_.clearPairs();
    if (verified) loadOutcome_.problem = LoadOutcome::Loaded;
    return verified;
}
