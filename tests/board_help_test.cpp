// SPDX-License-Identifier: MIT
#include "BoardTexts.h"
#include "MainWindow.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <QCursor>
#include <QSet>
#include <utility>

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

    // What assistive tools are told, as Qt's bridge to them would be.
    struct Told {
        QAccessible::Event Type;
        QAccessible::Role Role;
        QString Name, ChildName;
        bool ChildShowing;
        int Row, Col;
    };
    static inline QList<Told> Heard;

    static void Listen(QAccessibleEvent* Event)
    {
        QAccessibleInterface* source = Event->accessibleInterface();
        if (!source)
            return;
        QAccessibleInterface* child = source->childCount() ? source->child(0) : nullptr;
        QAccessibleTableCellInterface* cell = source->tableCellInterface();
        Heard.append({Event->type(), source->role(), source->text(QAccessible::Name),
                      child ? child->text(QAccessible::Name) : QString(), child && !child->state().invisible,
                      cell ? cell->rowIndex() : -1, cell ? cell->columnIndex() : -1});
    }

    // The texts of the notifications shown since the last call.
    static QStringList Notices()
    {
        QStringList notices;
        for (const Told& told : std::exchange(Heard, {}))
            if (told.Type == QAccessible::ObjectShow && told.Role == QAccessible::Notification) {
                // The text is the showing child's: the name is left empty so
                // that braille and the history have what it does not hold.
                if (told.Name.isEmpty() && told.ChildShowing)
                    notices << told.ChildName;
                else
                    notices << "named " + told.Name + ", its child " + told.ChildName;
            }
        return notices;
    }

    static QString Outcome(bool Hit) { return Hit ? "hit" : "missed"; }

    // Qt tells the handler of every accessibility event, and the board
    // finds an assistive tool listening.
    static void ListenAsAScreenReader(bool On = true)
    {
        QAccessible::installUpdateHandler(On ? &Listen : nullptr);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(On);
    }

