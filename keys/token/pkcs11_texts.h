#pragma once
// The words for what a PKCS #11 module answered, for messages to the administrator.
#include <p11-kit/pkcs11.h>

#include <string>

#include "keys/token/pin_prompt.h"

// "CKR_PIN_INCORRECT (0xa0)", say: the name where known, always the number.
std::string ReturnValueText(CK_RV rv);

// What the token's flags say of the tries left (final try before count low).
PinTries PinTriesOf(CK_FLAGS tokenFlags);
// After a wrong PIN, what the token's flags say of the tries left.
std::string WrongPinText(const std::string& label, CK_FLAGS tokenFlags);
// What to do about a locked token; no PIN is asked for it.
std::string LockedTokenText(const std::string& label);
// Why the login stopped when the final try was not confirmed.
std::string FinalTryDeclinedText(const std::string& label);
// The token's label: 32 characters padded with blanks, the blanks dropped.
std::string TokenLabel(const CK_UTF8CHAR (&label)[32]);
