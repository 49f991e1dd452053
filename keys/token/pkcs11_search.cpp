// Finding a token's key, and making a new pair on a token, through PKCS #11.
#include <cryptopp/osrng.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "keys/signature.h"
#include "keys/token/pkcs11_module.h"
#include "keys/token/pkcs11_session.h"
#include "keys/token/pkcs11_texts.h"
#include "keys/token/pkcs11_token_key.h"
#include "keys/token/token_key.h"

namespace {
// Slots looked at per module: readers and HSM partitions come by the handful.
constexpr CK_ULONG kMaxSlots = 64;
// Only keys of this size are looked for or made, matching the fixed signature length the signing
// code checks.
constexpr unsigned kModulusBits = 2048;
constexpr char kKeyObjectLabel[] = "Velmora administrator key";

// Uses the usual two calls: the first asks only for the number of slots with a token present, the
// second fills a list of that size. A failed first call yields no slots.
std::vector<CK_SLOT_ID> SlotsWithToken(CK_FUNCTION_LIST* f) {
    CK_ULONG count = 0;
    if (f->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK) return {};
    // The list is capped at kMaxSlots, so a module reporting 100 slots is read as its first 64.
    std::vector<CK_SLOT_ID> slots(std::min(count, kMaxSlots));
    count = slots.size();
    // A reader plugged in between the two calls makes the list too short: take what fits.
    const CK_RV rv = f->C_GetSlotList(CK_TRUE, slots.data(), &count);
    if (rv != CKR_OK && rv != CKR_BUFFER_TOO_SMALL) return {};
    // The second call may report more slots than were asked for; for example 3 slots sized and 4
    // reported keeps the list at 3.
    slots.resize(std::min<CK_ULONG>(count, slots.size()));
    return slots;
}

// One initialised token found in a slot, with the module that serves it and the flags it reported,
// kept for opening a session and for wording problems.
struct TokenSlot {
    CK_FUNCTION_LIST* functions = nullptr;
    CK_SLOT_ID slot = 0;
    std::string label;
    std::string moduleName;
    CK_FLAGS flags = 0;
};

// Every token of the modules, or only those labelled label, in module and slot order.
std::vector<TokenSlot> TokensOf(const Pkcs11Modules& modules, const std::string& label) {
    std::vector<TokenSlot> tokens;
    for (const Pkcs11Module& module : modules.modules()) {
        for (CK_SLOT_ID slot : SlotsWithToken(module.functions)) {
            CK_TOKEN_INFO info{};
            // A blank token (SoftHSM keeps one ready to initialise) holds no key.
            if (module.functions->C_GetTokenInfo(slot, &info) != CKR_OK ||
                !(info.flags & CKF_TOKEN_INITIALIZED))
                continue;
            // TokenLabel drops the blank padding, so a query label matches the label as the
            // administrator sees it.
            TokenSlot token{module.functions, slot, TokenLabel(info.label), module.name,
                            info.flags};
            // An empty label matches every token, so tokens come back in module then slot order
            // and callers that take the first one get the first module's first slot.
            if (label.empty() || token.label == label) tokens.push_back(std::move(token));
        }
    }
    return tokens;
}

std::string ModuleNames(const Pkcs11Modules& modules) {
    std::string names;
    for (const Pkcs11Module& module : modules.modules())
        names += (names.empty() ? "" : ", ") + module.name;
    return names.empty() ? "no module that loads" : names;
}

// The numbers of the first 2048-bit RSA key the session shows that are wanted's (any such key
// when nothing is wanted): public key objects first, then the private ones shown before login.
std::optional<RsaNumbers> FindKeyNumbers(Pkcs11Session& session,
                                         const std::optional<RsaNumbers>& wanted) {
    for (CK_OBJECT_CLASS objectClass : {CKO_PUBLIC_KEY, CKO_PRIVATE_KEY}) {
        for (CK_OBJECT_HANDLE object : session.RsaObjects(objectClass)) {
            std::optional<RsaNumbers> numbers = session.NumbersOf(object);
            // Keys of any other size are passed over even when their numbers match, so a 4096-bit
            // key with the wanted modulus still gives nothing.
            if (!numbers || numbers->modulus.BitCount() != kModulusBits) continue;
            // A key matches only when both the modulus and the public exponent are equal to the
            // wanted ones.
            if (!wanted ||
                (numbers->modulus == wanted->modulus && numbers->exponent == wanted->exponent))
                return numbers;
        }
    }
    return std::nullopt;
}

std::string NoKeyText(const TokenSlot& token, bool wanted) {
    std::string text =
        "the token \"" + token.label + "\" (" + token.moduleName + ") shows no " +
        (wanted ? "RSA 2048-bit key of the administrator's public key" : "RSA 2048-bit key");
    // Without this hint a token whose private key is hidden before login would look empty, as the
    // search runs before any PIN is asked.
    if (token.flags & CKF_LOGIN_REQUIRED)
        text +=
            " (before login only its public key objects can be seen: keep the public key "
            "on the token beside the private key)";
    return text;
}

std::string NoTokenText(const std::string& label, const Pkcs11Modules& modules) {
    // For example with no label and two modules this reads "no token in " followed by both module
    // names joined by ", ".
    return (label.empty() ? std::string("no token") : "no token labelled \"" + label + "\"") +
           " in " + ModuleNames(modules);
}
}  // namespace

