// SPDX-License-Identifier: MIT
#pragma once

// The run-time pieces the program relies on: its text type, its exception
// class and its number-to-text conversion.

#include <QString>

#include <exception>
#include <string>

using String = QString;

// The base class of the program's exceptions: a message text and nothing else.
class Exception : public std::exception {
public:
    explicit Exception(const String& Msg);

    const String& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    std::string FUtf8;
};

// Only the fixed-point format is provided; it keeps the value's numbering.
enum class TFloatFormat { ffFixed = 2 };

// Fixed-point text of Value with Digits digits after the decimal mark, rounded
// to the nearest, with at most Precision significant digits; a value with more
// than Precision integer digits falls back to scientific notation. The decimal
// mark is that of the user's regional settings.
String FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits);
