// SPDX-License-Identifier: MIT
#pragma once

// A label as assistive tools read it.

class QLabel;
class QString;
struct QMetaObject;

// A label's hint, read when an assistive tool asks for its description.
using TLabelHint = QString (*)(const QLabel& Label);

// Makes the accessible description of every label of class Class its
// accessibleDescription, the short text of what the label shows; then, while
// the label shows the text that its dynamic property TextMeaning begins with
// ("na: not available" while it shows "na"), that meaning; then Hint(label),
// put together when the description is read. Qt's own label interface reads
// a tooltip only in place of a description, and only one set as a text. A
// label whose dynamic property LabelledBy names a sibling label is labelled
// by it, and that one is its label, as assistive tools read relations. The
// first call decides; later ones change nothing. A form makes this call
// before it makes its controls, as an assistive tool may ask for a control's
// interface as soon as the control exists.
void InstallLabelAccessible(const QMetaObject& Class, TLabelHint Hint);
