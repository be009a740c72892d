// SPDX-License-Identifier: MIT
#pragma once

// A text put together only when something asks for it.

#include <QString>

// Either a fixed text, or a function that makes it from its source's state at
// the moment it is read. A control keeps one of these for a text that is read
// far less often than its source changes, such as a hint, which a board
// refresh sets on every cell and hardly anyone reads.
class TDeferredText {
public:
    TDeferredText() = default;
    TDeferredText(const QString& Text) : FText(Text) {}
    TDeferredText(const char* Text) : FText(QString::fromUtf8(Text)) {}

    // Format(From), or Format(From, A, B), on each Text(). From must outlive
    // every copy. What is kept is a plain function, the source's address and
    // two numbers, so that setting one, as a refresh does for every cell,
    // costs a few stores.
    template <auto Format, class Source>
    static TDeferredText Of(const Source& From)
    {
        return Made(&From, 0, 0, [](const void* F, int, int) { return Format(*static_cast<const Source*>(F)); });
    }
    template <auto Format, class Source>
    static TDeferredText Of(const Source& From, int A, int B)
    {
        return Made(&From, A, B,
                    [](const void* F, int X, int Y) { return Format(*static_cast<const Source*>(F), X, Y); });
    }

    QString Text() const { return FMake ? FMake(FFrom, FA, FB) : FText; }
    bool IsEmpty() const { return !FMake && FText.isEmpty(); }

private:
    using TMake = QString (*)(const void* From, int A, int B);

    static TDeferredText Made(const void* From, int A, int B, TMake Make)
    {
        TDeferredText text;
        text.FMake = Make;
        text.FFrom = From;
        text.FA = A;
        text.FB = B;
        return text;
    }

    TMake FMake = nullptr;
    const void* FFrom = nullptr;
    int FA = 0;
    int FB = 0;
    QString FText;
};
