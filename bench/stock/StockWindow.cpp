// SPDX-License-Identifier: MIT
#include "StockWindow.h"

#include "Design.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <charconv>
#include <string_view>

namespace {

// Builds the window once in the constructor, then keeps it in step with the predictor. A click on
// a button runs Play, which hands the move to Predictor and calls Refresh; Refresh rewrites the
// texts that depend on the game from the predictor's state and marks one row. Refresh uses the
// cells and labels without checking that they exist, so the constructor makes them all before its
// own call to it.
const char* const GridText[MoveCount] = {"Punch", "Low Kick", "High Kick"};
// Indexed by move code like GridText, but with the kicks written as one word. window_bench
// compares labels and cells with the program's texts, so the two spellings must stay apart.
const char* const LabelText[MoveCount] = {"Punch", "LowKick", "HighKick"};

// Three decimals, the exact value rounded once, as the program writes them:
// the probabilities from doubles, the rates from extended-precision quotients.
template <class Real>
QString Number(Real Value)
{
    char text[32];
    // to_chars writes no terminating zero, so the length comes from the end pointer. It ignores
    // the locale, so the decimal sign is a point everywhere: one third gives 0.333.
    const auto end = std::to_chars(text, text + sizeof text, Value, std::chars_format::fixed, 3).ptr;
    return QString::fromLatin1(text, end - text);
}

// A label where the designer put it, Width wide; with the designer's caption
// unless it shows a value.
QLabel* AddLabel(QWidget* Parent, std::string_view Name, int Width, bool Value = false)
{
    const DesignControl& designed = Design::Control(Name);
    auto* label = new QLabel(Value ? QString() : Design::Text(designed.Caption), Parent);
    label->setTextFormat(Qt::PlainText);
    // Only the position and height are the designer's; Width replaces the designed width.
    label->setGeometry(QRect(designed.Geometry.topLeft(), QSize(Width, designed.Geometry.height())));
    return label;
}

}  // namespace

StockWindow::StockWindow()
{
    setWindowTitle(Design::Text(Design::Window.Caption));
    resize(Design::ClientSize);
    move(Design::Window.FramePosition);
    // Set on the window before any child is made, and inherited by the labels, buttons and grid.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(Design::FontPixels);
    setFont(f);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    // The captions as wide as the program's form makes them in this face.
    AddLabel(this, "Label1", 52);
    AddLabel(this, "Label3", 11);
    AddLabel(this, "Label4", 11);
    // Wide enough for the longest text each will show.
    MoveB = AddLabel(this, "Label5", 80, true);
    MoveA = AddLabel(this, "Label6", 80, true);
    Prediction = AddLabel(this, "Label8", 80, true);
    AddLabel(this, "Label2", 45);
    Random = AddLabel(this, "Label7", 80, true);
    PredictionRate = AddLabel(this, "Label9", 60, true);
    RandomRate = AddLabel(this, "Label10", 60, true);

    Grid = new QTableWidget(Design::Grid.Rows, Design::Grid.Columns, this);
    Grid->setGeometry(Design::Control(Design::Grid.Name).Geometry);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    // A larger minimum taken from the style would be a floor under the row heights that Stretch
    // works out.
    Grid->horizontalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This stops the user from selecting cells; Refresh still can, because it goes to the
    // selection model directly.
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setTextElideMode(Qt::ElideNone);
    Grid->setWordWrap(false);
    // With this off, Tab leaves the grid for the first button instead of walking through the
    // cells.
    Grid->setTabKeyNavigation(false);
    const int widths[] = {60, 60, 71, 71, 71};
    for (int c = 0; c < 5; ++c)
        Grid->setColumnWidth(c, widths[c]);
    // A QTableWidget starts without items and item() returns null for an empty cell, so each cell
    // gets one here for Refresh to write to.
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 5; ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // selectable: the marked row is a selection
            if (r == 0) {                                              // the headings, in a button's colours
                cell->setBackground(palette().button());
                cell->setForeground(palette().buttonText());
            }
            Grid->setItem(r, c, cell);
        }
    }

    const std::string_view buttons[MoveCount] = {"Button1", "Button2", "Button3"};
    for (int m = 0; m < MoveCount; ++m) {
        const DesignControl& designed = Design::Control(buttons[m]);
        Buttons[m] = new QPushButton(Design::Text(designed.Caption), this);
        Buttons[m]->setGeometry(designed.Geometry);
        Buttons[m]->setAutoDefault(false);
        // m is captured by value because the loop variable is gone by the time of a click.
        connect(Buttons[m], &QPushButton::clicked, this, [this, m] { Play(MoveFromCode(m)); });
    }
    setTabOrder(Grid, Buttons[0]);
    setTabOrder(Buttons[0], Buttons[1]);
    setTabOrder(Buttons[1], Buttons[2]);

    Predictor.Reset();
    Refresh();
}

void StockWindow::Play(Move Played)
{
    // The move goes in first, as Refresh only reads the predictor and would otherwise show the
    // state before the click.
    Predictor.PlayMove(Played);
    Refresh();
}

void StockWindow::Refresh()
{
    const MovePredictor& p = Predictor;
    Grid->item(0, 0)->setText(QStringLiteral("A"));
    Grid->item(0, 1)->setText(QStringLiteral("B"));
    for (int j = 0; j < MoveCount; ++j)
        Grid->item(0, j + 2)->setText(QStringLiteral("C: ") + QString::fromLatin1(GridText[j]));
    // Context i fills row i + 1, below the headings: i = 5 is 5 / 3 = 1 and 5 % 3 = 2, so row 6
    // reads Low Kick, High Kick.
    for (int i = 0; i < ContextCount; ++i) {
        Grid->item(i + 1, 0)->setText(QString::fromLatin1(GridText[i / MoveCount]));
        Grid->item(i + 1, 1)->setText(QString::fromLatin1(GridText[i % MoveCount]));
        // The cast makes this a floating-point division; between integers, a share below one would
        // come out as 0.
        for (int j = 0; j < MoveCount; ++j)
            Grid->item(i + 1, j + 2)
                ->setText(Number(static_cast<double>(p.OutcomeCount(i, MoveFromCode(j))) / p.ContextTotal(i)));
    }
    MoveA->setText(QString::fromLatin1(LabelText[Code(p.MoveA())]));
    MoveB->setText(QString::fromLatin1(LabelText[Code(p.MoveB())]));
    Prediction->setText(QString::fromLatin1(LabelText[Code(p.Prediction())]));
    Random->setText(QString::fromLatin1(LabelText[Code(p.RandomGuess())]));
    // Before the first move there is nothing to divide by, so both rates read na.
    if (p.MovesPlayed() <= 0) {
        PredictionRate->setText(QStringLiteral("na"));
        RandomRate->setText(QStringLiteral("na"));
    } else {
        // One hit in three moves shows 0.333.
        PredictionRate->setText(Number(static_cast<long double>(p.PredictionHits()) / p.MovesPlayed()));
        RandomRate->setText(Number(static_cast<long double>(p.RandomHits()) / p.MovesPlayed()));
    }
    // The row the next prediction comes from, marked as a selection.
    const int row = ContextIndex(p.MoveA(), p.MoveB()) + 1;
    // ClearAndSelect drops the previously marked row, leaving just the five cells of this one
    // selected; window_bench reads the marked row back from that selection.
    Grid->selectionModel()->select(QItemSelection(Grid->model()->index(row, 0), Grid->model()->index(row, 4)),
                                   QItemSelectionModel::ClearAndSelect);
}
