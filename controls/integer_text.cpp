/*
 * Turns text into 32-bit integers, decimal or hexadecimal, and writes them out through a
 * printf-like pattern. tryStrToInt parses and reports failure by its result; strToInt wraps it and
 * throws a ConvertError quoting the text instead. formatInteger is independent of both and copies
 * pattern parts it cannot use to the output.
 */
#include "integer_text.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isDecimal(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

ConvertError::ConvertError(const QString &text)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString())
{
}

bool tryStrToInt(const QString &text, int32_t *value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only leading spaces are skipped; a trailing one fails later as a non-digit.
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    if (i == n)
        return false;

    qsizetype hexStart = -1;
    // The prefix must come before any sign: "-$10" takes the decimal path and fails at the '$'.
    if (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))
        hexStart = i + 1;
    else if (text[i] == QLatin1Char('0') && i + 1 < n && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X')))
        hexStart = i + 2;

    if (hexStart >= 0) {
        if (hexStart == n)
            return false;
        uint32_t bits = 0;
        for (qsizetype k = hexStart; k < n; ++k) {
            const int d = hexDigit(text[k]);
            // Tested before the shift, since a larger value would lose its top bits. "$FFFFFFFF"
            // just passes and becomes -1.
            if (d < 0 || bits > 0x0FFFFFFFu)
                return false;
            bits = (bits << 4) | uint32_t(d);
        }
        if (value)
            *value = static_cast<int32_t>(bits);
        return true;
    }

    bool negative = false;
    if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return false;
    int64_t magnitude = 0;
    for (; i < n; ++i) {
        // 214748364 is the 32-bit maximum divided by ten, so magnitude stays small enough for the
        // exact test after the loop, which accepts "-2147483648" but not "2147483648".
        if (!isDecimal(text[i]) || magnitude > 214748364)
            return false;
        magnitude = magnitude * 10 + (text[i].unicode() - '0');
    }
    if (magnitude > (negative ? int64_t(2147483648) : int64_t(2147483647)))
        return false;
    if (value)
        *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

int32_t strToInt(const QString &text)
{
    int32_t value = 0;
    if (!tryStrToInt(text, &value))
        throw ConvertError(text);
    return value;
}

QString formatInteger(const QString &pattern, int32_t value)
{
    QString out;
    bool used = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            out += pattern[i];
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // Parse %[-][width][.precision]conversion; on anything unknown the
        // '%' is kept literally and the scan goes on after it.
        qsizetype k = i + 1;
        const bool left = k < n && pattern[k] == QLatin1Char('-');
        if (left)
            ++k;
        int width = 0;
        // The bound stops the digits early enough that width cannot exceed 9999.
        while (k < n && isDecimal(pattern[k]) && width < 1000)
            width = width * 10 + (pattern[k++].unicode() - '0');
        int precision = -1;
        if (k < n && pattern[k] == QLatin1Char('.')) {
            precision = 0;
            ++k;
            while (k < n && isDecimal(pattern[k]) && precision < 1000)
                precision = precision * 10 + (pattern[k++].unicode() - '0');
        }
        const QChar conversion = k < n ? pattern[k] : QChar();
        QString digits;
        bool minus = false;
        // Only the first conversion takes the value: "%d/%d" with 5 gives "5/%d".
        if (!used && (conversion == QLatin1Char('d') || conversion == QLatin1Char('i'))) {
            minus = value < 0;
            // Widened before negating, because the lowest 32-bit value has no positive counterpart
            // in 32 bits.
            digits = QString::number(minus ? -int64_t(value) : int64_t(value));
        } else if (!used && conversion == QLatin1Char('u')) {
            digits = QString::number(uint32_t(value));
        } else if (!used && (conversion == QLatin1Char('x') || conversion == QLatin1Char('X'))) {
            digits = QString::number(uint32_t(value), 16).toUpper();
        } else {
            out += pattern[i];
            continue;
        }
        used = true;
        // Zeros go in before the sign and spaces after it, so "%6.3d" with -5 becomes "005",
        // "-005", then "  -005".
        if (precision > digits.size())
            digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
        if (minus)
            digits.prepend(QLatin1Char('-'));
        if (width > digits.size()) {
            const QString pad(width - digits.size(), QLatin1Char(' '));
            digits = left ? digits + pad : pad + digits;
        }
        out += digits;
        // Leaves i on the conversion letter; the loop's own step moves past it.
        i = k;
    }
    return out;
}
