// SPDX-License-Identifier: MIT
#include "BoardTexts.h"
#include "MainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <functional>

namespace {

// A hint's source that counts how often its hint is put together.
struct CountedSource {
    int Value = 0;
    mutable int Made = 0;
};

String CountedHint(const CountedSource& Source)
{
    ++Source.Made;
    return QString("value %1").arg(Source.Value);
}

}  // namespace

// What the board tells beyond its texts, on the offscreen platform: the
// tooltips behind the numbers as the user sees them, and what a screen reader
// is told about each control.
class BoardHelpTest : public QObject {
    Q_OBJECT

    MainWindow Window;
    TForm1*& Form = Window.Form;

    const MovePredictor& Game() const { return Form->Predictor; }

    void Play(const char* Moves)
    {
        for (const char* m = Moves; *m; ++m)
            QTest::mouseClick(*m == 'P' ? Form->Button1 : *m == 'L' ? Form->Button2 : Form->Button3, Qt::LeftButton);
    }

    // The tooltip that resting the pointer at Pos over Widget brings up.
    static QString ToolTipAt(QWidget* Widget, QPoint Pos)
    {
        // A tooltip that is up hides only after a delay, keeping its text:
        // put up a mark that any tooltip the event brings up replaces.
        const QString none = "(no tooltip)";
        QToolTip::showText(Widget->mapToGlobal(Pos), none, Widget);
        QHelpEvent event(QEvent::ToolTip, Pos, Widget->mapToGlobal(Pos));
        QApplication::sendEvent(Widget, &event);
        const QString shown = QToolTip::text();
        return shown == none ? QString() : shown;
    }

    QString CellToolTip(int Col, int Row) const
    {
        TStringGrid* grid = Form->StringGrid1;
        return ToolTipAt(grid->viewport(), grid->visualRect(grid->model()->index(Row, Col)).center());
    }

    static QString LabelToolTip(TLabel* Label) { return ToolTipAt(Label, Label->rect().center()); }

    QAccessibleTableInterface* GridTable() const
    {
        return QAccessible::queryAccessibleInterface(Form->StringGrid1)->tableInterface();
    }

private slots:
    void init() { QVERIFY(Window.Open()); }
    void cleanup() { Window.Close(); }

