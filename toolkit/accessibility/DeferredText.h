// SPDX-License-Identifier: MIT
#pragma once

// A text put together only when something asks for it.

#include <QString>

#include <any>
#include <functional>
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
    // every copy. What is kept is a reference and two numbers, which
    // std::function holds without allocating.
    template <auto Format, class Source>
    requires std::is_invocable_v<decltype(Format), const Source&>
    static TDeferredText Of(const Source& From)
    {
        return Made([&From](const std::any*) { return Format(From); });
    }
    template <auto Format, class Source>
    static TDeferredText Of(const Source& From, int A, int B)
    {
        return Made([&From, A, B](const std::any*) { return Format(From, A, B); });
    }

    // A text of what changed: Format(From, Before), Before being a copy of
    // From as Mark() found it, or From itself when Text is given no mark.
    template <auto Format, class Source>
    requires std::is_invocable_v<decltype(Format), const Source&, const Source&>
    static TDeferredText Of(const Source& From)
    {
        TDeferredText text = Made([&From](const std::any* Before) {
            const Source* before = Before ? std::any_cast<Source>(Before) : nullptr;
            return Format(From, before ? *before : From);
        });
        text.FMark = [&From] { return std::any(From); };
        return text;
    }

    // What a text of what changed needs to be told later of the source as it
    // is now; nothing for any other text.
    std::any Mark() const { return FMark ? FMark() : std::any(); }

    QString Text(const std::any& Before = {}) const { return FMake ? FMake(&Before) : FText; }
    bool IsEmpty() const { return !FMake && FText.isEmpty(); }

private:
    static TDeferredText Made(std::function<QString(const std::any*)> Make)
    {
        TDeferredText text;
        text.FMake = std::move(Make);
        return text;
    }

    std::function<QString(const std::any*)> FMake;
    std::function<std::any()> FMark;
    QString FText;
};