// The PKCS #11 build always answers true; the search below does the real work.
bool TokensSupported() { return true; }

// Opens a read-only session on each matching token in turn and returns at the first one showing a
// suitable key, handing the session to a Pkcs11TokenKey. Problems from earlier modules and tokens
// stay in search.problems even when a key is found.
TokenSearch FindTokenKey(const TokenQuery& query) {
    TokenSearch search;
    std::optional<RsaNumbers> wanted;
    // An empty publicKey means any 2048-bit RSA key will do; a given one that does not decode
    // stops the search before any module is loaded.
    if (!query.publicKey.empty() && !(wanted = PublicKeyNumbers(query.publicKey))) {
        search.problems.push_back("the administrator's public key is not an RSA public key");
        return search;
    }
    const std::shared_ptr<Pkcs11Modules> modules =
        Pkcs11Modules::Load(query.modules, search.problems);
    const std::vector<TokenSlot> tokens = TokensOf(*modules, query.label);
    if (tokens.empty()) search.problems.push_back(NoTokenText(query.label, *modules));
    for (const TokenSlot& token : tokens) {
        auto session =
            std::make_unique<Pkcs11Session>(modules, token.functions, token.slot, token.label);
        // A token that cannot be reached is noted and the search goes on to the next one.
        if (std::string problem = session->Open(false); !problem.empty()) {
            search.problems.push_back(std::move(problem));
            continue;
        }
        if (const std::optional<RsaNumbers> numbers = FindKeyNumbers(*session, wanted)) {
            // With a wanted key the caller's own bytes are kept as the public key; otherwise it is
            // rebuilt as DER from the numbers the token showed.
            std::string publicKey = wanted ? query.publicKey : PublicKeyFromNumbers(*numbers);
            // The session moves into the key, and the session's shared_ptr keeps the modules
            // loaded for as long as the key lives, after modules here goes out of scope.
            search.key = std::make_shared<Pkcs11TokenKey>(std::move(session), std::move(publicKey));
            return search;
        }
        // Reached only when this token showed no suitable key; the loop then tries the next token.
        search.problems.push_back(NoKeyText(token, wanted.has_value()));
    }
    return search;
}