private slots:
    void init() { QVERIFY(Window.Open()); }
    void cleanup()
    {
        ListenAsAScreenReader(false);
        Heard.clear();
        Window.Close();
    }

    // After every move, however it is played, a screen reader is told
    // whether the prediction and the guess pending before it were right, and
    // the new prediction; a new game tells nothing.
    void eachMoveIsAnnouncedInAFewWords()
    {
        ListenAsAScreenReader();
        TButton* const buttons[] = {Form->Button1, Form->Button2, Form->Button3};
        const std::pair<const char*, std::function<void(TButton*)>> ways[] = {
            {"the mouse", [](TButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
            {"Space", [](TButton* b) { QTest::keyClick(b, Qt::Key_Space); }},
            {"Return", [](TButton* b) { QTest::keyClick(b, Qt::Key_Return); }},
            {"Enter", [](TButton* b) { QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier); }},
            {"the press action",
             [](TButton* b) {
                 QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(
                     QAccessibleActionInterface::pressAction());
             }},
        };
        // Each outcome pair at least once: the move is picked to give the one
        // still missing where the pending prediction and guess allow it.
        QSet<QString> outcomes;
        int played = 0;
        for (int round = 0; round < 60 && (outcomes.size() < 4 || round < 10); ++round) {
            const Move predicted = Game().Prediction();
            const Move guessed = Game().RandomGuess();
            Move move = MoveFromCode(round % MoveCount);
            for (int code = 0; code < MoveCount; ++code) {
                const Move m = MoveFromCode(code);
                if (!outcomes.contains(Outcome(m == predicted) + Outcome(m == guessed))) {
                    move = m;
                    break;
                }
            }
            const auto& [way, press] = ways[round % std::size(ways)];
            Notices();
            buttons[Code(move)]->setFocus();
            press(buttons[Code(move)]);
            ++played;
            QTRY_COMPARE(Game().MovesPlayed(), played);
            const QString want = QString("%1 %2, next %3")
                                     .arg(move == predicted ? "Right" : "Wrong", move == guessed ? "right" : "wrong",
                                          GridText[Code(Game().Prediction())]);
            QCOMPARE(Notices(), QStringList{want});
            outcomes << Outcome(move == predicted) + Outcome(move == guessed);
            Q_UNUSED(way);
        }
        QCOMPARE(outcomes.size(), 4);
        Form->FormActivate(Form);
        QCOMPARE(Notices(), QStringList());
    }

    // Return and Enter play a focused button once a press, as Space does,
    // however long the key is held; the button is never drawn as a default.
    void returnAndEnterPressTheFocusedButtonOnce()
    {
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
        int played = 0;
        for (const auto& [key, modifiers] : keys) {
            TButton* button = Form->Button2;
            button->setFocus();
            QTest::keyPress(button, key, modifiers);
            QVERIFY(button->isDown());
            // What a held key sends: repeated presses and releases.
            for (int repeat = 0; repeat < 4; ++repeat)
                for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                    QKeyEvent event(type, key, modifiers, QString(), true);
                    QApplication::sendEvent(button, &event);
                }
            QCOMPARE(Game().MovesPlayed(), played);
            QTest::keyRelease(button, key, modifiers);
            QCOMPARE(Game().MovesPlayed(), ++played);
            QCOMPARE(Game().MoveB(), Move::LowKick);
            QVERIFY(!button->isDown());
            for (TButton* b : {Form->Button1, Form->Button2, Form->Button3})
                QVERIFY(!b->isDefault() && !b->autoDefault());
        }
        // Other keys still do what Qt's button does with them: nothing here.
        QTest::keyClick(Form->Button2, Qt::Key_A);
        QCOMPARE(Game().MovesPlayed(), played);
    }

    // Every cell of the marked row says first that it is the current pair,
    // and no other cell says so; after a move a screen reader is told of each
    // cell that now reads otherwise, by one event, and of no other.
    void theMarkedRowSaysItIsTheCurrentPair()
    {
        ListenAsAScreenReader();
        const QString mark = "the current pair, your last two moves";
        QAccessibleTableInterface* table = GridTable();
        const auto reading = [&] {
            QList<QString> cells;
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 5; ++c)
                    cells << table->cellAt(r, c)->text(QAccessible::Name) + '|' +
                                 table->cellAt(r, c)->text(QAccessible::Description);
            return cells;
        };
        for (const char* moves : {"", "L", "H", "P", "P"}) {
            const QList<QString> before = reading();
            Heard.clear();
            Play(moves);
            const int row = Form->StringGrid1->Row();
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 5; ++c) {
                    const QString description = table->cellAt(r, c)->text(QAccessible::Description);
                    const QString said = r > 0 && c >= 2 ? CellHint(Game(), r - 1, c - 2, true) : QString();
                    QCOMPARE(description, r != row ? said : said.isEmpty() ? mark : mark + ". " + said);
                }
            }
            QList<std::pair<int, int>> told, changed;
            for (const Told& t : Heard)
                if (t.Row >= 0)
                    told << std::pair{t.Row, t.Col};
            const QList<QString> after = reading();
            for (int i = 0; i < after.size(); ++i)
                if (after[i] != before[i])
                    changed << std::pair{i / 5, i % 5};
            QCOMPARE(told, changed);
        }
        QCOMPARE(Form->StringGrid1->Row(), 1);  // after Punch, Punch
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Description), mark);
    }

    // A tooltip left open over a number, or over a hit rate, follows what
    // it tells after a move that moved no pointer.
    void anOpenTooltipFollowsAMove()
    {
        TStringGrid* grid = Form->StringGrid1;
        const QPoint cell = grid->visualRect(grid->model()->index(1, 3)).center();
        struct Case {
            const char* What;
            QWidget* Under;
            QPoint At;
            std::function<QString()> Hint;
        };
        const Case cases[] = {
            {"a cell", grid->viewport(), cell, [&] { return grid->CellHints(3, 1); }},
            {"a rate", Form->Label9, Form->Label9->rect().center(), [&] { return Form->Label9->Hint(); }},
        };
        Form->Button1->setFocus();  // a change of focus closes a tooltip
        for (const Case& c : cases) {
            QCursor::setPos(c.Under->mapToGlobal(c.At));
            const QString before = ToolTipAt(c.Under, c.At);
            QVERIFY2(!before.isEmpty(), c.What);
            QTest::keyClick(Form->Button1, Qt::Key_Space);  // Punch after Punch, Punch
            QVERIFY2(QToolTip::isVisible(), c.What);
            QVERIFY2(QToolTip::text() != before, c.What);
            QCOMPARE(QToolTip::text(), c.Hint());
        }
        QCOMPARE(Game().MovesPlayed(), 2);
    }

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
            // A screen reader reads the hint in words as the cell's
            // description, after what the marked row says of itself.
            const QString mark = c.Row == Form->StringGrid1->Row() ? "the current pair, your last two moves. " : "";
            QCOMPARE(table->cellAt(c.Row, c.Col)->text(QAccessible::Description),
                     mark + QString(c.Hint).replace(" / ", " of ").replace(": ", ", "));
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
        // The hit rates' counts are the buttons' to tell, in words.
        const std::pair<QWidget*, const char*> described[] = {
            {Form->Label6, "the move before your last one"},
            {Form->Label5, "your last move"},
            {Form->Label8, "the predicted next move"},
            {Form->Label7, "the random guess of your next move"},
            {Form->Label9, "hit rate of the predictions"},
            {Form->Label10, "hit rate of the random guesses"},
            {Form->StringGrid1, "how often each move followed each pair of your moves"},
        };
        for (const char* moves : {"", "LH"}) {
            Play(moves);
            for (const auto& [control, description] : described) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                QVERIFY(accessible);
                QCOMPARE(accessible->text(QAccessible::Description), QString(description));
                if (auto* label = qobject_cast<TLabel*>(control)) {
                    QCOMPARE(accessible->role(), QAccessible::StaticText);
                    // "na" is named by what it stands for, and only while shown.
                    QCOMPARE(accessible->text(QAccessible::Name),
                             label->text() == "na" ? QString("not available") : label->text());
                }
            }
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(Form->Label5)->text(QAccessible::Name), QString("HighKick"));
        // Read alone, each value is labelled by the caption beside it, and
        // each caption labels the values of its row.
        const auto related = [](TLabel* Label, QAccessible::Relation Relation) {
            QStringList names;
            for (const auto& [other, relation] : QAccessible::queryAccessibleInterface(Label)->relations(Relation))
                if (relation == Relation)
                    names << other->object()->objectName();
            return names;
        };
        const std::pair<TLabel*, QStringList> captions[] = {
            {Form->Label4, {"Label6"}},
            {Form->Label3, {"Label5"}},
            {Form->Label1, {"Label8", "Label9"}},
            {Form->Label2, {"Label7", "Label10"}},
        };
        for (const auto& [caption, values] : captions) {
            QStringList labelled = related(caption, QAccessible::Labelled);
            labelled.sort();
            QStringList want = values;
            want.sort();
            QCOMPARE(labelled, want);
            QCOMPARE(related(caption, QAccessible::Label), QStringList());
            for (const QString& value : values) {
                auto* label = Form->findChild<TLabel*>(value);
                QCOMPARE(related(label, QAccessible::Label), QStringList{caption->objectName()});
                QCOMPARE(related(label, QAccessible::Labelled), QStringList());
            }
        }
        // Captions need no description, and are named without the colon a
        // screen reader would read out.
        const std::pair<TLabel*, const char*> named[] = {
            {Form->Label1, "Prediction"}, {Form->Label2, "Random guess"}, {Form->Label3, "B"}, {Form->Label4, "A"}};
        for (const auto& [caption, name] : named) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(caption);
            QCOMPARE(accessible->text(QAccessible::Name), QString(name));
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
        for (const auto& [col, row] : {std::pair{1, 2}, {2, 1}, {3, 1}, {4, 9}}) {
            QAccessibleInterface* cell = table->cellAt(row, col);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), Form->StringGrid1->Cells(col, row));
        }
        QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name), QString("0.340"));
        // The columns and their headings are named as they are said, "then
        // Low Kick" where the grid shows "C: Low Kick", and each row's pair of
        // moves names the row, as Qt's table reads them from its header model.
        const QStringList columns{"A", "B", "then Punch", "then Low Kick", "then High Kick"};
        for (int col = 0; col < 5; ++col) {
            QCOMPARE(table->columnDescription(col), columns[col]);
            QCOMPARE(table->cellAt(0, col)->text(QAccessible::Name), columns[col]);
        }
        for (int row = 0; row < 10; ++row)
            QCOMPARE(table->rowDescription(row),
                     Form->StringGrid1->Cells(0, row) + ", " + Form->StringGrid1->Cells(1, row));
        QCOMPARE(Form->StringGrid1->Cells(3, 0), QString("C: Low Kick"));
        QCOMPARE(table->rowDescription(6), QString("Low Kick, High Kick"));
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
            {"a screen reader's unselect of the row", [&] { table->unselectRow(6); }},
            {"a screen reader's unselect of a column", [&] { table->unselectColumn(2); }},
            {"a screen reader's toggle, which no cell offers",
             [&] { QVERIFY(!table->cellAt(3, 2)->actionInterface() && !table->cellAt(6, 2)->actionInterface()); }},
        };
        for (const auto& [what, attempt] : attempts) {
            attempt();
            QVERIFY2(selected() == QList<int>{6}, what);
            QVERIFY2(table->selectedCellCount() == 5, what);
        }
        QCOMPARE(grid->Row(), 6);
        // After a move that keeps the pair as it was, the row is still the
        // selection, whatever a screen reader did to it.
        Play("HH");
        QCOMPARE(grid->Row(), 9);
        table->unselectRow(9);
        Play("H");
        QCOMPARE(grid->Row(), 9);
        QCOMPARE(selected(), QList<int>{9});
    }

    // Each press is one move, at once, however quickly the next comes; each
    // button gives what it plays, then the game's state in words.
    void aScreenReaderPressesTheButtons()
    {
        const std::pair<TButton*, Move> buttons[] = {
            {Form->Button3, Move::HighKick}, {Form->Button1, Move::Punch}, {Form->Button2, Move::LowKick}};
        int played = 0;
        for (const auto& [button, move] : buttons) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), button->text());
            QCOMPARE(accessible->text(QAccessible::Description),
                     QString(GridText[Code(move)]) + ". " + GameStatus(Game()));
            QVERIFY(accessible->state().focusable);
            QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            for (int press = 0; press < 3; ++press) {
                accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QCOMPARE(Game().MovesPlayed(), ++played);
                QCOMPARE(Game().MoveB(), move);
            }
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(Form->Button1)->text(QAccessible::Description),
                 QString("Punch. Prediction %1, right %2 of 9 times. Random guess right %3 of 9 times")
                     .arg(GridText[Code(Game().Prediction())])
                     .arg(Game().PredictionHits())
                     .arg(Game().RandomHits()));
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
            grid.SetCellHints(2, 1, [&source] { return CountedHint(source); });
            label.SetHint([&source] { return CountedHint(source); });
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
        };
        for (const auto& [what, read] : readers) {
            ++source.Value;
            const int made = source.Made;
            const QString text = read();
            QVERIFY2(text.endsWith(QString("value %1").arg(source.Value)), what);
            QVERIFY2(source.Made > made, what);
        }
        // A label's description is what it shows, without its hint.
        QCOMPARE(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Description),
                 QString("what it shows"));
    }

    void aCellsHintIsItsOwn()
    {
        TStringGrid grid;
        grid.setObjectName("Grid");
        QCOMPARE(grid.CellHints(3, 3), QString());
        grid.SetCellHints(3, 3, [] { return QString("a hint"); });  // a cell never written
        QCOMPARE(grid.Cells(3, 3), QString());
        grid.SetCells(3, 3, "text");
        QCOMPARE(grid.CellHints(3, 3), QString("a hint"));
        QCOMPARE(grid.CellHints(3, 2), QString());
        grid.SetCellHints(3, 3, {});
        QCOMPARE(grid.Cells(3, 3), QString("text"));
        QCOMPARE(grid.CellHints(3, 3), QString());
        for (const auto& [col, row] : {std::pair{5, 0}, {0, 5}, {-1, 0}, {0, -1}}) {
            QVERIFY_THROWS_EXCEPTION(Exception, grid.SetCellHints(col, row, [] { return QString("x"); }));
            QVERIFY_THROWS_EXCEPTION(Exception, grid.SetCells(col, row, "x"));
        }
    }
};

QTEST_MAIN(BoardHelpTest)

#include "board_help_test.moc"