    void probabilityCellsShowTheirCountsAndThePrior()
    {
        // Three punches and a low kick, all after (Punch, Punch): the first
        // move follows the (Punch, Punch) of a fresh game.
        Play("PPPL");
        struct Case {
            int Col, Row;
            const char* Text;
            const char* Hint;
        };
        const Case cases[] = {
            {2, 1, "0.346", "36 / 104: after Punch, Punch you played Punch 3 times in 4, on a prior of 33 / 100"},
            {3, 1, "0.327", "34 / 104: after Punch, Punch you played Low Kick 1 time in 4, on a prior of 33 / 100"},
            {4, 1, "0.317", "33 / 104: after Punch, Punch you played High Kick 0 times in 4, on a prior of 33 / 100"},
            {3, 2, "0.330", "33 / 100: the prior alone, as you have not yet played after Punch, Low Kick"},
            {2, 6, "0.330", "33 / 100: the prior alone, as you have not yet played after Low Kick, High Kick"},
            {4, 9, "0.330", "33 / 100: the prior alone, as you have not yet played after High Kick, High Kick"},
        };
        QAccessibleTableInterface* table = GridTable();
        for (const Case& c : cases) {
            QCOMPARE(Form->StringGrid1->Cells(c.Col, c.Row), QString(c.Text));
            QCOMPARE(CellToolTip(c.Col, c.Row), QString(c.Hint));
            // A screen reader reads the same hint as the cell's description.
            QCOMPARE(table->cellAt(c.Row, c.Col)->text(QAccessible::Description), QString(c.Hint));
        }
        QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Description), QString());
    }

    void everyCellHintIsTheFractionOfItsText()
    {
        Play("LHPHHLPLLHPPH");
        int hinted = 0;
        for (int row = 1; row <= ContextCount; ++row) {
            for (int col = 2; col < 2 + MoveCount; ++col) {
                const QString hint = CellToolTip(col, row);
                const QStringList parts = hint.section(':', 0, 0).split(" / ");
                QCOMPARE(parts.size(), 2);
                const double shown = parts[0].toDouble() / parts[1].toDouble();
                QCOMPARE(Form->StringGrid1->Cells(col, row), QString::number(shown, 'f', 3));
                QCOMPARE(parts[1].toInt(), Game().ContextTotal(row - 1));
                ++hinted;
            }
        }
        QCOMPARE(hinted, 27);
        // Headings and the context columns explain themselves.
        for (const auto& [col, row] : {std::pair{0, 0}, {4, 0}, {0, 5}, {1, 9}})
            QCOMPARE(CellToolTip(col, row), QString());
    }

    // A new game predicts Punch, and a run of punches keeps it so; a tie, as
    // after a first kick, is broken at random, so no case plays past one.
    void ratesShowHitsAndMoves_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("hint");
        const QString chance = "; a random guess hits 1 in 3 on average";
        // One row a line, as a table reads.
        // clang-format off
        QTest::newRow("no move") << "" << "na" << "Prediction: no hit rate before your first move";
        QTest::newRow("one miss") << "L" << "0.000" << "Prediction: 0 hits in 1 move" + chance;
        QTest::newRow("one hit") << "P" << "1.000" << "Prediction: 1 hit in 1 move" + chance;
        QTest::newRow("two hits") << "PP" << "1.000" << "Prediction: 2 hits in 2 moves" + chance;
        QTest::newRow("then a miss") << "PPH" << "0.667" << "Prediction: 2 hits in 3 moves" + chance;
        QTest::newRow("a long run") << "PPPPPPPPPPL" << "0.909" << "Prediction: 10 hits in 11 moves" + chance;
        // clang-format on
    }

    void ratesShowHitsAndMoves()
    {
        QFETCH(QString, moves);
        QFETCH(QString, rate);
        QFETCH(QString, hint);
        Play(qPrintable(moves));
        QCOMPARE(Form->Label9->text(), rate);
        QCOMPARE(LabelToolTip(Form->Label9), hint);
        // What a screen reader is told after a move says the same rates.
        const QString told = rate == "na" ? "No hit rates before your first move."
                                          : "Prediction hit rate " + rate + ", random " + Form->Label10->text() + ".";
        QVERIFY2(MoveNotice(Game()).endsWith(told), qPrintable(MoveNotice(Game())));

        // The guess is drawn at random: its hits are read from the game.
        const int hits = Game().RandomHits();
        const int played = Game().MovesPlayed();
        QCOMPARE(played, moves.size());
        if (played == 0) {
            QCOMPARE(Form->Label10->text(), QString("na"));
            QCOMPARE(LabelToolTip(Form->Label10), QString("Random guess: no hit rate before your first move"));
            return;
        }
        const auto counted = [](int n, const char* one, const char* many) {
            return QString("%1 %2").arg(n).arg(n == 1 ? one : many);
        };
        QCOMPARE(Form->Label10->text(), QString::number(double(hits) / played, 'f', 3));
        QCOMPARE(LabelToolTip(Form->Label10), QString("Random guess: %1 in %2; on average it hits 1 in 3")
                                                  .arg(counted(hits, "hit", "hits"), counted(played, "move", "moves")));
    }

    void aNewGameTakesTheHintsBackToThePrior()
    {
        Play("HLH");
        QCOMPARE(
            CellToolTip(4, 8),
            QString("34 / 101: after High Kick, Low Kick you played High Kick 1 time in 1, on a prior of 33 / 100"));
        Form->FormActivate(Form);
        QCOMPARE(CellToolTip(4, 8),
                 QString("33 / 100: the prior alone, as you have not yet played after High Kick, Low Kick"));
        QCOMPARE(LabelToolTip(Form->Label9), QString("Prediction: no hit rate before your first move"));
        QCOMPARE(LabelToolTip(Form->Label10), QString("Random guess: no hit rate before your first move"));
    }

    void valuesAreNamedByTheirTextsAndSayWhatTheyShow()
    {
        // The hit rates tell their hits and moves too, as their tooltips do.
        const std::pair<QWidget*, const char*> described[] = {
            {Form->Label6, "the move before your last one"},
            {Form->Label5, "your last move"},
            {Form->Label8, "the predicted next move"},
            {Form->Label7, "the random guess of your next move"},
            {Form->Label9, "hit rate of the predictions. "},
            {Form->Label10, "hit rate of the random guesses. "},
            {Form->StringGrid1, "how often each move followed each pair of your moves"},
        };
        for (const char* moves : {"", "LH"}) {
            Play(moves);
            for (const auto& [control, description] : described) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                QVERIFY(accessible);
                auto* label = qobject_cast<TLabel*>(control);
                const bool rate = label == Form->Label9 || label == Form->Label10;
                QCOMPARE(accessible->text(QAccessible::Description),
                         description + (rate ? LabelToolTip(label) : QString()));
                if (label) {
                    QCOMPARE(accessible->role(), QAccessible::StaticText);
                    QCOMPARE(accessible->text(QAccessible::Name), label->text());
                }
            }
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(Form->Label5)->text(QAccessible::Name), QString("HighKick"));
        // Captions need no description.
        for (TLabel* caption : {Form->Label1, Form->Label2, Form->Label3, Form->Label4}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(caption);
            QCOMPARE(accessible->text(QAccessible::Name), caption->text());
            QCOMPARE(accessible->text(QAccessible::Description), QString());
        }
    }

    void theGridIsATableOfItsCells()
    {
        Play("PPL");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Form->StringGrid1);
        QCOMPARE(accessible->role(), QAccessible::Table);
        QAccessibleTableInterface* table = accessible->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 10);
        QCOMPARE(table->columnCount(), 5);
        for (const auto& [col, row] : {std::pair{0, 0}, {2, 0}, {1, 2}, {2, 1}, {3, 1}, {4, 9}}) {
            QAccessibleInterface* cell = table->cellAt(row, col);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), Form->StringGrid1->Cells(col, row));
        }
        QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name), QString("0.340"));
        // The headings name the columns, and each row's pair of moves names
        // the row, as Qt's table reads them from its header model.
        for (int col = 0; col < 5; ++col)
            QCOMPARE(table->columnDescription(col), Form->StringGrid1->Cells(col, 0));
        for (int row = 0; row < 10; ++row)
            QCOMPARE(table->rowDescription(row),
                     Form->StringGrid1->Cells(0, row) + " " + Form->StringGrid1->Cells(1, row));
        QCOMPARE(table->columnDescription(3), QString("C: Low Kick"));
        QCOMPARE(table->rowDescription(6), QString("Low Kick High Kick"));
    }

    // The marked row is the table's selection for a screen reader, and
    // nothing the player does selects anything else.
    void theMarkedRowIsSelectedAndStaysSo()
    {
        TStringGrid* grid = Form->StringGrid1;
        QAccessibleTableInterface* table = GridTable();
        const auto selected = [&] { return table->selectedRows(); };
        QCOMPARE(selected(), QList<int>{1});  // a new game's (Punch, Punch)
        Play("LH");
        QCOMPARE(grid->Row(), 6);
        QCOMPARE(selected(), QList<int>{6});
        for (int col = 0; col < 5; ++col) {
            QVERIFY(table->cellAt(6, col)->state().selected);
            QVERIFY(!table->cellAt(5, col)->state().selected);
        }

        const QPoint cell = grid->visualRect(grid->model()->index(3, 2)).center();
        const std::pair<const char*, std::function<void()>> attempts[] = {
            {"a click", [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell); }},
            {"a shift-click", [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell); }},
            {"a drag",
             [&] {
                 QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell);
                 QTest::mouseMove(grid->viewport(), cell + QPoint(90, 60));
                 QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell + QPoint(90, 60));
             }},
            {"arrows with shift", [&] { QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier); }},
            {"space", [&] { QTest::keyClick(grid, Qt::Key_Space); }},
            {"select all", [&] { QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier); }},
            {"a screen reader's row selection", [&] { QVERIFY(!table->selectRow(3)); }},
            {"a screen reader's toggle",
             [&] {
                 QAccessibleInterface* other = table->cellAt(3, 2);
                 other->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
             }},
        };
        for (const auto& [what, attempt] : attempts) {
            attempt();
            QVERIFY2(selected() == QList<int>{6}, what);
            QVERIFY2(table->selectedCellCount() == 5, what);
        }
        QCOMPARE(grid->Row(), 6);
    }

    void aScreenReaderPressesTheButtons()
    {
        const std::pair<TButton*, Move> buttons[] = {
            {Form->Button3, Move::HighKick}, {Form->Button1, Move::Punch}, {Form->Button2, Move::LowKick}};
        int played = 0;
        for (const auto& [button, move] : buttons) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), button->text());
            QCOMPARE(accessible->text(QAccessible::Description), QString(GridText[Code(move)]));
            QVERIFY(accessible->state().focusable);
            // The press is animated: the click comes a moment later.
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            ++played;
            QTRY_COMPARE(Game().MovesPlayed(), played);
            QCOMPARE(Game().MoveB(), move);
        }
    }

    // A hint is put together when a tooltip or a screen reader asks for it,
    // from its source as it is then, however often it was set before.
    void hintsAreMadeWhenRead()
    {
        CountedSource source;
        TStringGrid grid;
        TLabel label;
        label.setAccessibleDescription("what it shows");
        label.SetCaption("0.500");
        grid.SetCells(2, 1, "0.500");
        for (int refresh = 0; refresh < 100; ++refresh) {
            grid.SetCellHints(2, 1, TDeferredText::Of<&CountedHint>(source));
            label.SetHint(TDeferredText::Of<&CountedHint>(source));
        }
        grid.show();
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid) && QTest::qWaitForWindowExposed(&label));
        QCOMPARE(source.Made, 0);

        const QPoint cell = grid.visualRect(grid.model()->index(1, 2)).center();
        const std::pair<const char*, std::function<QString()>> readers[] = {
            {"the cell's tooltip", [&] { return ToolTipAt(grid.viewport(), cell); }},
            {"the cell's description",
             [&] {
                 QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
                 return table->tableInterface()->cellAt(1, 2)->text(QAccessible::Description);
             }},
            {"the label's tooltip", [&] { return LabelToolTip(&label); }},
            {"the label's description",
             [&] { return QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Description); }},
        };
        for (const auto& [what, read] : readers) {
            ++source.Value;
            const int made = source.Made;
            const QString text = read();
            QVERIFY2(text.endsWith(QString("value %1").arg(source.Value)), what);
            QVERIFY2(source.Made > made, what);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Description),
                 QString("what it shows. value %1").arg(source.Value));
    }

    void aCellsHintIsItsOwn()
    {
        TStringGrid grid;
        grid.setObjectName("Grid");
        QCOMPARE(grid.CellHints(3, 3), QString());
        grid.SetCellHints(3, 3, "a hint");  // a cell never written
        QCOMPARE(grid.Cells(3, 3), QString());
        grid.SetCells(3, 3, "text");
        QCOMPARE(grid.CellHints(3, 3), QString("a hint"));
        QCOMPARE(grid.CellHints(3, 2), QString());
        grid.SetCellHints(3, 3, QString());
        QCOMPARE(grid.Cells(3, 3), QString("text"));
        QCOMPARE(grid.CellHints(3, 3), QString());
        for (const auto& [col, row] : {std::pair{5, 0}, {0, 5}, {-1, 0}, {0, -1}}) {
            QVERIFY_THROWS_EXCEPTION(Exception, grid.SetCellHints(col, row, "x"));
            QVERIFY_THROWS_EXCEPTION(Exception, grid.SetCells(col, row, "x"));
        }
    }
};

QTEST_MAIN(BoardHelpTest)

#include "board_help_test.moc"
