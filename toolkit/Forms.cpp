// SPDX-License-Identifier: MIT
#include "Forms.h"

#include "Guard.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QShowEvent>
#include <QToolTip>
#include <QWindow>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A tooltip that is up keeps its text until the pointer moves, while a handler
// may have changed what the hint under the pointer says (a key or a screen
// reader's press moves no pointer). Asking the widget under the pointer for
// its tooltip again, as resting the pointer there does, shows the hint as it
// is now, or hides the tooltip where nothing has one any more.
void RefreshToolTip()
{
    if (!QToolTip::isVisible())
        return;
    const QPoint global = QCursor::pos();
    QWidget* under = QApplication::widgetAt(global);
    if (!under) {
        QToolTip::hideText();
        return;
    }
    QHelpEvent ask(QEvent::ToolTip, under->mapFromGlobal(global), global);
    if (!QApplication::sendEvent(under, &ask) || !ask.isAccepted())
        QToolTip::hideText();
}

}  // namespace

void TNotice::Show(const String& Text)
{
    FText = Text;
    ++FShown;
    // What shows is the notice's one child, the notification of this Show.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    shown.setChild(0);
    QAccessible::updateAccessibility(&shown);
}

TForm::TForm(TComponent* Owner, const QMetaObject& Class, void (*Describe)(TForm* Self)) : QWidget(nullptr)
{
    (void)Owner;  // the owner keeps the form; see TApplication::CreateForm
    Describe(this);
    Load(Class);
}

void TForm::Load(const QMetaObject& Class)
{
    const auto handlerFor = [&](QObject* source, const char* event) -> TNotifyEvent {
        // An invokable method Name(TObject* Sender) of the form's own class.
        const String name = source->property(event).toString();
        const int index = Class.indexOfMethod(QMetaObject::normalizedSignature(qPrintable(name + "(TObject*)")));
        const QMetaMethod method = index < TForm::staticMetaObject.methodCount() ? QMetaMethod() : Class.method(index);
        if (!method.isValid())
            throw Exception(String("%1.%2 names \"%3\", which is no handler of %4")
                                .arg(source->objectName(), event, name, objectName()));
        return [this, method](TObject* Sender) { method.invoke(this, Qt::DirectConnection, Q_ARG(TObject*, Sender)); };
    };

    QObjectList sources = children();
    sources.prepend(this);
    for (QObject* source : sources) {
        for (const QByteArray& property : source->dynamicPropertyNames()) {
            if (!property.startsWith("On"))
                continue;
            if (source == this && property == "OnActivate") {
                FOnActivate = handlerFor(source, "OnActivate");
            } else if (auto* button = qobject_cast<TButton*>(source); button && property == "OnClick") {
                connect(button, &QAbstractButton::clicked, this,
                        [this, handler = handlerFor(source, "OnClick"), button] {
                            // A click whose handler failed has its failure shown instead.
                            CallHandler(
                                [this, &handler](TObject* Sender) {
                                    const bool listening = QAccessible::isActive() && FClickNotice;
                                    const TDeferredText notice = listening ? FClickNotice() : TDeferredText();
                                    Handle([&] { handler(Sender); });
                                    if (notice && QAccessible::isActive())
                                        FNotice.Show(notice());
                                },
                                button);
                        });
            } else {
                throw Exception(String("%1 has no event %2").arg(source->objectName(), property));
            }
        }
    }

    if (const QVariant height = property("FontHeight"); height.isValid()) {
        // A negative height is the character height without internal leading,
        // which is what a pixel size is.
        QFont f = font();
        f.setPixelSize(std::abs(height.toInt()));
        setFont(f);
    }
    if (const QVariant color = property("Color"); color.isValid()) {
        if (color.toString() != QLatin1String("clBtnFace"))
            throw Exception(String("%1.Color: unknown colour %2").arg(objectName(), color.toString()));
        setBackgroundRole(QPalette::Window);
        setAutoFillBackground(true);
    }
    if (const QVariant color = property("FontColor"); color.isValid()) {
        if (color.toString() != QLatin1String("clWindowText"))
            throw Exception(String("%1.FontColor: unknown colour %2").arg(objectName(), color.toString()));
        setForegroundRole(QPalette::WindowText);
    }
    const QVariant left = property("Left");
    const QVariant top = property("Top");
    if (left.isValid() && top.isValid())
        move(left.toInt(), top.toInt());
}

void TForm::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (FShown)
        return;
    FShown = true;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TForm::FocusWindowChanged);
    Activate();
}

void TForm::FocusWindowChanged(QWindow* Focus)
{
    if (!Focus)
        return;  // another application, or none, has the focus: no window of ours
    if (Focus != windowHandle()) {
        FFocusWasElsewhere = true;
        return;
    }
    // A failure's box holds the form, which then takes no focus; a compositor
    // may give it all the same, which is no return: the box's dismissal is.
    if (Focus->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    if (std::exchange(FFocusWasElsewhere, false))
        Activate();
}

void TForm::FocusCameBack()
{
    if (!isVisible())
        return;  // closed while the box showed, or never shown: nothing to activate
    FFocusWasElsewhere = false;
    Activate();
}

void TForm::Activate()
{
    if (FOnActivate)
        CallHandler([this](TObject* Sender) { Handle([&] { FOnActivate(Sender); }); }, this);
}

// Runs a handler; then tells a listening assistive tool of each grid cell the
// handler left reading otherwise, once each, before any notice of it.
void TForm::Handle(const std::function<void()>& Handler)
{
    std::vector<std::pair<TStringGrid*, QStringList>> grids;
    for (TStringGrid* grid : QAccessible::isActive() ? findChildren<TStringGrid*>() : QList<TStringGrid*>())
        grids.emplace_back(grid, grid->Readings());
    Handler();
    for (const auto& [grid, before] : grids)
        grid->TellChanges(before);
    RefreshToolTip();
}

void TForm::closeEvent(QCloseEvent* Event)
{
    QWidget::closeEvent(Event);
    if (Event->isAccepted())
        emit Closed();
}
