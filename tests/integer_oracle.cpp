/*
 * Reads optional leading spaces, then either a hex form ($, x or 0x in either case) or a decimal
 * with an optional sign, and judges the digits as text before making a number. The forms do not
 * mix, so "-$5" fails, and *value is written only on success.
 */
#include "integer_oracle.h"

bool oracleStrToInt(const std::u16string &text, int32_t *value)
{
    size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return false;
    std::u16string rest = text.substr(i);
    auto allOf = [](const std::u16string &s, auto pred) {
        for (char16_t c : s)
            if (!pred(c))
                return false;
        // An empty string fails, which rejects a bare "$", "0x" or "-".
        return !s.empty();
    };
    auto isDec = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto isHex = [&](char16_t c) { return isDec(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    auto stripZeros = [](std::u16string s) {
        const size_t nz = s.find_first_not_of(u'0');
        return nz == std::u16string::npos ? std::u16string(u"0") : s.substr(nz);
    };
    auto narrow = [](const std::u16string &s) { return std::string(s.begin(), s.end()); };

    std::u16string hex;
    bool isHexForm = false;
    if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        hex = rest.substr(2);
        isHexForm = true;
    } else if (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X') {
        hex = rest.substr(1);
        isHexForm = true;
    }
    if (isHexForm) {
        if (!allOf(hex, isHex))
            return false;
        const std::u16string digits = stripZeros(hex);
        // Eight hex digits fill 32 bits, so $FFFFFFFF is accepted and becomes -1.
        if (digits.size() > 8)
            return false;
        *value = int32_t(uint32_t(std::stoul(narrow(digits), nullptr, 16)));
        return true;
    }

    bool negative = false;
    if (rest[0] == u'-' || rest[0] == u'+') {
        negative = rest[0] == u'-';
        rest = rest.substr(1);
    }
    if (!allOf(rest, isDec))
        return false;
    const std::string digits = narrow(stripZeros(rest));
    const std::string limit = negative ? "2147483648" : "2147483647";
    // Strings of equal length compare as their numbers do: "2147483648" passes only with a minus.
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return false;
    // 64 bits hold 2147483648, so it can be negated.
    const long long magnitude = std::stoll(digits);
    *value = int32_t(negative ? -magnitude : magnitude);
    return true;
}
