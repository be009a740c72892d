// SPDX-License-Identifier: MIT
#include "Design.h"
#include "MainWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <string_view>
#include <utility>

// The main window on the offscreen platform, driven through real mouse clicks
// and keyboard presses.
class WindowTest : public QObject {
    Q_OBJECT

    MainWindow Window;
    // A reference to the pointer itself, so after each Open it reads whatever form the window
    // holds then; a copied pointer would keep the value from construction.
    TForm1*& Form = Window.Form;

    // Read-only, so the tests can change the game just through the window. It goes through Form,
    // so it needs an open window.
    const MovePredictor& Game() const { return Form->Predictor; }

    // A failing check returns from this helper and not from the test that called it, which runs on
    // though already marked failed; where tells the calls apart in the message.
    void ExpectReset(const char* where)
    {
        for (int c = 0; c < ContextCount; ++c) {
            // The total is 100 while the three counts add up to 99, so the total is a figure of
            // its own; 33 of 100 gives the 0.33 that firstShowResetsBeforeAnyClick expects.
            QVERIFY2(Game().ContextTotal(c) == 100, where);
            for (Move m : {Move::Punch, Move::LowKick, Move::HighKick})
                QVERIFY2(Game().OutcomeCount(c, m) == 33, where);
        }
        // Both remembered moves go back to Punch, so the first move after a reset is counted in
        // the context (Punch, Punch).
        QVERIFY2(Game().MoveA() == Move::Punch && Game().MoveB() == Move::Punch, where);
        QVERIFY2(Game().MovesPlayed() == 0 && Game().PredictionHits() == 0 && Game().RandomHits() == 0, where);
    }

    static void Click(TButton* button) { MainWindow::Click(button); }

    // Whether Caption shows whole, on one line, in the room the style leaves
    // for a caption inside Button's frame.
    static bool CaptionFits(const TButton* Button, const QString& Caption)
    {
        // The style works out the contents rectangle from this option, so it needs the button's
        // own size and state from initFrom. Caption is passed separately, which lets a caller
        // measure a text the button does not show.
        QStyleOptionButton option;
        option.initFrom(Button);
        option.text = Caption;
        const QRect room = Button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, Button);
        const QFontMetrics fm(Button->font());
        return fm.horizontalAdvance(Caption) <= room.width() && fm.height() <= room.height();
    }

    // Focus moves to another application: no window of ours has it.
    void SwitchToAnotherApplication()
    {
        MainWindow::Focus(nullptr);
        // Focus changes arrive as events, so the check is retried while events are processed
        // instead of being made once.
        QTRY_VERIFY(!QGuiApplication::focusWindow());
    }

    void ComeBack()
    {
        MainWindow::Focus(Form->windowHandle());
        QTRY_COMPARE(QGuiApplication::focusWindow(), Form->windowHandle());
    }

