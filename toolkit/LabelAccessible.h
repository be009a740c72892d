// SPDX-License-Identifier: MIT
#pragma once

// A label as assistive tools read it.

// Makes every TLabel's accessible description its accessibleDescription, the
// short text of what the label shows, followed by its hint, put together when
// the description is read. Qt's own label interface reads a tooltip only in
// place of a description, and only one set as a text. Idempotent; every form
// calls it before it makes its controls.
void InstallLabelAccessible();
