// SPDX-License-Identifier: MIT
#include "SysUtils.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

Exception::Exception(const String& Msg) : FMessage(Msg), FUtf8(Msg.toStdString()) {}

namespace {

// The power of ten of the leading digit of |value| once rounded to
// `significant` digits: 2 for 123.4, -2 for 0.0625.
int LeadingExponent(long double value, int significant)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1);
    const std::string text(buffer, result.ptr);
    return std::stoi(text.substr(text.find('e') + 1));
}

// The default locale's decimal mark, looked up again only when the default
// locale is another one: the lookup costs more than the rest of a conversion.
const String& DecimalMark()
{
    thread_local QLocale locale;
    thread_local String mark = locale.decimalPoint();
    if (const QLocale now; !(now == locale)) {
        locale = now;
        mark = now.decimalPoint();
    }
    return mark;
}

String WithDecimalMark(std::string_view text)
{
    String s = String::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (const std::size_t point = text.find('.'); point != std::string_view::npos) {
        const String& mark = DecimalMark();
        if (mark.size() == 1)
            s.data()[point] = mark.front();
        else
            s.replace(static_cast<qsizetype>(point), 1, mark);
    }
    return s;
}

// 10^e for e from 0 to 18, exactly.
long double PowerOfTen(int e)
{
    long double p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

// The exact value, in the narrowest type that holds it: the conversion of a
// double is several times faster than that of a long double.
template <class Format>
std::to_chars_result ToChars(char* first, char* last, long double value, Format format, int precision)
{
    const double narrow = static_cast<double>(value);
    if (narrow == value)
        return std::to_chars(first, last, narrow, format, precision);
    return std::to_chars(first, last, value, format, precision);
}

// The texts made last, one a slot, found by their value: a board writes the
// same numbers again and again, most of them unchanged since the last time,
// and finding one costs a fraction of making it. All are forgotten when the
// decimal mark changes.
class MadeTexts {
public:
    const String* Find(long double Value, int Precision, int Digits, const String& Mark)
    {
        if (Mark != FMark) {
            FEntries.fill({});
            FMark = Mark;
        }
        const Entry& e = FEntries[Slot(Value)];
        return e.Precision == Precision && e.Digits == Digits && e.Value == Value ? &e.Text : nullptr;
    }

    void Keep(long double Value, int Precision, int Digits, const String& Text)
    {
        FEntries[Slot(Value)] = {Value, static_cast<signed char>(Precision), static_cast<signed char>(Digits), Text};
    }

private:
    struct Entry {
        long double Value = 0;
        signed char Precision = -1;  // no text yet
        signed char Digits = -1;
        String Text;
    };

    static std::size_t Slot(long double Value)
    {
        // The double nearest the value tells the slot: the values written are
        // doubles or quotients close to them.
        const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(Value));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> 57);
    }

    std::array<Entry, 128> FEntries;
    String FMark;
};

String MakeFloatText(long double Value, int Precision, int Digits);

}  // namespace

String FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits)
{
    (void)Format;  // ffFixed is the only format there is
    Precision = std::clamp(Precision, 2, 18);
    Digits = std::clamp(Digits, 0, 18);

    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    thread_local MadeTexts made;
    const String& mark = DecimalMark();
    if (const String* text = made.Find(Value, Precision, Digits, mark))
        return *text;
    const String text = MakeFloatText(Value, Precision, Digits);
    made.Keep(Value, Precision, Digits, text);
    return text;
}

namespace {

String MakeFloatText(long double Value, int Precision, int Digits)
{
    char buffer[128];
    // Below 10^(Precision - Digits - 2), even once rounded, neither does the
    // precision cut the decimals nor do the integer digits outgrow it, and the
    // costly look at the leading digit can be skipped.
    int decimals = Digits;
    if (const int e = Precision - Digits - 2; e < 0 || std::fabs(Value) >= PowerOfTen(e)) {
        const int exponent = Value == 0 ? 0 : LeadingExponent(Value, Precision);
        if (exponent + 1 > Precision) {
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, Precision - 1);
            return WithDecimalMark(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
        }
        // Round at the last decimal that Precision allows; zeros fill the rest.
        decimals = std::min(Digits, Precision - 1 - exponent);
    }

    // The exact value, rounded once; below 10^Precision it leaves room for
    // the zeros that fill the decimals past the precision.
    char* end = ToChars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, decimals).ptr;
    if (decimals < Digits) {
        if (decimals == 0)
            *end++ = '.';
        end = std::fill_n(end, Digits - decimals, '0');
    }
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (text.front() == '-' && text.find_first_of("123456789") == std::string_view::npos)
        text.remove_prefix(1);  // no "-0.000"
    return WithDecimalMark(text);
}

}  // namespace
