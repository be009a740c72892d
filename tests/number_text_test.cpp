// SPDX-License-Identifier: MIT
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <charconv>
#include <cstdlib>
#include <ostream>
#include <string>

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The decimal mark the user's regional settings call for; CTest runs this
// test once per locale and says which mark to expect.
QString Mark()
{
    const char* mark = std::getenv("EXPECTED_DECIMAL_MARK");
    return QString::fromUtf8(mark ? mark : ".");
}

QString WithMark(const char* text) { return QString(text).replace('.', Mark()); }

QString Fixed(long double value, int precision = 15, int digits = 3)
{
    return FloatToStrF(value, TFloatFormat::ffFixed, precision, digits);
}

struct Case {
    const char* Name;
    long double Value;
    const char* Text;
};

// Quotients as the board makes them, and values either side of a rounding edge.
const Case Cases[] = {
    {"prior", 33.0L / 100, "0.330"},
    {"one counted", 34.0L / 101, "0.337"},
    {"two thirds", 2.0L / 3, "0.667"},
    {"one third", 1.0L / 3, "0.333"},
    {"one", 1, "1.000"},
    {"zero", 0, "0.000"},
    {"just below a half thousandth", 0.00049999L, "0.000"},
    {"just above a half thousandth", 0.00050001L, "0.001"},
    {"just below one", 0.99949L, "0.999"},
    {"rounding up to one", 0.99951L, "1.000"},
    {"below 1/16", 0.0624999L, "0.062"},
    {"above 1/16", 0.0625001L, "0.063"},
};

TEST(FloatToStrF, DoublesAndExtendedValuesToTheNearestThousandth)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Fixed(c.Value), WithMark(c.Text));
        EXPECT_EQ(Fixed(static_cast<double>(c.Value)), WithMark(c.Text));
    }
}

TEST(FloatToStrF, QuotientsOfCountersAgreeInBothPrecisions)
{
    // Away from exact halves a rate, in extended precision, and a probability,
    // held as a double, give the same text.
    for (int total = 100; total < 400; ++total) {
        for (int count = 0; count <= total; ++count) {
            if ((2000LL * count) % total == 0 && (2000LL * count / total) % 2 == 1)
                continue;  // an exact half thousandth, which may go either way
            const double asDouble = static_cast<double>(count) / total;
            const long double asExtended = static_cast<long double>(count) / total;
            ASSERT_EQ(Fixed(asDouble), Fixed(asExtended)) << count << " / " << total;
        }
    }
}

TEST(FloatToStrF, PrecisionLimitsTheSignificantDigits)
{
    EXPECT_EQ(Fixed(1234.56789L, 15, 2), WithMark("1234.57"));
    EXPECT_EQ(Fixed(1234.56789L, 6, 3), WithMark("1234.570"));
    EXPECT_EQ(Fixed(123456.789L, 4, 3), WithMark("1.235e+05"));
    EXPECT_EQ(Fixed(1.0e20L, 15, 3), WithMark("1.00000000000000e+20"));
    EXPECT_EQ(Fixed(-0.0001L, 15, 3), WithMark("0.000"));
    EXPECT_EQ(Fixed(-2.5L / 3, 15, 3), WithMark("-0.833"));
}

TEST(FloatToStrF, TheTextHasOneDigitTheMarkAndThreeDigits)
{
    const QString text = Fixed(34.0L / 101);
    ASSERT_EQ(text.size(), 5);
    EXPECT_EQ(text.mid(1, 1), Mark());
}

// A text made before is made again in the mark of the locale that is the
// default now, and each value keeps its own text beside the others.
TEST(FloatToStrF, TextsMadeBeforeFollowTheDefaultLocale)
{
    const QLocale before;
    for (const char* locale : {"de_DE", "en_US", "fr_FR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const QString mark = QLocale().decimalPoint();
        for (int round = 0; round < 2; ++round) {
            for (int count = 0; count <= 300; ++count) {
                char text[16];
                const auto end =
                    std::to_chars(text, text + sizeof text, count / 300.0, std::chars_format::fixed, 3).ptr;
                ASSERT_EQ(Fixed(count / 300.0), QString::fromLatin1(text, end - text).replace('.', mark))
                    << locale << " " << count;
            }
        }
    }
    QLocale::setDefault(before);
}

}  // namespace
