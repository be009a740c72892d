// SPDX-License-Identifier: MIT
// The grid draws its cells itself where it can do so more cheaply than the
// style; what it draws must be exactly what the style would have drawn. Two
// grids with the same contents and state are compared pixel for pixel: one
// with a built-in style, which the grid's own painting takes, and one with the
// same style behind a proxy, which leaves every cell to the style.

#include "Design.h"
#include "Grids.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

namespace {

// Counts the style asking where an item's text goes: the style's own item
// drawing does, for every item; the grid's own painting never does.
class ItemCounter : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    mutable int Items = 0;

    QRect subElementRect(SubElement Element, const QStyleOption* Option, const QWidget* Widget) const override
    {
        if (Element == SE_ItemViewItemText)
            ++Items;
        return QProxyStyle::subElementRect(Element, Option, Widget);
    }
};

}  // namespace

class GridPaintTest : public QObject {
    Q_OBJECT

    // Laid out as the main window's board: a heading row, nine rows of numbers.
    static void Fill(TStringGrid& Grid, const QString& Wide)
    {
        Grid.setRowCount(Design::Grid.Rows);
        Grid.setFixedCols(Design::Grid.FixedCols);
        Grid.setColWidths("60 60 71 71 71");
        Grid.resize(Design::Control(Design::Grid.Name).Geometry.size());
        const char* const names[] = {"Punch", "Low Kick", "High Kick"};
        Grid.SetCells(0, 0, "A");
        Grid.SetCells(1, 0, "B");
        for (int j = 0; j < 3; ++j)
            Grid.SetCells(j + 2, 0, QString("C: ") + names[j]);
        for (int i = 0; i < 9; ++i) {
            Grid.SetCells(0, i + 1, names[i / 3]);
            Grid.SetCells(1, i + 1, names[i % 3]);
            for (int j = 0; j < 3; ++j)
                Grid.SetCells(j + 2, i + 1, QString("0.%1").arg(300 + 7 * i + j));
        }
        if (!Wide.isEmpty())
            Grid.SetCells(2, 5, Wide);
    }

    static QImage Render(QWidget& Grid, qreal Ratio)
    {
        QImage image(Grid.size() * Ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(Ratio);
        image.fill(Qt::magenta);
        Grid.render(&image);
        return image;
    }

    // Where two images differ, or "".
    static QString Difference(const QImage& Drawn, const QImage& Expected)
    {
        if (Drawn.size() != Expected.size())
            return "the images differ in size";
        for (int y = 0; y < Drawn.height(); ++y)
            for (int x = 0; x < Drawn.width(); ++x)
                if (Drawn.pixel(x, y) != Expected.pixel(x, y))
                    return QString("pixel %1, %2 is %3, the style draws %4")
                        .arg(x)
                        .arg(y)
                        .arg(Drawn.pixel(x, y), 8, 16, QLatin1Char('0'))
                        .arg(Expected.pixel(x, y), 8, 16, QLatin1Char('0'));
        return {};
    }

private slots:
    void drawsWhatTheStyleDraws_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("wide");  // a text too long for its cell, which the style must draw
        // clang-format off
        QTest::newRow("fusion")                 << "fusion"  << 1.0 << false << false << true  << true  << "";
        QTest::newRow("fusion, twice the size") << "fusion"  << 2.0 << false << false << true  << true  << "";
        QTest::newRow("fusion, 1.5 times")      << "fusion"  << 1.5 << false << false << true  << true  << "";
        QTest::newRow("fusion, right to left")  << "fusion"  << 1.0 << true  << false << true  << true  << "";
        QTest::newRow("fusion, focus")          << "fusion"  << 1.0 << false << true  << true  << true  << "";
        QTest::newRow("fusion, disabled")       << "fusion"  << 1.0 << false << false << false << true  << "";
        QTest::newRow("fusion, inactive")       << "fusion"  << 1.0 << false << false << true  << false << "";
        QTest::newRow("fusion, a wide text")    << "fusion"  << 1.0 << false << false << true  << true  << "0.3333333333333333";
        QTest::newRow("windows")                << "windows" << 1.0 << false << false << true  << true  << "";
        QTest::newRow("windows, focus")         << "windows" << 2.0 << false << true  << true  << true  << "";
        // clang-format on
    }

    void drawsWhatTheStyleDraws()
    {
        QFETCH(QString, style);
        QFETCH(qreal, ratio);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, focus);
        QFETCH(bool, enabled);
        QFETCH(bool, active);
        QFETCH(QString, wide);

        // The proxy is the built-in style's own proxy too: the built-in
        // style's item drawing asks it where the text goes.
        QStyle* builtIn = QStyleFactory::create(style);
        QVERIFY(builtIn);
        ItemCounter proxy(builtIn);
        QCOMPARE(QString(builtIn->metaObject()->className()), style == "fusion" ? "QFusionStyle" : "QWindowsStyle");

        QWidget window;
        window.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        window.resize(700, 300);
        QFont font("Liberation Sans");  // the main window's
        font.setPixelSize(11);
        window.setFont(font);
        TStringGrid ours(&window);
        TStringGrid theStyles(&window);
        ours.setStyle(builtIn);
        theStyles.setStyle(&proxy);
        theStyles.move(350, 0);
        for (TStringGrid* grid : {&ours, &theStyles}) {
            Fill(*grid, wide);
            grid->SetRow(4);
            grid->setEnabled(enabled);
            if (!focus)  // else the first would take it when the window is shown
                grid->setFocusPolicy(Qt::NoFocus);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget other;
        if (!active) {
            other.show();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }

        // Each grid in turn has the focus, if either has.
        if (focus) {
            ours.setFocus();
            QTRY_VERIFY(ours.hasFocus());
        }
        proxy.Items = 0;
        const QImage drawn = Render(ours, ratio);
        const int itemsOurs = proxy.Items;
        if (focus) {
            theStyles.setFocus();
            QTRY_VERIFY(theStyles.hasFocus());
        }
        proxy.Items = 0;
        const QImage expected = Render(theStyles, ratio);
        const int itemsTheStyles = proxy.Items;

        QVERIFY(itemsTheStyles >= 50);                // the style drew every cell
        QCOMPARE(itemsOurs, wide.isEmpty() ? 0 : 1);  // the grid all but the one that does not fit
        QCOMPARE(Difference(drawn, expected), QString());

        // Drawn again, most cells from the layouts the grid kept the first
        // time: a text another cell of the same width showed, and the same
        // text in a bold font or aligned otherwise, which must be laid out
        // anew, beside one never shown before and another marked row.
        QFont bold = font;
        bold.setBold(true);
        for (TStringGrid* grid : {&ours, &theStyles}) {
            grid->SetCells(3, 2, grid->Cells(2, 7));
            grid->SetCells(4, 6, "0.999");
            grid->SetCells(2, 8, grid->Cells(3, 8));
            grid->item(8, 2)->setFont(bold);
            grid->SetCells(3, 9, grid->Cells(3, 1));
            grid->item(9, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->SetRow(7);
        }
        if (focus) {
            ours.setFocus();
            QTRY_VERIFY(ours.hasFocus());
        }
        const QImage again = Render(ours, ratio);
        if (focus) {
            theStyles.setFocus();
            QTRY_VERIFY(theStyles.hasFocus());
        }
        QCOMPARE(Difference(again, Render(theStyles, ratio)), QString());
        ours.setStyle(nullptr);
        delete builtIn;
    }
};

QTEST_MAIN(GridPaintTest)

#include "grid_paint_test.moc"
