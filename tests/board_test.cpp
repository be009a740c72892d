// SPDX-License-Identifier: MIT
#include "BoardTexts.h"
#include "MainWindow.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QPalette>
#include <QScrollBar>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

// What the board shows, read from the widgets, after activations and clicks
// on the offscreen platform. CTest runs it once per locale and says which
// decimal mark the numbers must show.
class BoardTest : public QObject {
    Q_OBJECT

    static QString Num(const char* text)
    {
        const char* mark = std::getenv("EXPECTED_DECIMAL_MARK");
        return QString(text).replace('.', QString::fromUtf8(mark ? mark : "."));
    }

    MainWindow Window;
    TForm1*& Form = Window.Form;

    QString Cell(int col, int row) const
    {
        return Form->StringGrid1->model()->index(row, col).data(Qt::DisplayRole).toString();
    }

    QStringList Row(int row) const
    {
        QStringList cells;
        for (int col = 0; col < 5; ++col)
            cells << Cell(col, row);
        return cells;
    }

    QStringList Probabilities(int row) const { return Row(row).mid(2); }

    // The button of the move whose value-label text is `move`.
    TButton* ButtonFor(const QString& move) const
    {
        return move == "Punch" ? Form->Button1 : move == "LowKick" ? Form->Button2 : Form->Button3;
    }

    static void Play(TButton* button) { MainWindow::Click(button); }

    void ExpectHeadingsAndRowLabels()
    {
        QCOMPARE(Row(0), (QStringList{"A", "B", "C: Punch", "C: Low Kick", "C: High Kick"}));
        const QString moves[] = {"Punch", "Low Kick", "High Kick"};
        for (int r = 1; r <= 9; ++r) {
            QCOMPARE(Cell(0, r), moves[(r - 1) / 3]);
            QCOMPARE(Cell(1, r), moves[(r - 1) % 3]);
        }
    }

    void ExpectFreshBoard()
    {
        ExpectHeadingsAndRowLabels();
        for (int r = 1; r <= 9; ++r)
            QCOMPARE(Probabilities(r), (QStringList{Num("0.330"), Num("0.330"), Num("0.330")}));
        QCOMPARE(Form->Label6->text(), QString("Punch"));
        QCOMPARE(Form->Label5->text(), QString("Punch"));
        QCOMPARE(Form->Label9->text(), QString("na"));
        QCOMPARE(Form->Label10->text(), QString("na"));
    }

    // Each cell's colours as drawn: its background is the colour it shows
    // most, its text the pixel farthest from that.
    struct Drawn {
        QColor Background, Text;
    };

    static Drawn CellColours(const QImage& image, const QRect& cell)
    {
        QMap<QRgb, int> seen;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ++seen[image.pixel(x, y)];
        QRgb background = seen.firstKey();
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.value() > seen[background])
                background = it.key();
        QRgb text = background;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (Distance(it.key(), background) > Distance(text, background))
                text = it.key();
        return {QColor(background), QColor(text)};
    }

    static int Distance(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }

private slots:
    void init() { QVERIFY(Window.Open()); }
    void cleanup() { Window.Close(); }

    void afterTheFirstActivation()
    {
        ExpectFreshBoard();
        QCOMPARE(Form->Label8->text(), QString("Punch"));
        QCOMPARE(Form->Label7->text(), QString("Punch"));
        for (TLabel* label : Form->findChildren<TLabel*>())
            QVERIFY2(!label->text().startsWith("Label") && label->text() != "A" && label->text() != "B",
                     qPrintable(label->objectName() + " still shows " + label->text()));
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 5; ++c)
                QVERIFY(!Cell(c, r).isEmpty());
    }

    void afterOnePunch()
    {
        const QString prediction = Form->Label8->text();
        const QString guess = Form->Label7->text();
        Play(Form->Button1);
        QCOMPARE(Probabilities(1), (QStringList{Num("0.337"), Num("0.327"), Num("0.327")}));
        for (int r = 2; r <= 9; ++r)
            QCOMPARE(Probabilities(r), (QStringList{Num("0.330"), Num("0.330"), Num("0.330")}));
        QCOMPARE(Form->Label6->text(), QString("Punch"));
        QCOMPARE(Form->Label5->text(), QString("Punch"));
        QCOMPARE(Form->Label8->text(), QString("Punch"));  // 34 against 33 and 33
        QCOMPARE(Form->Label9->text(), QString(prediction == "Punch" ? Num("1.000") : Num("0.000")));
        QCOMPARE(Form->Label10->text(), QString(guess == "Punch" ? Num("1.000") : Num("0.000")));
    }

    void afterOneLowKick()
    {
        Play(Form->Button2);
        QCOMPARE(Probabilities(1), (QStringList{Num("0.327"), Num("0.337"), Num("0.327")}));
        QCOMPARE(Form->Label6->text(), QString("Punch"));
        QCOMPARE(Form->Label5->text(), QString("LowKick"));
        QCOMPARE(Cell(1, 2), QString("Low Kick"));  // the new context's row names B with a space
        QCOMPARE(Form->StringGrid1->Row(), 2);      // and is the one marked
    }

    void historyShiftsWithEachClick()
    {
        const std::tuple<TButton*, const char*, const char*> steps[] = {
            {Form->Button2, "Punch", "LowKick"},
            {Form->Button3, "LowKick", "HighKick"},
            {Form->Button1, "HighKick", "Punch"},
        };
        for (const auto& [button, a, b] : steps) {
            Play(button);
            QCOMPARE(Form->Label6->text(), QString(a));
            QCOMPARE(Form->Label5->text(), QString(b));
        }
    }

    void theLabelsShowTheNewPendingPredictionAndGuess()
    {
        const TButton* buttons[] = {Form->Button2, Form->Button3, Form->Button3, Form->Button1, Form->Button2};
        for (const TButton* button : buttons) {
            Play(const_cast<TButton*>(button));
            const char* texts[] = {"Punch", "LowKick", "HighKick"};
            QCOMPARE(Form->Label8->text(), QString(texts[Code(Form->Predictor.Prediction())]));
            QCOMPARE(Form->Label7->text(), QString(texts[Code(Form->Predictor.RandomGuess())]));
        }
    }

    void anActivationAfterSomeMoves()
    {
        Play(Form->Button3);
        Play(Form->Button2);
        Play(Form->Button2);
        const QString prediction = Form->Label8->text();
        const QString guess = Form->Label7->text();
        Window.ActivateAgain();
        ExpectFreshBoard();
        QCOMPARE(Form->Label8->text(), prediction);
        QCOMPARE(Form->Label7->text(), guess);
        QCOMPARE(Form->StringGrid1->Row(), 1);
    }

    void rates_data()
    {
        QTest::addColumn<QString>("hits");  // per move: 1 plays the predicted move, 0 another one
        QTest::addColumn<QString>("rate");
        // One row a line, as a table reads.
        // clang-format off
        QTest::newRow("none of three") << "000" << Num("0.000");
        QTest::newRow("one of three") << "010" << Num("0.333");
        QTest::newRow("two of three") << "110" << Num("0.667");
        QTest::newRow("all three") << "111" << Num("1.000");
        // clang-format on
    }

    void rates()
    {
        QFETCH(QString, hits);
        QFETCH(QString, rate);
        const QStringList moves{"Punch", "LowKick", "HighKick"};
        int randomHits = 0;
        for (QChar hit : hits) {
            const QString predicted = Form->Label8->text();
            const QString guessed = Form->Label7->text();
            QString move = predicted;
            if (hit == '0')
                for (const QString& m : moves)
                    if (m != predicted && (m != guessed || move == predicted))
                        move = m;
            randomHits += move == guessed;
            Play(ButtonFor(move));
        }
        QCOMPARE(Form->Label9->text(), rate);
        const QString randomRates[] = {Num("0.000"), Num("0.333"), Num("0.667"), Num("1.000")};
        QCOMPARE(Form->Label10->text(), randomRates[randomHits]);
    }

    // A rate goes to the conversion in extended precision: of 2000 moves, 1
    // and 9 hits are exact halves (0.0005, 0.0045) as a fraction, and round
    // down and up as the nearest long double lies below and above them. The
    // nearest double and float lie on the other side of both, and truncation
    // gives 0.004 for the second.
    void ratesInExtendedPrecision_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("rate");
        // clang-format off
        QTest::newRow("1 in 2000") << 1 << Num("0.000");
        QTest::newRow("9 in 2000") << 9 << Num("0.005");
        // clang-format on
    }

    void ratesInExtendedPrecision()
    {
        QFETCH(int, hits);
        QFETCH(QString, rate);
        const QStringList moves{"Punch", "LowKick", "HighKick"};
        int placed = 0;
        for (int n = 0; n < 2000; ++n) {
            const QString predicted = Form->Label8->text();
            const QString guessed = Form->Label7->text();
            // A hit scores both at once; every other move misses both.
            QString move = predicted;
            if (placed < hits && predicted == guessed)
                ++placed;
            else
                for (const QString& m : moves)
                    if (m != predicted && m != guessed)
                        move = m;
            Play(ButtonFor(move));
        }
        QCOMPARE(placed, hits);
        QCOMPARE(Form->Predictor.MovesPlayed(), 2000);
        QCOMPARE(Form->Label9->text(), rate);
        QCOMPARE(Form->Label10->text(), rate);
    }

    // A rate's text at the limits of the nearest thousandth: at its ends, a
    // thousandth in from them, either side of a half thousandth (in extended
    // precision, where 1999 in 2000 lies below 0.9995), on a half that is
    // exact in binary (ties go to the even digit) and at the counters' limit.
    void rateTextsAtTheLimits_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("text");
        constexpr int most = std::numeric_limits<std::int32_t>::max();
        // clang-format off
        QTest::newRow("none in one")         << 0        << 1    << Num("0.000");
        QTest::newRow("one in one")          << 1        << 1    << Num("1.000");
        QTest::newRow("1 in 1000")           << 1        << 1000 << Num("0.001");
        QTest::newRow("999 in 1000")         << 999      << 1000 << Num("0.999");
        QTest::newRow("1 in 2000")           << 1        << 2000 << Num("0.000");
        QTest::newRow("9 in 2000")           << 9        << 2000 << Num("0.005");
        QTest::newRow("1999 in 2000")        << 1999     << 2000 << Num("0.999");
        QTest::newRow("1 in 16")             << 1        << 16   << Num("0.062");
        QTest::newRow("3 in 16")             << 3        << 16   << Num("0.188");
        QTest::newRow("1 in the most")       << 1        << most << Num("0.000");
        QTest::newRow("all but one of most") << most - 1 << most << Num("1.000");
        // clang-format on
    }

    void rateTextsAtTheLimits()
    {
        QFETCH(int, hits);
        QFETCH(int, moves);
        QFETCH(QString, text);
        QCOMPARE(RateText(hits, moves), text);
    }

    void aRefreshRestoresWhatWasOverwritten()
    {
        for (int c = 0; c < 5; ++c)
            Form->StringGrid1->SetCells(c, 0, "x");
        Form->StringGrid1->SetCells(0, 5, "");
        Form->StringGrid1->SetCells(1, 9, "y");
        Form->StringGrid1->SetCells(3, 4, "z");
        // Written past the grid, on its cells themselves.
        Form->StringGrid1->item(2, 0)->setText("w");
        Form->StringGrid1->item(6, 4)->setData(Qt::EditRole, "v");
        Form->Label9->SetCaption("Label9");
        Play(Form->Button1);
        ExpectHeadingsAndRowLabels();
        QCOMPARE(Cell(3, 4), Num("0.330"));
        QCOMPARE(Cell(4, 6), Num("0.330"));
        QVERIFY(Form->Label9->text() != "Label9");
    }

    void cellColoursComeFromThePalette_data()
    {
        QTest::addColumn<QString>("moves");  // buttons clicked after the first activation
        QTest::addColumn<int>("marked");     // the row of the context the next prediction comes from
        // clang-format off
        QTest::newRow("fresh")            << ""   << 1;
        QTest::newRow("after LK")         << "2"  << 2;
        QTest::newRow("after HK, HK")     << "33" << 9;
        // clang-format on
    }

    // The heading row in the button face's colours, the marked row in the
    // selection's, every other cell in the text's on the base colour, read
    // from the pixels in a palette that gives each its own colour.
    void cellColoursComeFromThePalette()
    {
        QFETCH(QString, moves);
        QFETCH(int, marked);
        QPalette palette = Form->palette();
        palette.setColor(QPalette::Base, QColor(255, 255, 255));
        palette.setColor(QPalette::Text, QColor(0, 0, 0));
        palette.setColor(QPalette::Button, QColor(176, 208, 176));
        palette.setColor(QPalette::ButtonText, QColor(144, 0, 0));
        palette.setColor(QPalette::Window, QColor(208, 192, 160));
        palette.setColor(QPalette::WindowText, QColor(0, 0, 160));
        palette.setColor(QPalette::Highlight, QColor(32, 64, 128));
        palette.setColor(QPalette::HighlightedText, QColor(255, 255, 96));
        palette.setColor(QPalette::AlternateBase, QColor(224, 224, 255));
        Form->setPalette(palette);
        for (QChar button : moves)
            Play(button == '1' ? Form->Button1 : button == '2' ? Form->Button2 : Form->Button3);
        // The focus, which tints the grid's current cell, on a button.
        Form->Button1->setFocus();

        TStringGrid* grid = Form->StringGrid1;
        const QImage image = grid->viewport()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 5; ++c) {
                const QRect cell = grid->visualRect(grid->model()->index(r, c));
                const Drawn drawn =
                    CellColours(image, QRect(cell.topLeft() * ratio, cell.size() * ratio).adjusted(1, 1, -1, -1));
                const auto [background, text] = r == 0 ? std::pair(QPalette::Button, QPalette::ButtonText)
                                                : r == marked
                                                    ? std::pair(QPalette::Highlight, QPalette::HighlightedText)
                                                    : std::pair(QPalette::Base, QPalette::Text);
                const QString where = QString("cell %1, %2 (%3)").arg(c).arg(r).arg(Cell(c, r));
                QVERIFY2(drawn.Background == palette.color(background),
                         qPrintable(where + " is drawn on " + drawn.Background.name()));
                // Antialiasing leaves a stroke a shade off its colour.
                QVERIFY2(Distance(drawn.Text, palette.color(text)) <= 48,
                         qPrintable(where + " has its text in " + drawn.Text.name()));
            }
        }
    }

    void everyCellIsInViewAndShowsWhole()
    {
        Play(Form->Button3);
        TStringGrid* grid = Form->StringGrid1;
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        const QFontMetrics fm(grid->font());
        const int padding = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 5; ++c) {
                const QRect cell = grid->visualRect(grid->model()->index(r, c));
                QVERIFY2(grid->viewport()->rect().contains(cell), qPrintable(QString("cell %1,%2").arg(c).arg(r)));
                QVERIFY2(fm.horizontalAdvance(Cell(c, r)) + padding <= cell.width(), qPrintable(Cell(c, r)));
                QVERIFY(fm.height() <= cell.height());
            }
        }
        for (TLabel* label : {Form->Label5, Form->Label6, Form->Label7, Form->Label8, Form->Label9, Form->Label10})
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
    }
};

QTEST_MAIN(BoardTest)

#include "board_test.moc"
