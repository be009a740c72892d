// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QTest>

#include <cstdlib>
#include <utility>

// The board's grid shows every heading, row label and number whole in the
// face fontconfig gives for the form's font, or elided where no sharing of
// the grid's width can fit them, and never cut at a cell's edge. The run says
// in EXPECTED_FONT_FAMILY which face its font set-up gives, and in
// EXPECTED_GRID "design" (the design widths fit), "fits" (the columns share
// the width anew) or "elides" (a heading is too wide for any sharing).
class GridTextTest : public QObject {
    Q_OBJECT

    static QString Expected() { return QString::fromLocal8Bit(std::getenv("EXPECTED_GRID")); }

    // Each cell's rectangle within the grid's viewport, its grid lines apart.
    static QRect CellRect(const TStringGrid* Grid, int Col, int Row)
    {
        return Grid->visualRect(Grid->model()->index(Row, Col));
    }

    static int TextMargin(const TStringGrid* Grid)
    {
        return Grid->TextMargin() >= 0 ? Grid->TextMargin()
                                       : Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1;
    }

    // Expect: as EXPECTED_GRID says, or "any" where texts may or may not fit.
    // The grid as drawn, and as drawn with every text blank: where the two
    // differ, a text left ink.
    static std::pair<QImage, QImage> Drawn(TStringGrid* Grid)
    {
        const QImage drawn = Grid->viewport()->grab().toImage();
        QStringList texts;
        for (int r = 0; r < Grid->rowCount(); ++r)
            for (int c = 0; c < Grid->columnCount(); ++c) {
                texts << Grid->Cells(c, r);
                Grid->SetCells(c, r, String());
            }
        // Drawn before the event loop could share the widths out for the
        // blank headings.
        const QImage blank = Grid->viewport()->grab().toImage();
        for (int r = 0; r < Grid->rowCount(); ++r)
            for (int c = 0; c < Grid->columnCount(); ++c)
                Grid->SetCells(c, r, texts.takeFirst());
        return {drawn, blank};
    }

    // Expect: as EXPECTED_GRID says, or "any" where texts may or may not fit.
    static void ExpectWhole(TStringGrid* Grid, const QString& When, const QString& Expect = Expected())
    {
        const QFontMetrics metrics(Grid->font());
        const int margin = TextMargin(Grid);
        const auto [drawn, blank] = Drawn(Grid);
        int tooWide = 0;
        for (int r = 0; r < Grid->rowCount(); ++r)
            for (int c = 0; c < Grid->columnCount(); ++c) {
                const QString text = Grid->Cells(c, r);
                const QRect cell = CellRect(Grid, c, r);
                const QRect ink = metrics.tightBoundingRect(text);
                const int width = std::max(metrics.horizontalAdvance(text), ink.x() + ink.width());
                const QString what = QString("cell %1, %2 \"%3\" %4: %5 px of text in %6 px with margins of %7")
                                         .arg(c)
                                         .arg(r)
                                         .arg(text, When)
                                         .arg(width)
                                         .arg(cell.width())
                                         .arg(margin);
                if (width + 2 * margin > cell.width()) {
                    ++tooWide;
                    QVERIFY2(Expect != "design" && Expect != "fits", qPrintable(what));
                }
                // Whatever is drawn leaves the margin at the cell's right edge
                // clear: a text cut at the edge would run into it.
                for (int x = cell.right() - margin + 1; x <= cell.right(); ++x)
                    for (int y = cell.top(); y <= cell.bottom(); ++y)
                        QVERIFY2(drawn.pixel(x, y) == blank.pixel(x, y),
                                 qPrintable(what + QString(", ink at %1, %2").arg(x).arg(y)));
            }
        if (Expect == "elides")
            QVERIFY2(tooWide > 0, "every text fits");
        // The columns fill the grid, no more.
        const int last = Grid->columnCount() - 1;
        QCOMPARE(Grid->columnViewportPosition(last) + Grid->columnWidth(last), Grid->viewport()->width());
    }

private slots:
    void theFaceIsTheOneThisRunIsSetUpFor()
    {
        MainWindow window;
        QVERIFY(window.Open());
        QCOMPARE(QFontInfo(window.Form->StringGrid1->font()).family(),
                 QString::fromLocal8Bit(std::getenv("EXPECTED_FONT_FAMILY")));
    }

    void textsShowWholeOnceShownAndAfterEveryMove()
    {
        MainWindow window;
        QVERIFY(window.Open());
        TStringGrid* grid = window.Form->StringGrid1;
        if (Expected() == "design") {
            // The face the form was laid out in: its widths and the style's
            // margins, as drawn before the columns shared anything; the last
            // column takes what is left.
            QCOMPARE(grid->ColWidths().section(' ', 0, 3), QString("60 60 71 71"));
            QCOMPARE(grid->TextMargin(), -1);
        } else {
            QVERIFY(grid->ColWidths().section(' ', 0, 3) != "60 60 71 71");
        }
        ExpectWhole(grid, "once shown");
        TButton* const buttons[] = {window.Form->Button1, window.Form->Button2, window.Form->Button3};
        for (int i = 0; i < 12 && !QTest::currentTestFailed(); ++i) {
            MainWindow::Click(buttons[i * 7 / 3 % 3]);
            ExpectWhole(grid, QString("after move %1").arg(i + 1));
        }
    }

    // A font changed while the window shows shares the widths anew, and the
    // design widths come back with the face they were made for.
    void aNewFontSharesTheWidthsAnew()
    {
        MainWindow window;
        QVERIFY(window.Open());
        TStringGrid* grid = window.Form->StringGrid1;
        const QString shown = grid->ColWidths();
        QFont wide = grid->font();
        wide.setPixelSize(wide.pixelSize() * 3 / 2);
        grid->setFont(wide);
        QTRY_VERIFY(grid->ColWidths() != shown);
        ExpectWhole(grid, "in a larger size", "any");
        grid->setFont(window.Form->font());
        QTRY_COMPARE(grid->ColWidths(), shown);
    }
};

QTEST_MAIN(GridTextTest)
#include "grid_text_test.moc"
