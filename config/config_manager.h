#pragma once
// The open configuration document: its pairs, read and edited by application number (from 1),
// and the state needed to load, verify, sign and save it.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/document_file.h"
#include "config/pair_list.h"
#include "rules/file_hash.h"

class CRule;

// A value of a new document's header in the document's code page: the user's form (a date in the
// user's language) when the code page holds it, else the C locale's form, so that the header
// never stops a save.
std::string HeaderValueText(std::wstring_view usersForm, std::wstring_view cLocaleForm);

// How the last load of a document ended, and why it failed, for tools that explain a refusal.
struct LoadResult {
    enum Status {
        Loaded,
        CannotOpen,  // missing, unreadable, or not a regular file
        Empty,
        TooLarge,  // over 16 MiB
        ShortRead,
        NoSignatureLine,
        SignatureLinesCancel,  // an even number of signature lines (two cancel each other)
        LinesAfterSignature,
        NotVerified,  // neither the key in use nor the default key verifies it
    };
    Status status = Loaded;
    // NotVerified: a key in use made the signature, but over other bytes: the file was changed
    // after that key signed it. Unknown: neither key made it (another key, or a changed
    // signature line).
    enum class Signer { Unknown, Administrator, Default };
    Signer changedAfterSigningBy = Signer::Unknown;
    int signatureLines = 0;
    size_t line = 0;     // LinesAfterSignature: the first such line, from 1
    std::string reason;  // CannotOpen, ShortRead: the system's reason, from the call that failed
    std::string path;    // the file that was loaded
    bool ok() const { return status == Loaded; }
};

class CConfigManager {
public:
    CConfigManager() = default;
    CConfigManager(const CConfigManager&) = delete;
    CConfigManager& operator=(const CConfigManager&) = delete;

    // The five header pairs of a new document, stamped with the current time and account.
    void InitNewDocument();
    // account: text of the document (in its code page).
    void InitNewDocument(const std::tm& createdAt, const std::string& account);

    // The value of "Applications" when it is an integer, else the last value seen (0 at first).
    int32_t GetApplicationCount();
    void SetApplicationCount(int32_t count);

    bool GetAppName(int32_t app, std::string& name) const;
    // False when missing, and when the stored word has 16 characters or more.
    bool GetAppRuleType(std::string& type, int32_t app) const;
    bool GetAppRuleValue(int32_t app, std::string& value) const;
    bool GetAppRuleSource(int32_t app, std::string& source) const;
    int32_t GetAppCommandLineCount(int32_t app) const;
    bool GetAppCommandLine(int32_t app, int32_t line, std::string& commandLine) const;
    // A count read from the document (applications, or command lines of one), bounded by what
    // the document can hold: 0 to the number of its pairs. Counts in a file are untrusted; no
    // loop over one runs further than this.
    int32_t BoundedByPairs(int64_t count) const;
    // The command lines 1 to the count that the document holds, in order; missing ones are left
    // out. However large the stored count, no more are looked for than the document has pairs.
    std::vector<std::string> GetAppCommandLines(int32_t app) const;

    // Appends the rule as application count + 1 (1 when the count is below 0). Refuses, with the
    // document unchanged, a rule type other than hash or path, texts a file line cannot hold, and
    // a count that cannot grow; refusal, when given, then holds the words to show the user.
    bool AddApplication(const CRule& rule, std::wstring* refusal = nullptr);
    // Removes application app (1 to count) and renumbers the later ones; false otherwise.
    bool DeleteApplication(int32_t app);

    void SetFileName(const std::string& path) { fileName_ = path; }
    const std::string& GetFileName() const { return fileName_; }

    // The administrator's public key (raw DER RSAPublicKey), handed over before LoadFromFile.
    void SetAdministratorPublicKey(const std::vector<uint8_t>& key) { adminPublicKey_ = key; }
    const std::vector<uint8_t>& AdministratorPublicKey() const { return adminPublicKey_; }
    // Hands over the administrator's public key that key discovery found at start-up, if any:
    // what the console does before each Open, so that windows need not know the key state.
    void UseDiscoveredAdministratorPublicKey();

