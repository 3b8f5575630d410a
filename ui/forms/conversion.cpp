/*
 * Parses the trimmed text in one pass, then checks digits, leftovers and range together, so every
 * refusal raises the same error.
 */
#include "forms/conversion.h"

#include "forms/exceptions.h"

int StrToInt(const QString& text) {
    constexpr long long kLargestMagnitude = 2147483648LL;  // of a negative 32-bit value
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < trimmed.size() && (trimmed[pos] == u'+' || trimmed[pos] == u'-')) {
        negative = trimmed[pos] == u'-';
        ++pos;
    }
    const qsizetype firstDigit = pos;
    long long magnitude = 0;
    for (; pos < trimmed.size(); ++pos) {
        const char16_t c = trimmed[pos].unicode();
        if (c < u'0' || c > u'9') break;
        // Bounds magnitude at 21474836489, so a long run of digits cannot overflow it.
        if (magnitude <= kLargestMagnitude)  // past it the value is refused anyway
            magnitude = magnitude * 10 + (c - u'0');
    }
    const long long limit = negative ? kLargestMagnitude : kLargestMagnitude - 1;
    // A lone sign or empty text leaves pos at firstDigit; "12a" stops at 2 of 3.
    if (pos == firstDigit || pos != trimmed.size() || magnitude > limit)
        throw EConvertError("'" + text.toStdString() + "' is not a valid integer value");
    return static_cast<int>(negative ? -magnitude : magnitude);
}
