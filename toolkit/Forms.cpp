#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QShowEvent>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

TApplication* Application = nullptr;

namespace {

const char* ProgramName() { return program_invocation_short_name; }

void ReportWithoutDisplay(const Exception& E)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName(), E.what());
}

void Show(const Exception& E) noexcept
{
    try {
        if (Application)
            Application->ShowException(E);
        else
            ReportWithoutDisplay(E);
    } catch (...) {
        // Nothing may unwind into the toolkit; the message is all that is left.
        ReportWithoutDisplay(E);
    }
}

}  // namespace

void CallHandler(const TNotifyEvent& Handler, TObject* Sender) noexcept
{
    try {
        Handler(Sender);
    } catch (const Exception& E) {
        Show(E);
    } catch (...) {
        Show(Exception(String()));
    }
}

TForm::TForm(TComponent* Owner) : QWidget(nullptr)
{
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
                        [handler = handlerFor(source, "OnClick"), button] { CallHandler(handler, button); });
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

void TForm::Activate()
{
    if (FOnActivate)
        CallHandler(FOnActivate, this);
}

void TForm::closeEvent(QCloseEvent* Event)
{
    QWidget::closeEvent(Event);
    if (Event->isAccepted() && Application && Application->MainForm() == this)
        QCoreApplication::quit();
}

// The toolkit's start-up.

namespace {

struct HeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
std::vector<HeldMessage> Held;

// While the toolkit starts, its messages are held back: if it cannot open a
// display it ends the process with one line of ours instead of its own abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        Held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        std::fprintf(stderr, "%s: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set\n", ProgramName());
    else
        std::fprintf(stderr, "%s: cannot open the display %s\n", ProgramName(),
                     display && *display ? display : wayland);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

TApplication::TApplication()
{
    if (!Application)
        Application = this;
}

TApplication::~TApplication()
{
    FMainForm = nullptr;
    while (!FForms.empty())
        FForms.pop_back();
    FToolkit.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    if (!QCoreApplication::instance()) {
        // Qt reads options from the arguments it is given; it gets the name only.
        static int argc = 1;
        static char* argv[] = {program_invocation_short_name, nullptr};
        PreviousHandler = qInstallMessageHandler(StartupMessageHandler);
        FToolkit = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(PreviousHandler);
        for (const HeldMessage& m : std::exchange(Held, {})) {
            const QMessageLogContext context(nullptr, 0, nullptr, m.Category.c_str());
            PreviousHandler(m.Type, context, m.Text);
        }
    }
    if (QFile::exists(QStringLiteral(":/MAINICON")))
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    if (!FMainForm)
        FMainForm = Form.get();
    FForms.push_back(std::move(Form));
}

void TApplication::Run()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Exception(String("Run: the application has not been initialized"));
    if (!FMainForm)
        return;
    FMainForm->show();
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
    box.exec();
}
