#pragma once

#include <QLineEdit>

// Window descriptions say 0 for "no length limit"; QLineEdit says 32767.
inline int LengthLimit(const QLineEdit &edit)
{
    constexpr int unlimited = 32767;
    return edit.maxLength() == unlimited ? 0 : edit.maxLength();
}

inline void SetLengthLimit(QLineEdit &edit, int length)
{
    constexpr int unlimited = 32767;
    edit.setMaxLength(length <= 0 ? unlimited : length);
}