// Makes a 2048-bit RSA pair on the first matching token, logging in first, then proves the pair by
// a signature before the public key is handed back. On any failure only result.problem is set.
TokenKeyGeneration GenerateTokenKeyPair(const TokenQuery& query) {
    TokenKeyGeneration result;
    std::vector<std::string> problems;
    const std::shared_ptr<Pkcs11Modules> modules = Pkcs11Modules::Load(query.modules, problems);
    const std::vector<TokenSlot> tokens = TokensOf(*modules, query.label);
    if (tokens.empty()) {
        problems.push_back(NoTokenText(query.label, *modules));
        // problems.front() is the first problem recorded, so a module that failed to load is
        // reported ahead of the missing token; when a token is found, module load problems are
        // dropped.
        result.problem = problems.front();
        return result;
    }
    // Only the first matching token is used, even when the label matches several.
    const TokenSlot& token = tokens.front();
    auto session =
        std::make_unique<Pkcs11Session>(modules, token.functions, token.slot, token.label);
    // Making objects needs a read-write session; a read-only one would not let the token store
    // them.
    if (std::string problem = session->Open(true); !problem.empty()) {
        result.problem = std::move(problem);
        return result;
    }
    // LogIn asks for the PIN through the installed prompt and may return a cancellation, whose
    // reason becomes the problem.
    if (SignResult login = session->LogIn(); !login.ok()) {
        result.problem = login.reason;
        return result;
    }

    // One identifier on both halves, as middleware expects to pair them by it.
    std::array<uint8_t, 16> id{};
    // A random 16-byte identifier, the same on both halves, lets the pair be found together later.
    CryptoPP::AutoSeededRandomPool().GenerateBlock(id.data(), id.size());
    CK_BBOOL yes = CK_TRUE, no = CK_FALSE;
    CK_ULONG bits = kModulusBits;
    std::array<uint8_t, 3> exponent = {0x01, 0x00, 0x01};  // 65537
    CK_UTF8CHAR* label = reinterpret_cast<CK_UTF8CHAR*>(const_cast<char*>(kKeyObjectLabel));
    // The label is passed without its terminating zero, as PKCS #11 lengths count only the
    // characters.
    const CK_ULONG labelLength = sizeof kKeyObjectLabel - 1;
    CK_ATTRIBUTE publicTemplate[] = {{CKA_TOKEN, &yes, sizeof yes},
                                     {CKA_VERIFY, &yes, sizeof yes},
                                     {CKA_MODULUS_BITS, &bits, sizeof bits},
                                     {CKA_PUBLIC_EXPONENT, exponent.data(), exponent.size()},
                                     {CKA_LABEL, label, labelLength},
                                     {CKA_ID, id.data(), id.size()}};
    // The private half is stored on the token, needs a login to use, is marked sensitive and not
    // extractable, and may only sign.
    CK_ATTRIBUTE privateTemplate[] = {
        {CKA_TOKEN, &yes, sizeof yes},     {CKA_PRIVATE, &yes, sizeof yes},
        {CKA_SENSITIVE, &yes, sizeof yes}, {CKA_EXTRACTABLE, &no, sizeof no},
        {CKA_SIGN, &yes, sizeof yes},      {CKA_LABEL, label, labelLength},
        {CKA_ID, id.data(), id.size()}};
    CK_MECHANISM mechanism{CKM_RSA_PKCS_KEY_PAIR_GEN, nullptr, 0};
    CK_OBJECT_HANDLE publicObject = CK_INVALID_HANDLE, privateObject = CK_INVALID_HANDLE;
    const CK_RV rv = token.functions->C_GenerateKeyPair(
        session->handle(), &mechanism, publicTemplate, std::size(publicTemplate), privateTemplate,
        std::size(privateTemplate), &publicObject, &privateObject);
    if (rv != CKR_OK) {
        result.problem =
            "the token \"" + token.label + "\" did not make a key pair: " + ReturnValueText(rv);
        return result;
    }
    // The new public object's numbers are read back from the token rather than built here, so the
    // returned key is what the token really holds.
    const std::optional<RsaNumbers> numbers = session->NumbersOf(publicObject);
    if (!numbers) {
        result.problem = "the token \"" + token.label + "\" does not show the new public key";
        return result;
    }
    const std::string publicKey = PublicKeyFromNumbers(*numbers);
    // The new pair passes the key pair check, as the console will run it, before anyone relies
    // on its public key.
    Pkcs11TokenKey key(std::move(session), publicKey);
    // Sign first runs the key pair check (finding the private key by the public numbers, signing
    // the test message and verifying it), so a failure here means the pair does not work as a
    // signing key.
    const SignResult check = key.Sign(KEY_PAIR_TEST_MESSAGE, sizeof KEY_PAIR_TEST_MESSAGE);
    if (!check.ok()) {
        result.problem = check.reason;
        return result;
    }
    // The key and its session are closed when this function returns; the pair stays on the token
    // as both halves were made as token objects.
    result.publicKey = publicKey;
    return result;
}
