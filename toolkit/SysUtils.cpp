#include "SysUtils.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

Exception::Exception(const String& Msg) : FMessage(Msg), FUtf8(Msg.toStdString()) {}

namespace {

// The power of ten of the leading digit of |value| once rounded to
// `significant` digits: 2 for 123.4, -2 for 0.0625.
int LeadingExponent(long double value, int significant)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, significant - 1);
    const std::string text(buffer, result.ptr);
    return std::stoi(text.substr(text.find('e') + 1));
}

String WithDecimalMark(const std::string& text)
{
    String s = String::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return s;
}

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

    const int exponent = Value == 0 ? 0 : LeadingExponent(Value, Precision);
    char buffer[128];
    if (exponent + 1 > Precision) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value,
                                          std::chars_format::scientific, Precision - 1);
        return WithDecimalMark(std::string(buffer, result.ptr));
    }

    // Round the exact value once, at the last decimal that Precision allows,
    // and fill the remaining places with zeros.
    const int decimals = std::min(Digits, Precision - 1 - exponent);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (decimals < Digits)
        text += (decimals == 0 ? "." : "") + std::string(Digits - decimals, '0');
    if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);  // no "-0.000"
    return WithDecimalMark(text);
}
