#pragma once
// The words for what a PKCS #11 module answered, for messages to the administrator.
#include <p11-kit/pkcs11.h>

#include <string>

// "CKR_PIN_INCORRECT (0xa0)", say: the name where known, always the number.
std::string ReturnValueText(CK_RV rv);

// After a wrong PIN, what the token's flags say of the tries left.
std::string WrongPinText(const std::string& label, CK_FLAGS tokenFlags);
std::string LockedTokenText(const std::string& label);
// The token's label: 32 characters padded with blanks, the blanks dropped.
std::string TokenLabel(const CK_UTF8CHAR (&label)[32]);
