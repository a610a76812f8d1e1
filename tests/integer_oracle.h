#pragma once

#include <cstdint>
#include <string>

// A second reading of the integer conversion rule, written another way:
// split the text into its parts, strip leading zeros and compare the digit
// strings with the limits as strings, so no arithmetic can overflow or wrap.
bool oracleStrToInt(const std::u16string &text, int32_t *value);