private slots:
    // Qt Test runs init before each test function and cleanup after it, so no test inherits moves
    // from another. A failed Open skips the test function.
    void init() { QVERIFY(Window.Open()); }
    void cleanup() { Window.Close(); }

    void firstShowResetsBeforeAnyClick()
    {
        ExpectReset("after the first show");
        QCOMPARE(Game().Prediction(), Move::Punch);
        QCOMPARE(Game().RandomGuess(), Move::Punch);
        // QCOMPARE compares doubles with a tolerance, so a quotient such as 33 / 100 need not
        // match the literal bit for bit.
        QCOMPARE(Game().NextProbability(Move::Punch), 0.33);
    }

    // MoveB is the latest move and MoveA the one before it. From (Punch, Punch) the clicks give
    // (Punch, LowKick), (LowKick, HighKick) and (HighKick, Punch), so each click shifts B into A.
    void eachButtonPlaysItsOwnMove()
    {
        Click(Form->Button2);
        QCOMPARE(Game().MoveA(), Move::Punch);
        QCOMPARE(Game().MoveB(), Move::LowKick);
        Click(Form->Button3);
        QCOMPARE(Game().MoveA(), Move::LowKick);
        QCOMPARE(Game().MoveB(), Move::HighKick);
        Click(Form->Button1);
        QCOMPARE(Game().MoveA(), Move::HighKick);
        QCOMPARE(Game().MoveB(), Move::Punch);
        // The three moves were counted in the contexts they followed.
        QCOMPARE(Game().OutcomeCount(ContextIndex(Move::Punch, Move::Punch), Move::LowKick), 34);
        // A context is the pair as it stood before the click: (Punch, LowKick) was followed by
        // HighKick, which raises that count from 33 to 34.
        QCOMPARE(Game().OutcomeCount(ContextIndex(Move::Punch, Move::LowKick), Move::HighKick), 34);
        QCOMPARE(Game().OutcomeCount(ContextIndex(Move::LowKick, Move::HighKick), Move::Punch), 34);
    }

    // Where the tests that click on a real screen click: the middle of each
    // button as designed.
    void aClickAtAButtonsDesignedCentrePlaysIt()
    {
        // In this order each move differs from the one before it, the first also from the Punch a
        // reset leaves in MoveB, so a click that missed its button fails the comparison.
        const std::pair<std::string_view, Move> buttons[] = {
            {"Button3", Move::HighKick}, {"Button1", Move::Punch}, {"Button2", Move::LowKick}};
        for (const auto& [name, move] : buttons) {
            Window.ClickAtDesignedCentre(name);
            QCOMPARE(Game().MoveB(), move);
        }
        QCOMPARE(Game().MovesPlayed(), 3);
    }

    void clicksAreMoves()
    {
        for (int n = 1; n <= 25; ++n) {
            // The remainder cycles through the buttons: n = 1 takes Button2, 2 takes Button3, 3
            // takes Button1.
            Click(n % 3 == 0 ? Form->Button1 : n % 3 == 1 ? Form->Button2 : Form->Button3);
            QCOMPARE(Game().MovesPlayed(), n);
        }
    }

    void spaceOnAFocusedButtonPlaysIt()
    {
        Form->Button3->setFocus();
        QTest::keyClick(Form->Button3, Qt::Key_Space);
        QCOMPARE(Game().MovesPlayed(), 1);
        QCOMPARE(Game().MoveB(), Move::HighKick);
    }

    void focusComingBackFromAnotherWindowOfOursRestarts()
    {
        for (int n = 0; n < 5; ++n)
            Click(Form->Button3);
        // Kept for comparison because ExpectReset does not look at them: a restart clears the
        // counts and the remembered moves but leaves the prediction and the guess as they stood.
        const Move prediction = Game().Prediction();
        const Move guess = Game().RandomGuess();
        QCOMPARE(Game().MovesPlayed(), 5);

        // A message box of ours takes the focus; once it is closed the window
        // manager gives the focus back to the main window.
        QTimer::singleShot(0, [] {
            // The timer is set before the box opens and fires inside the box's own event loop,
            // since QMessageBox::information does not return until the box is closed.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Closing the box before it has the focus would skip the step under test, the focus
            // passing to another window of the program.
            QTRY_COMPARE(QGuiApplication::focusWindow(), box->windowHandle());
            box->close();
        });
        QMessageBox::information(Form, "Move Predictor", "Round over");
        // Opening and closing the box leaves the five moves in place; the restart comes with the
        // activation that ComeBack causes.
        QCOMPARE(Game().MovesPlayed(), 5);
        ComeBack();

        ExpectReset("after focus came back");
        QCOMPARE(Game().Prediction(), prediction);
        QCOMPARE(Game().RandomGuess(), guess);

        // Another activation with no move between leaves the same state.
        Window.ActivateAgain();
        ExpectReset("after a second activation");
        QCOMPARE(Game().Prediction(), prediction);
    }

    void switchingToAnotherApplicationKeepsTheGame()
    {
        Click(Form->Button2);
        Click(Form->Button2);
        // Here the focus goes to no window of the program, unlike the message box case, and that
        // difference decides whether coming back restarts the game.
        SwitchToAnotherApplication();
        ComeBack();
        QCOMPARE(Game().MovesPlayed(), 2);
        QCOMPARE(Game().MoveB(), Move::LowKick);
    }

    void minimizingAndRestoringKeepsTheGame()
    {
        Click(Form->Button1);
        Form->showMinimized();
        SwitchToAnotherApplication();
        Form->showNormal();
        ComeBack();
        // The count is compared and not MoveB, because Button1 plays Punch, which a reset would
        // leave there too.
        QCOMPARE(Game().MovesPlayed(), 1);
    }

    void tabMovesFocusInDesignOrder()
    {
        // The controls that take the focus, by their tab order: Tab from the
        // last goes round to the first.
        QMap<int, QString> stops;
        // The map sorts by tab order, whatever the order of the design table. Two controls with
        // the same order would share one entry and fail the size check below, which also ensures
        // that first() has an entry to return.
        for (const DesignControl& designed : Design::Controls)
            if (designed.TabOrder >= 0)
                stops.insert(designed.TabOrder, Design::Text(designed.Name));
        QCOMPARE(stops.size(), 4);
        QWidget* const first = Form->findChild<QWidget*>(stops.first());
        QVERIFY(first);
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);
        // With stops a, b, c, d the expected sequence is b, c, d, a, starting from the focus on a.
        QStringList expected = stops.values().mid(1);
        expected << stops.first();
        for (const QString& next : expected) {
            // The key goes to whichever control has the focus now, so each step starts where the
            // last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        for (TLabel* label : Form->findChildren<TLabel*>())
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    void noButtonIsADefaultAndNoCaptionAnAccelerator()
    {
        for (TButton* button : {Form->Button1, Form->Button2, Form->Button3}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
            // Qt reads an ampersand in a button's text as the mark of an Alt shortcut.
            QVERIFY(!button->text().contains('&'));
        }
        // Return on a focused button plays that button, as Space does, and
        // makes no button the default one.
        Form->Button1->setFocus();
        // keyClick sends a press and a release, and TButton::event turns both into Space, so the
        // pair makes one move.
        QTest::keyClick(Form->Button1, Qt::Key_Return);
        QCOMPARE(Game().MovesPlayed(), 1);
        for (TButton* button : {Form->Button1, Form->Button2, Form->Button3})
            QVERIFY(!button->isDefault());
    }

    void theGridIsNotEditable()
    {
        TStringGrid* grid = Form->StringGrid1;
        QCOMPARE(grid->objectName(), Design::Text(Design::Grid.Name));
        QCOMPARE(grid->columnCount(), Design::Grid.Columns);
        QCOMPARE(grid->rowCount(), Design::Grid.Rows);
        QCOMPARE(grid->FixedCols(), Design::Grid.FixedCols);
        QVERIFY(grid->horizontalHeader()->isHidden());
        QVERIFY(grid->verticalHeader()->isHidden());
        // SetCells and Cells take the column first, while the model's index and item take the row
        // first, so (2, 3) here is (3, 2) below.
        grid->SetCells(2, 3, "0.330");
        const QRect cell = grid->visualRect(grid->model()->index(3, 2));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(grid, "9");
        // Qt's default editor for a text cell is a line edit inside the grid, so finding none
        // after the double click, F2 and typing shows that no edit began.
        QVERIFY(grid->findChildren<QLineEdit*>().isEmpty());
        QVERIFY(!(grid->item(3, 2)->flags() & Qt::ItemIsEditable));
        QCOMPARE(grid->Cells(2, 3), QString("0.330"));
    }

    void theLayoutIsTheDesigners()
    {
        QCOMPARE(Form->objectName(), Design::Text(Design::Window.Name));
        QCOMPARE(Form->windowTitle(), Design::Text(Design::Window.Caption));
        QCOMPARE(Form->size(), Design::ClientSize);
        QCOMPARE(Form->font().pixelSize(), Design::FontPixels);
        // Direct children alone are counted, because the grid has inner widgets of its own. The
        // cast gives both sides the same type, as QCOMPARE requires.
        QCOMPARE(Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
                 qsizetype(std::size(Design::Controls)));
        for (const DesignControl& designed : Design::Controls) {
            const QString name = Design::Text(designed.Name);
            const QWidget* control = Form->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
            QVERIFY2(control, qPrintable(name));
            // The meta-object gives the class that declares Q_OBJECT, so a plain Qt widget
            // standing in for a toolkit control would fail here.
            QCOMPARE(QString(control->metaObject()->className()), Design::Text(designed.Class));
            if (designed.Class == "TLabel") {
                // A label's width follows its caption.
                QCOMPARE(control->pos(), designed.Geometry.topLeft());
                QCOMPARE(control->height(), designed.Geometry.height());
            } else {
                QCOMPARE(control->geometry(), designed.Geometry);
            }
            if (const auto* button = qobject_cast<const TButton*>(control))
                QCOMPARE(button->text(), Design::Text(designed.Caption));
        }
    }

    // What the eye sees of the window's font and colour: the face every
    // control's text resolves to, and the window's background as drawn.
    void theControlsAreInLiberationSansOnTheWindowColour()
    {
        for (QWidget* control : Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // QFontInfo describes the font that was matched, where QFont would repeat the family
            // asked for even if another face is drawn.
            const QFontInfo resolved(control->font());
            QVERIFY2(resolved.family() == "Liberation Sans",
                     qPrintable(control->objectName() + ": " + resolved.family()));
            QCOMPARE(resolved.pixelSize(), 11);
        }
        const QPalette& palette = Form->palette();
        QVERIFY(palette.color(QPalette::Window) !=
                palette.color(QPalette::Base));  // else the check below tells nothing
        // Below the labels, where no control is, only the background shows.
        const QImage drawn = Form->grab().toImage();
        for (const QPoint empty : {QPoint(4, 4), QPoint(120, 500), QPoint(350, 610)})
            QCOMPARE(drawn.pixelColor(empty), palette.color(QPalette::Window));
    }

    void noControlsOverlapAndEveryCaptionFits()
    {
        const QList<QWidget*> controls = Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // A fixed count keeps the pair loop from passing on an empty list; 14 controls make 91
        // pairs, each checked once.
        QCOMPARE(controls.size(), 14);
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + " overlaps " + controls[j]->objectName()));
        for (TLabel* label : Form->findChildren<TLabel*>()) {
            const QFontMetrics fm(label->font());
            // TLabel sizes itself to the sum of the characters' advances plus one pixel, so the
            // shaped text measured here should come out no wider.
            QVERIFY2(fm.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->objectName()));
            QVERIFY2(fm.height() <= label->height(), qPrintable(label->objectName()));
        }
        for (TButton* button : Form->findChildren<TButton*>()) {
            QVERIFY2(CaptionFits(button, button->text()), qPrintable(button->objectName()));
            QVERIFY(!CaptionFits(button, button->text().repeated(12)));  // else the check above tells nothing
        }
    }

    void theProgramsIconIsTheWindowsIcon()
    {
        const QImage icon = Form->windowIcon().pixmap(32, 32).toImage();
        // Checked before the loop, which reads pixels up to (31, 31).
        QCOMPARE(icon.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                colours.insert(icon.pixel(x, y));
        // A blank icon would give a single colour, and one smoothly scaled from another size would
        // tend to add blended ones, hence a bound on each side.
        QVERIFY(colours.size() > 2);
        QVERIFY(colours.size() <= 16);
        // Pixel for pixel the design in app/MAINICON.xpm.
        QCOMPARE(icon, QImage(QStringLiteral(MAINICON_SOURCE)).convertToFormat(icon.format()));
    }

    void resizingMovesNothing()
    {
        // A move is made first so that the count at the end can show that resizing did not restart
        // the game.
        Click(Form->Button1);
        QList<QRect> before;
        for (QWidget* w : Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before << w->geometry();
        Form->resize(500, 300);
        QTRY_COMPARE(Form->size(), QSize(500, 300));
        QList<QRect> after;
        for (QWidget* w : Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            after << w->geometry();
        // The lists are compared position by position, which works because findChildren returns
        // the same children in the same order both times.
        QCOMPARE(after, before);
        QCOMPARE(Game().MovesPlayed(), 1);
    }
};

// Supplies main, which creates the QApplication and runs the private slots in the order they are
// declared. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(WindowTest)

#include "window_test.moc"
