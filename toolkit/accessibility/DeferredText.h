// SPDX-License-Identifier: MIT
#pragma once

// A text put together only when something asks for it.

#include <QString>

#include <functional>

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
    // every copy. What is kept is a reference and two numbers, which
    // std::function holds without allocating.
    template <auto Format, class Source>
    static TDeferredText Of(const Source& From)
    {
        return Made([&From] { return Format(From); });
    }
    template <auto Format, class Source>
    static TDeferredText Of(const Source& From, int A, int B)
    {
        return Made([&From, A, B] { return Format(From, A, B); });
    }

    QString Text() const { return FMake ? FMake() : FText; }
    bool IsEmpty() const { return !FMake && FText.isEmpty(); }

private:
    static TDeferredText Made(std::function<QString()> Make)
    {
        TDeferredText text;
        text.FMake = std::move(Make);
        return text;
    }

    std::function<QString()> FMake;
    QString FText;
};
