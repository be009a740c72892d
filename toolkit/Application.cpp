// SPDX-License-Identifier: MIT
#include "Application.h"

#include "Guard.h"
#include "ProgramIdentity.h"
#include "Resources.h"
#include "platform/BoxOver.h"
#include "platform/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

#include <utility>

TApplication* Application = nullptr;

TApplication::TApplication()
{
    if (!Application)
        Application = this;
    // A handler's failure goes to whichever application object is the
    // program's at the time.
    SetExceptionDisplay([](const Exception& E) {
        if (Application)
            Application->ShowFailure(E);
        else
            ReportWithoutDisplay(E);
    });
}

void TApplication::ShowFailure(const Exception& E)
{
    if (FActivatingAfterBox)
        return;
    ShowException(E);
    if (!FMainForm)
        return;
    FActivatingAfterBox = true;
    FMainForm->FocusCameBack();
    FActivatingAfterBox = false;
}

TApplication::~TApplication()
{
    FMainForm = nullptr;
    while (!FForms.empty())
        FForms.pop_back();
    EndToolkit(std::move(FToolkit));
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    if (!QCoreApplication::instance())
        FToolkit = StartToolkit();
    // The menu entry's name, which Wayland compositors and docks match the
    // window to.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopId));
    // Straight from the compiled-in XPM: an icon made from a file name has Qt
    // load its MIME database and every image plugin to find out what it is.
    if (const char* const* icon = FindImageResource("MAINICON"))
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage(icon))));
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    if (!FMainForm) {
        FMainForm = Form.get();
        // Closing the main window ends the program, a failure's box or none.
        connect(FMainForm, &TForm::Closed, this, [] { QCoreApplication::quit(); });
    }
    FForms.push_back(std::move(Form));
}

void TApplication::Run()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Exception(String("Run: the application has not been initialized"));
    if (!FMainForm)
        return;
    ShowMainWindow(*FMainForm);
    QApplication::exec();
}

void TApplication::ShowException(const Exception& E)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ReportWithoutDisplay(E);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), E.Message(), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    ShowOver(box, FMainForm);
}
