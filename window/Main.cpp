#include "Main.h"

#include "ui_Main.h"

TForm1* Form1 = nullptr;

namespace {

void BuildForm1(TForm* Self) { Ui::TForm1().setupUi(Self); }

const TFormClass<TForm1, 4> Form1Class{
    &BuildForm1,
    {{
        {"Button1Click", &TForm1::Button1Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
        {"FormActivate", &TForm1::FormActivate},
    }},
};

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Form1Class) {}

void TForm1::Button1Click(TObject* Sender)
{
    (void)Sender;
    Predictor.PlayMove(Move::Punch);
}

void TForm1::Button2Click(TObject* Sender)
{
    (void)Sender;
    Predictor.PlayMove(Move::LowKick);
}

void TForm1::Button3Click(TObject* Sender)
{
    (void)Sender;
    Predictor.PlayMove(Move::HighKick);
}

void TForm1::FormActivate(TObject* Sender)
{
    (void)Sender;
    Predictor.Reset();
}