    // Told now and then how many bytes of how many a load has parsed, so a window can show it.
    using LoadProgress = std::function<void(size_t done, size_t total)>;

    // Reads, parses and verifies the file named by SetFileName. On failure the document holds
    // no pair of that file and LastLoadResult says why. Nothing is shown: after a file that
    // verified only with the default key (IsSignedWithDefaultKey) the caller tells the user.
    bool LoadFromFile(const LoadProgress& progress = {});
    // Writes the signed document to path, atomically: either the whole signed file lands, or the
    // previous file stays as it was. The outcome says why it could not; nothing is shown. A file
    // that carries the administrator's signature is never replaced by one the default key signs
    // (SigningFallsBackToDefaultKey): workstations would refuse it.
    SaveResult SaveToFile(const std::string& path);
    // Parses a whole file's text into the pairs and verifies its signature.
    bool ParseAndVerify(std::string text, const LoadProgress& progress = {});
    // The complete signed file for the current pairs, or false (problem says why).
    bool BuildSignedText(std::string& signedText, std::string* problem = nullptr);

    bool IsSignedWithDefaultKey() const { return signedWithDefaultKey_; }
    // The file the document was loaded from verified with the administrator's public key (not
    // the default one), or its last save was signed with the administrator's private key: a
    // save signed with the default key would make workstations holding that key refuse it.
    bool IsSignedWithAdministratorKey() const { return signedWithAdministratorKey_; }
    const LoadResult& LastLoadResult() const { return loadResult_; }
    // The SHA-1 digest of the file's bytes as the last LoadFromFile read them or the last
    // SaveToFile wrote them; none before either succeeded, and none after a load that failed.
    const std::optional<Sha1Digest>& FileDigest() const { return fileDigest_; }

    // Pick the keys in use: the administrator's, or the default pair.
    void SelectSigningKey();
    void SelectVerifyingKey();
    bool IsDefaultPrivateKeyInUse() const { return defaultPrivateKeyInUse_; }
    bool IsDefaultPublicKeyInUse() const { return defaultPublicKeyInUse_; }

    PairList& Pairs() { return pairs_; }
    const PairList& Pairs() const { return pairs_; }

private:
    // Which key in use made signature over other bytes than text's, when one did.
    LoadResult::Signer SignerOfChangedText(const uint8_t* text, size_t length,
                                           const char* signature) const;
    bool GetAppValue(const std::string& key, std::string& value) const;
    void Renumber(int32_t deleted);
    void RemovePairsNumbered(int32_t app);

    bool signedWithDefaultKey_ = false;
    bool signedWithAdministratorKey_ = false;
    std::vector<uint8_t> adminPublicKey_;
    std::string fileName_;
    std::optional<Sha1Digest> fileDigest_;
    PairList pairs_;
    // No application key is numbered above highestKeyNumber_ while the pairs' keys are as they
    // were at keyChangesSeen_: an addition then need not look through every pair for strays.
    uint64_t keyChangesSeen_ = UINT64_MAX;
    int64_t highestKeyNumber_ = 0;
    bool publicKeyReady_ = false;
    bool privateKeyReady_ = false;
    bool defaultPublicKeyInUse_ = false;
    bool defaultPrivateKeyInUse_ = false;
    std::vector<uint8_t> verifyingKey_;
    // The key in use is the key state's own buffer (wiped when it goes) or the default key's
    // constant bytes: a document never holds a copy of the private key.
    std::span<const uint8_t> signingKey_;
    int32_t applicationCount_ = 0;
    LoadResult loadResult_;
};

// "Application%d_<suffix>" and "Application%d_CommandLine%d".
std::string AppKey(int32_t app, const char* suffix);
std::string AppCommandLineKey(int32_t app, int32_t line);
