#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

// A text that is not an integer by the rule below.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &text);
};

// The integer conversion rule: leading spaces, then either an optional sign
// and decimal digits within the 32-bit range, or (with no sign) one of the
// prefixes "$", "x", "X", "0x", "0X" and up to 32 bits of hexadecimal digits
// whose bits are taken as a signed value. Nothing may follow.
bool tryStrToInt(const QString &text, int32_t *value);
int32_t strToInt(const QString &text); // throws ConvertError

// Writes one integer through a pattern such as "%d". Understood directives:
// %[-][width][.precision] followed by d, u or x, and "%%". Anything else,
// including a second directive, is copied as literal text, so a pattern from
// a window description can never read an argument that was not given.
QString formatInteger(const QString &pattern, int32_t value);
