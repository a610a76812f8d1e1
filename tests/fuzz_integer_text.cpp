// libFuzzer target: the integer conversion rule agrees with the second
// reading of it on every text, and the formatter takes any pattern.
#include "controls/integer_text.h"
#include "integer_oracle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes stand for characters; the top few stand for characters that
    // look like digits to other parsers.
    std::u16string text;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        text += b >= 0xFD ? char16_t(0x0660 + (b - 0xFD)) : char16_t(b);
    }
    const QString qtext = QString::fromStdU16String(text);

    int32_t expected = 0, got = 0;
    const bool want = oracleStrToInt(text, &expected);
    const bool have = tryStrToInt(qtext, &got);
    if (want != have || (want && expected != got))
        std::abort();

    (void)formatInteger(qtext, got);
    return 0;
}
