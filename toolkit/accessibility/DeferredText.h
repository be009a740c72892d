// SPDX-License-Identifier: MIT
#pragma once

// A text put together only when something asks for it.

#include <QString>

#include <any>
#include <type_traits>

// Either a fixed text, or a function that makes it from its source's state at
// the moment it is read. A control keeps one of these for a text that is read
// far less often than its source changes, such as a hint, which a board
// refresh sets on every cell and hardly anyone reads.
//
// A text may also tell what changed in its source: its reader marks the text
// before the change, keeping what Mark gives, and hands that back to Text.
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
    requires std::is_invocable_v<decltype(Format), const Source&>
    static TDeferredText Of(const Source& From)
    {
        return Made(&From, 0, 0,
                    [](const void* F, int, int, const std::any*) { return Format(*static_cast<const Source*>(F)); });
    }
    template <auto Format, class Source>
    static TDeferredText Of(const Source& From, int A, int B)
    {
        return Made(&From, A, B, [](const void* F, int X, int Y, const std::any*) {
            return Format(*static_cast<const Source*>(F), X, Y);
        });
    }

    // A text of what changed: Format(From, Before), Before being a copy of
    // From as Mark() found it, or From itself when Text is given no mark.
    template <auto Format, class Source>
    requires std::is_invocable_v<decltype(Format), const Source&, const Source&>
    static TDeferredText Of(const Source& From)
    {
        TDeferredText text = Made(&From, 0, 0, [](const void* F, int, int, const std::any* Before) {
            const Source& from = *static_cast<const Source*>(F);
            const Source* before = Before ? std::any_cast<Source>(Before) : nullptr;
            return Format(from, before ? *before : from);
        });
        text.FMark = [](const void* F) { return std::any(*static_cast<const Source*>(F)); };
        return text;
    }

    // What a text of what changed needs to be told later of the source as it
    // is now; nothing for any other text.
    std::any Mark() const { return FMark ? FMark(FFrom) : std::any(); }

    QString Text(const std::any& Before = {}) const { return FMake ? FMake(FFrom, FA, FB, &Before) : FText; }
    bool IsEmpty() const { return !FMake && FText.isEmpty(); }

private:
    using TMake = QString (*)(const void* From, int A, int B, const std::any* Before);
    using TMark = std::any (*)(const void* From);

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
    TMark FMark = nullptr;
    const void* FFrom = nullptr;
    int FA = 0;
    int FB = 0;
    QString FText;
};
