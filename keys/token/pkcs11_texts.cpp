/*
 * Turns PKCS #11 answers into text for the administrator: return values by name and number, token
 * flags into tries left and wrong-PIN or locked messages, and the blank-padded token label into
 * plain text. The session, search and key code take every problem message from here.
 */
#include "keys/token/pkcs11_texts.h"

#include <cstdio>

std::string ReturnValueText(CK_RV rv) {
    const char* name = nullptr;
    switch (rv) {
        case CKR_PIN_INCORRECT:
            name = "CKR_PIN_INCORRECT";
            break;
        case CKR_PIN_LOCKED:
            name = "CKR_PIN_LOCKED";
            break;
        case CKR_PIN_LEN_RANGE:
            name = "CKR_PIN_LEN_RANGE";
            break;
        case CKR_USER_PIN_NOT_INITIALIZED:
            name = "CKR_USER_PIN_NOT_INITIALIZED";
            break;
        case CKR_TOKEN_NOT_PRESENT:
            name = "CKR_TOKEN_NOT_PRESENT";
            break;
        case CKR_DEVICE_REMOVED:
            name = "CKR_DEVICE_REMOVED";
            break;
        case CKR_DEVICE_ERROR:
            name = "CKR_DEVICE_ERROR";
            break;
        case CKR_MECHANISM_INVALID:
            name = "CKR_MECHANISM_INVALID";
            break;
        case CKR_KEY_FUNCTION_NOT_PERMITTED:
            name = "CKR_KEY_FUNCTION_NOT_PERMITTED";
            break;
        case CKR_SESSION_HANDLE_INVALID:
            name = "CKR_SESSION_HANDLE_INVALID";
            break;
        case CKR_TOKEN_WRITE_PROTECTED:
            name = "CKR_TOKEN_WRITE_PROTECTED";
            break;
        case CKR_GENERAL_ERROR:
            name = "CKR_GENERAL_ERROR";
            break;
        case CKR_FUNCTION_FAILED:
            name = "CKR_FUNCTION_FAILED";
            break;
        default:
            break;
    }
    char number[32];
    // The number is always printed, so even an unnamed value can be looked up.
    std::snprintf(number, sizeof number, "0x%lx", static_cast<unsigned long>(rv));
    // Known codes read as the name with the hex number in brackets; others as "error " followed by
    // the number.
    return name != nullptr ? std::string(name) + " (" + number + ")"
                           : std::string("error ") + number;
}

PinTries PinTriesOf(CK_FLAGS tokenFlags) {
    // Final try is checked first because a token may set both it and count low; final try is the
    // stronger warning.
    if (tokenFlags & CKF_USER_PIN_FINAL_TRY) return PinTries::FinalTry;
    if (tokenFlags & CKF_USER_PIN_COUNT_LOW) return PinTries::CountLow;
    return PinTries::Normal;
}

std::string WrongPinText(const std::string& label, CK_FLAGS tokenFlags) {
    const std::string wrong = "wrong PIN for the token \"" + label + "\"";
    // Locked is checked first, so a wrong PIN that locked the token reports the lock and what to
    // do, not the wrong PIN.
    if (tokenFlags & CKF_USER_PIN_LOCKED) return LockedTokenText(label);
    if (tokenFlags & CKF_USER_PIN_FINAL_TRY)
        return wrong + ": one try left; one more wrong PIN locks the token";
    if (tokenFlags & CKF_USER_PIN_COUNT_LOW)
        return wrong + ": few tries left before the token locks";
    return wrong;
}

std::string LockedTokenText(const std::string& label) {
    return "the token \"" + label +
           "\" is locked after too many wrong PINs and cannot sign; no PIN is asked for it. Its "
           "security officer's PIN (SO PIN) unlocks it: set a new user PIN with the token's own "
           "tools (for example pkcs11-tool --login --login-type so --init-pin)";
}

std::string FinalTryDeclinedText(const std::string& label) {
    return "no PIN was tried on the token \"" + label +
           "\": one more wrong PIN locks it, and the final try was not confirmed";
}

std::string TokenLabel(const CK_UTF8CHAR (&label)[32]) {
    std::string text(reinterpret_cast<const char*>(label), sizeof label);
    // Trailing blanks are dropped first; an all-blank label becomes "".
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    const size_t zero = text.find('\0');
    // A label padded with zeros instead of blanks is cut at its first zero, so "abc" followed by
    // zeros reads "abc".
    if (zero != std::string::npos) text.erase(zero);
    return text;
}
