// SPDX-License-Identifier: MIT
#include "Forms.h"

#include "Guard.h"
#include "accessibility/LabelAccessible.h"
#include "accessibility/TableAccessible.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QShowEvent>
#include <QToolTip>
#include <QWindow>

#include <cstdlib>
#include <utility>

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

TForm::TForm(TComponent* Owner) : QWidget(nullptr)
{
    // Before the description makes the labels: an assistive tool may ask for
    // a control's interface as soon as the control exists.
    InstallLabelAccessible(TLabel::staticMetaObject,
                           [](const QLabel& Label) { return static_cast<const TLabel&>(Label).Hint(); });
    InstallTableAccessible(TStringGrid::staticMetaObject);
    (void)Owner;  // the owner keeps the form; see TApplication::CreateForm
}

TForm::~TForm() = default;

void TForm::Load(const HandlerLookup& Lookup)
{
    const auto handlerFor = [&](QObject* source, const char* event) {
        const String name = source->property(event).toString();
        TNotifyEvent handler = Lookup(name);
        if (!handler)
            throw Exception(String("%1.%2 names \"%3\", which is no handler of %4")
                                .arg(source->objectName(), event, name, objectName()));
        return handler;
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
                                    FClickNotice.Mark();
                                    handler(Sender);
                                    FClickNotice.Announce();
                                    RefreshToolTip();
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
        CallHandler(
            [this](TObject* Sender) {
                FOnActivate(Sender);
                RefreshToolTip();
            },
            this);
}

void TForm::closeEvent(QCloseEvent* Event)
{
    QWidget::closeEvent(Event);
    if (Event->isAccepted())
        emit Closed();
}
