// SPDX-License-Identifier: MIT
#include "SysUtils.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

Exception::Exception(const String& Msg) : FMessage(Msg), FUtf8(Msg.toStdString()) {}

String FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits)
{
    (void)Format;  // ffFixed is the only format there is
    Precision = std::clamp(Precision, 2, 18);
    Digits = std::clamp(Digits, 0, 18);
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // The exact value, rounded once, in the narrowest type that holds it: a
    // double converts several times faster than a long double.
    char buffer[128];
    const double narrow = static_cast<double>(Value);
    const auto write = [&](std::chars_format Notation, int Decimals) {
        char* const end = narrow == Value
                              ? std::to_chars(buffer, buffer + sizeof buffer, narrow, Notation, Decimals).ptr
                              : std::to_chars(buffer, buffer + sizeof buffer, Value, Notation, Decimals).ptr;
        return std::string(buffer, end);
    };
    // The power of ten of the leading digit once rounded to Precision digits:
    // with more integer digits than that the text is scientific; otherwise it
    // rounds at the last decimal that Precision allows, and zeros fill the rest.
    std::string text = write(std::chars_format::scientific, Precision - 1);
    const int exponent = Value == 0 ? 0 : std::stoi(text.substr(text.find('e') + 1));
    if (exponent < Precision) {
        const int decimals = std::min(Digits, Precision - 1 - exponent);
        text = write(std::chars_format::fixed, decimals);
        if (decimals < Digits)
            text += (decimals == 0 ? "." : "") + std::string(Digits - decimals, '0');
        if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos)
            text.erase(0, 1);  // no "-0.000"
    }
    return String::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
}
