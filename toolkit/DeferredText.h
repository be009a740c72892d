// SPDX-License-Identifier: MIT
#pragma once

// A text put together only when something asks for it.

#include "SysUtils.h"

#include <type_traits>

// Either a fixed text, or a formatting function with the object and the two
// numbers it formats. A control keeps one of these instead of a text that is
// read far less often than its source changes, such as a hint: the text is
// made from the source's state at the moment a tooltip comes up or an
// assistive tool reads it. Deferred texts with the same function, source and
// numbers compare equal, so setting one again on every refresh costs a
// comparison and formats nothing. The source must outlive every copy.
class TDeferredText {
public:
    TDeferredText() = default;
    TDeferredText(const String& Text) : FText(Text) {}
    TDeferredText(const char* Text) : FText(QString::fromUtf8(Text)) {}

    // Format(From) or Format(From, A, B), called on each Text().
    template <auto Format, class Source>
    static TDeferredText Of(const Source& From, int A = 0, int B = 0)
    {
        TDeferredText text;
        text.FFormat = &Call<Format, Source>;
        text.FSource = &From;
        text.FA = A;
        text.FB = B;
        return text;
    }

    String Text() const { return FFormat ? FFormat(FSource, FA, FB) : FText; }
    bool IsEmpty() const { return !FFormat && FText.isEmpty(); }

    friend bool operator==(const TDeferredText&, const TDeferredText&) = default;

private:
    template <auto Format, class Source>
    static String Call(const void* From, int A, int B)
    {
        const Source& source = *static_cast<const Source*>(From);
        if constexpr (std::is_invocable_v<decltype(Format), const Source&>) {
            (void)A;
            (void)B;
            return Format(source);
        } else {
            return Format(source, A, B);
        }
    }

    String (*FFormat)(const void* From, int A, int B) = nullptr;
    const void* FSource = nullptr;
    int FA = 0;
    int FB = 0;
    String FText;
};
