// SPDX-License-Identifier: MIT
#include "Application.h"
#include "Design.h"
#include "Main.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cstdlib>

// Every label shows its whole caption in whatever face fontconfig gives for
// the form's font: when the window is created, once it is shown and after
// every move, with its corner, height and font size as designed. The run says
// in EXPECTED_FONT_FAMILY which face its font set-up gives.
class CaptionTest : public QObject {
    Q_OBJECT

    // The rightmost column at or past the label's right edge where its caption
    // would leave ink if the label were wider, or -1 if there is none.
    static int InkPast(const TLabel* Label)
    {
        QLabel twin(Label->text());
        twin.setTextFormat(Qt::PlainText);
        twin.setFont(Label->font());
        twin.resize(Label->width() + 32, Label->height());
        const QImage image = twin.grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, 0);
        for (int x = image.width() - 1; x >= Label->width(); --x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background)
                    return x;
        return -1;
    }

    static void ExpectWhole(const TForm1* Form, const QString& When)
    {
        for (const DesignControl& designed : Design::Controls) {
            if (designed.Class != "TLabel")
                continue;
            const auto* label = Form->findChild<const TLabel*>(Design::Text(designed.Name));
            QVERIFY2(label, qPrintable(Design::Text(designed.Name)));
            const QString what =
                QString("%1 \"%2\" %3, %4 wide").arg(label->objectName(), label->text(), When).arg(label->width());
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(), qPrintable(what));
            QVERIFY2(InkPast(label) < 0, qPrintable(what));
            QVERIFY2(label->pos() == designed.Geometry.topLeft(), qPrintable(what));
            QVERIFY2(label->height() == designed.Geometry.height(), qPrintable(what));
            QVERIFY2(label->font().pixelSize() == Design::FontPixels, qPrintable(what));
        }
        // A caption grown past its design width must not run into the next control.
        const QList<QWidget*> controls = Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + " overlaps " + controls[j]->objectName() + " " + When));
    }

private slots:
    void theFaceIsTheOneThisRunIsSetUpFor()
    {
        TApplication app;
        app.Initialize();
        TForm1* form = nullptr;
        app.CreateForm(form);
        QCOMPARE(QFontInfo(form->Label1->font()).family(), QString::fromLocal8Bit(std::getenv("EXPECTED_FONT_FAMILY")));
    }

    void captionsShowWholeFromCreationOn()
    {
        TApplication app;
        app.Initialize();
        TForm1* form = nullptr;
        app.CreateForm(form);
        ExpectWhole(form, "at creation");
        if (QTest::currentTestFailed())
            return;
        // Before the first show no board has been drawn: the designer's captions.
        for (const DesignControl& designed : Design::Controls)
            if (designed.Class == "TLabel")
                QCOMPARE(form->findChild<const TLabel*>(Design::Text(designed.Name))->text(),
                         Design::Text(designed.Caption));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        ExpectWhole(form, "once shown");
        // Every move after every other, and enough of them for the hit rates
        // to take several values.
        TButton* const buttons[] = {form->Button1, form->Button2, form->Button3};
        for (int i = 0; i < 12 && !QTest::currentTestFailed(); ++i) {
            QTest::mouseClick(buttons[i * 7 / 3 % 3], Qt::LeftButton);
            ExpectWhole(form, QString("after move %1").arg(i + 1));
        }
    }

    // A label measures a caption in the font it has now: characters measured
    // in the form's font are measured again once the label's font grows.
    void captionsFollowTheirFont()
    {
        TApplication app;
        app.Initialize();
        TForm1* form = nullptr;
        app.CreateForm(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        TButton* const buttons[] = {form->Button1, form->Button2, form->Button3};
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        TLabel* const labels[] = {form->Label5, form->Label6, form->Label7, form->Label8, form->Label9, form->Label10};
        QFont larger = form->font();
        larger.setPixelSize(22);
        for (TLabel* label : labels)
            label->setFont(larger);
        for (int i = 0; i < 6; ++i) {
            QTest::mouseClick(buttons[i % 3], Qt::LeftButton);
            for (const TLabel* label : labels)
                QVERIFY2(QFontMetrics(larger).horizontalAdvance(label->text()) <= label->width(),
                         qPrintable(QString("%1 \"%2\" after move %3, %4 wide")
                                        .arg(label->objectName(), label->text())
                                        .arg(i + 1)
                                        .arg(label->width())));
        }
    }
};

QTEST_MAIN(CaptionTest)
#include "caption_test.moc"
