#pragma once

#include <QLineEdit>

// Window descriptions say 0 for "no length limit"; QLineEdit says 32767.
constexpr int kLineEditUnlimited = 32767;

inline int LengthLimit(const QLineEdit &edit)
{
    return edit.maxLength() == kLineEditUnlimited ? 0 : edit.maxLength();
}

inline void SetLengthLimit(QLineEdit &edit, int length)
{
    edit.setMaxLength(length <= 0 ? kLineEditUnlimited : length);
}
