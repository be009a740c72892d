// SPDX-License-Identifier: MIT
#include "OneLinePainter.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

#include <algorithm>
#include <cstring>

namespace {

// The built-in styles whose item drawing is QCommonStyle's own, named exactly:
// a style derived from one of them, a proxy or a style sheet may draw items
// otherwise, and is left to draw them itself.
bool DrawsItemsAsCommonStyle(const QStyle& Style)
{
    const char* name = Style.metaObject()->className();
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

}  // namespace

// A text laid out on one line at a width, kept shaped: a layout frees its
// glyphs once laid out unless asked to keep them, and would shape the text a
// second time to draw it.
struct TOneLinePainter::TLaidOut {
    // The option's text, font and alignment are copied, so an entry can outlive the option it was
    // made from.
    TLaidOut(const QStyleOptionViewItem& Option, int LineWidth)
        : Text(Option.text),
          Font(Option.font),
          Width(LineWidth),
          Direction(Option.direction),
          Alignment(Option.displayAlignment),
          Layout(Option.text, Option.font)
    {
        // ManualWrap never breaks a line for being too wide: such a text stays on one line, and
        // Paint refuses it by its NaturalWidth.
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(Direction);
        textOption.setAlignment(QStyle::visualAlignment(Direction, Alignment));
        Layout.setTextOption(textOption);
        Layout.setCacheEnabled(true);
        Layout.beginLayout();
        QTextLine line = Layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(Width);
            line.setPosition(QPointF(0, 0));
            NaturalWidth = line.naturalTextWidth();
            Height = line.height();
        }
        // The second createLine succeeds only if text is left over, as after a line separator; it
        // must be tried before endLayout.
        OneLine = line.isValid() && !Layout.createLine().isValid();
        Layout.endLayout();
        Size = Layout.boundingRect().size().toSize();
    }

    // Position and colours are not compared, as Paint applies both when it draws: an item that
    // moves or becomes selected reuses its layout.
    bool Matches(const QStyleOptionViewItem& Option, int LineWidth) const
    {
        return Width == LineWidth && Direction == Option.direction && Alignment == Option.displayAlignment &&
               Text == Option.text && Font == Option.font;
    }

    const QString Text;
    const QFont Font;
    const int Width;
    const Qt::LayoutDirection Direction;
    const Qt::Alignment Alignment;
    QTextLayout Layout;
    bool OneLine = false;
    qreal NaturalWidth = 0;
    qreal Height = 0;
    QSize Size;
};

TOneLinePainter::TOneLinePainter() = default;
TOneLinePainter::~TOneLinePainter() = default;

// Keeps the latest layouts, most recently used first. The reference holds until the next call,
// which may drop that entry.
const TOneLinePainter::TLaidOut& TOneLinePainter::LaidOut(const QStyleOptionViewItem& Option, int Width)
{
    const auto found = std::find_if(FLaidOut.begin(), FLaidOut.end(),
                                    [&](const std::unique_ptr<TLaidOut>& l) { return l->Matches(Option, Width); });
    if (found != FLaidOut.end()) {
        // Moves the match to the front and shifts those before it back by one: A B C D with C
        // found becomes C A B D.
        std::rotate(FLaidOut.begin(), found, found + 1);
    } else {
        if (FLaidOut.size() == Kept)
            FLaidOut.pop_back();
        FLaidOut.insert(FLaidOut.begin(), std::make_unique<TLaidOut>(Option, Width));
    }
    return *FLaidOut.front();
}

// Every refusal comes before the painter is touched, so false means that nothing was drawn and the
// item is still the style's to draw.
bool TOneLinePainter::Paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QStyle* Style, int Margin)
{
    if (!DrawsItemsAsCommonStyle(*Style))
        return false;
    // The comparison is exact: a further feature, such as a check box, an icon, wrapping or an
    // alternate background, refuses the item.
    if (Option.features != QStyleOptionViewItem::HasDisplay || Option.text.isEmpty() ||
        (Option.state & QStyle::State_Editing))
        return false;

    // A negative Margin asks for the style's own. With a margin of 3, an item 100 wide leaves 94
    // for its text.
    const int margin =
        Margin >= 0 ? Margin : Style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Option.widget) + 1;
    const QRect textRect = Option.rect.adjusted(margin, 0, -margin, 0);
    const TLaidOut& text = LaidOut(Option, textRect.width());
    // Text that would be elided or cut at the bottom is the style's to draw.
    if (!text.OneLine || text.NaturalWidth > textRect.width() || text.Height > textRect.height())
        return false;

    // Disabled wins over Inactive; Normal is left for an enabled item in an active window.
    QPalette::ColorGroup group = Option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(Option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = Option.state & QStyle::State_Selected;

    Painter->save();
    // setClipRegion replaces the clip, so the one already set is intersected by hand to keep the
    // drawing inside it.
    Painter->setClipRegion(Painter->hasClipping() ? Painter->clipRegion() & Option.rect : QRegion(Option.rect));
    Style->drawPrimitive(QStyle::PE_PanelItemViewItem, &Option, Painter, Option.widget);
    Painter->setPen(Option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Only the top is used: centred, a text 16 high in a textRect 30 high with top 10 starts at
    // 17.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, Option.displayAlignment, text.Size, textRect);
    // The layout has already aligned its line within the width, so x is textRect's own; placed.x()
    // would shift the text twice.
    text.Layout.draw(Painter, QPointF(textRect.x(), placed.top()));
    if (Option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Comes before the rect and state are set, as it overwrites both.
        focus.QStyleOption::operator=(Option);
        focus.rect = Style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &Option, Option.widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup enabled =
            Option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = Option.palette.color(enabled, selected ? QPalette::Highlight : QPalette::Window);
        Style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Painter, Option.widget);
    }
    Painter->restore();
    return true;
}
