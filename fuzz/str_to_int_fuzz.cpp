// The number boxes' conversion against a plain parse written out here: any
// text, read as UTF-8, UTF-16 or Latin-1, gives the same number or the
// conversion error naming the text.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <QString>

#include "forms/conversion.h"
#include "forms/exceptions.h"

namespace {

// Blanks around the number, an optional sign, then decimal digits whose value
// fits a 32-bit signed integer; anything else is no number.
std::optional<int> PlainParse(const QString& text) {
    std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    while (!units.empty() && QChar(units.front()).isSpace()) units.erase(units.begin());
    while (!units.empty() && QChar(units.back()).isSpace()) units.pop_back();
    bool negative = false;
    if (!units.empty() && (units[0] == u'+' || units[0] == u'-')) {
        negative = units[0] == u'-';
        units.erase(units.begin());
    }
    if (units.empty()) return std::nullopt;
    for (const char16_t c : units) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    while (units.size() > 1 && units[0] == u'0') units.erase(units.begin());
    if (units.size() > 10) return std::nullopt;
    long long magnitude = 0;
    for (const char16_t c : units) magnitude = magnitude * 10 + (c - u'0');
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

QString AnyText(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    switch (data[0] % 3) {
        case 0:
            return QString::fromUtf8(bytes, length);
        case 1:
            return QString::fromLatin1(bytes, length);
        default: {
            std::u16string units(static_cast<std::size_t>(length / 2), u'\0');
            std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t));  // the bytes need not be aligned
            return QString::fromStdU16String(units);
        }
    }
}

[[noreturn]] void Fail(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: '%s'\n", what, text.toStdString().c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = AnyText(data, size);
    const std::optional<int> expected = PlainParse(text);
    try {
        const int value = StrToInt(text);
        if (!expected || *expected != value) Fail("a different number", text);
    } catch (const EConvertError& error) {
        if (expected) Fail("refused a number", text);
        if (error.Message() != "'" + text.toStdString() + "' is not a valid integer value")
            Fail("the error does not name the text", text);
    }
    return 0;
}
