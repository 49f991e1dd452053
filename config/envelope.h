#pragma once
// The signed file: the pair lines (the body), one empty line (the separator), and the signature
// line "-=" followed by the signature in lower-case hexadecimal and CR LF. The signature covers
// every byte before the signature line.
#include <cstddef>
#include <cstdint>
#include <string>

// Largest file the console opens.
constexpr size_t kMaxConfigFileSize = 16u * 1024 * 1024;

// Cuts out every line that starts (after blanks) with "-", blanks and "=", with the CR and the
// LF that end it.
void RemoveSignatureLines(std::string& text);

// Adds the empty line that separates the body from the signature line, unless one is there.
void AppendSeparator(std::string& text);

// "-=" and the signature as lower-case hexadecimal, then CR LF.
std::string FormatSignatureLine(const uint8_t* signature, size_t length);
