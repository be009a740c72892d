// SPDX-License-Identifier: MIT
#include "OneLinePainter.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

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

bool PaintOneLine(QPainter* Painter, const QStyleOptionViewItem& Option, const QStyle* Style, int Margin)
{
    if (!DrawsItemsAsCommonStyle(*Style))
        return false;
    if (Option.features != QStyleOptionViewItem::HasDisplay || Option.text.isEmpty() ||
        (Option.state & QStyle::State_Editing))
        return false;

    const int margin =
        Margin >= 0 ? Margin : Style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Option.widget) + 1;
    const QRect textRect = Option.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(Option.direction);
    textOption.setAlignment(QStyle::visualAlignment(Option.direction, Option.displayAlignment));
    QTextLayout layout(Option.text, Option.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
    }
    const bool oneLine = line.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    // Text that would be elided or cut at the bottom is the style's to draw.
    if (!oneLine || line.naturalTextWidth() > textRect.width() || line.height() > textRect.height())
        return false;

    QPalette::ColorGroup group = Option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(Option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = Option.state & QStyle::State_Selected;

    Painter->save();
    Painter->setClipRegion(Painter->hasClipping() ? Painter->clipRegion() & Option.rect : QRegion(Option.rect));
    Style->drawPrimitive(QStyle::PE_PanelItemViewItem, &Option, Painter, Option.widget);
    Painter->setPen(Option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, Option.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    layout.draw(Painter, QPointF(textRect.x(), placed.top()));
    if (Option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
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
