// SPDX-License-Identifier: MIT
#include "Shell.h"
#include "Main.h"
#include "MainWindow.h"
#include "platform/Startup.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The application object with its display replaced by a record of what it was
// asked to show, and a Run that can fail once its event loop has run.
class RecordingApplication : public TApplication {
public:
    std::vector<QString> Shown;
    bool LoopStarted = false;
    std::function<void()> FailAfterLoop;

    void Run() override
    {
        LoopStarted = true;
        QTimer::singleShot(0, [this] { MainForm()->close(); });
        TApplication::Run();
        if (FailAfterLoop)
            FailAfterLoop();
    }

    void ShowException(const Exception& E) override { Shown.push_back(E.Message()); }
};

struct DerivedException : Exception {
    using Exception::Exception;
};

// The main window, failing while it is being built.
template <class Failure>
struct FailingForm : TForm1 {
    explicit FailingForm(TComponent* Owner) : TForm1(Owner) { throw Failure(String("window construction failed")); }
};

class Shell : public testing::Test {
protected:
    RecordingApplication App;
};

TEST_F(Shell, ClosingTheWindowEndsTheRunWithStatusZero)
{
    EXPECT_EQ(RunShell(Form1), 0);
    EXPECT_TRUE(App.LoopStarted);
    EXPECT_TRUE(App.Shown.empty());
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(App.MainForm(), Form1);
    EXPECT_EQ(Form1->Predictor.MovesPlayed(), 0);
    EXPECT_EQ(Form1->Predictor.ContextTotal(0), 100);  // it was shown, and so reset
}

TEST_F(Shell, AnExceptionWhileTheWindowIsBuiltIsShownAndTheLoopNeverStarts)
{
    FailingForm<Exception>* form = nullptr;
    EXPECT_EQ(RunShell(form), 0);
    EXPECT_EQ(App.Shown, std::vector<QString>{"window construction failed"});
    EXPECT_FALSE(App.LoopStarted);
    EXPECT_EQ(form, nullptr);
}

TEST_F(Shell, ADerivedExceptionIsShownWithItsOwnMessage)
{
    FailingForm<DerivedException>* form = nullptr;
    EXPECT_EQ(RunShell(form), 0);
    EXPECT_EQ(App.Shown, std::vector<QString>{"window construction failed"});
    EXPECT_FALSE(App.LoopStarted);
}

TEST_F(Shell, AnythingElseOutOfTheLoopIsShownWithAnEmptyMessage)
{
    const std::function<void()> failures[] = {
        [] { throw 42; },
        [] { throw std::runtime_error("runtime error text"); },
    };
    for (const auto& failure : failures) {
        RecordingApplication app;  // a fresh one for each
        Application = &app;
        app.FailAfterLoop = failure;
        TForm1* form = nullptr;
        EXPECT_EQ(RunShell(form), 0);
        EXPECT_TRUE(app.LoopStarted);
        EXPECT_EQ(app.Shown, std::vector<QString>{QString()});
        Application = &App;
    }
}

TEST_F(Shell, AnExceptionOutOfTheLoopIsShown)
{
    App.FailAfterLoop = [] { throw Exception(String("loop failed")); };
    TForm1* form = nullptr;
    EXPECT_EQ(RunShell(form), 0);
    EXPECT_EQ(App.Shown, std::vector<QString>{"loop failed"});
}

// A form whose description is built here, to reach the toolkit's checks.
class ProbeForm : public TForm {
    Q_OBJECT

public:
    static inline std::function<void(TForm*)> Describe;
    static inline std::function<void()> OnPress;
    Q_INVOKABLE void Press(TObject*) { OnPress(); }

    explicit ProbeForm(TComponent* Owner) : TForm(Owner, staticMetaObject, [](TForm* self) { Describe(self); }) {}
};

TButton* AddButton(TForm* form, const char* event, const char* handler)
{
    auto* button = new TButton(form);
    button->setObjectName("Button1");
    button->setProperty(event, QString(handler));
    return button;
}

TEST_F(Shell, AHandlerNameThatMatchesNoHandlerFailsAtCreation)
{
    App.Initialize();
    const std::pair<const char*, const char*> wrong[] = {{"OnClick", "Button9Click"}, {"OnDblClick", "Press"}};
    for (const auto& [event, handler] : wrong) {
        ProbeForm::Describe = [&](TForm* self) { AddButton(self, event, handler); };
        ProbeForm* form = nullptr;
        try {
            App.CreateForm(form);
            ADD_FAILURE() << event << " = " << handler << " was accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(event)) << e.what();
        }
        EXPECT_EQ(form, nullptr);
    }
}

TEST_F(Shell, AFailingHandlerIsShownAndTheProgramCarriesOn)
{
    App.Initialize();
    TButton* button = nullptr;
    ProbeForm::Describe = [&](TForm* self) { button = AddButton(self, "OnClick", "Press"); };
    int presses = 0;
    ProbeForm::OnPress = [&] {
        if (++presses == 1)
            throw Exception(String("handler failed"));
        if (presses == 2)
            throw std::runtime_error("not shown");
    };
    ProbeForm* form = nullptr;
    App.CreateForm(form);
    button->click();
    button->click();
    button->click();
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(App.Shown, (std::vector<QString>{"handler failed", QString()}));
}

// The width and height of what is drawn on Widget apart from its background.
QSize InkSize(QWidget* Widget)
{
    const QImage image = Widget->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(background) - 64)
                ink |= QRect(x, y, 1, 1);
    return ink.size();
}

// The boxes that show.
std::vector<QMessageBox*> ShownBoxes()
{
    std::vector<QMessageBox*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
            shown.push_back(box);
    return shown;
}

QMessageBox* ShownBox()
{
    const std::vector<QMessageBox*> shown = ShownBoxes();
    return shown.empty() ? nullptr : shown.front();
}

// The real display: a box that returns once it is dismissed and shows the
// message as it is, markup and entities as plain text on one line.
TEST(ExceptionDisplay, ShowsTheMessageAsPlainTextInABoxUntilDismissed)
{
    TApplication app;
    app.Initialize();
    const char* const messages[] = {"<b>M</b> & more", "a &amp; b &lt;c&gt;", "<p>one</p><br>two"};
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        QSize ink;
        int width = 0;
        int height = 0;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = ShownBox();
            ASSERT_NE(box, nullptr);
            // The label that shows the message, known by the one thing it draws.
            for (auto* label : box->findChildren<QLabel*>()) {
                if (label->pixmap().isNull() && !label->text().isEmpty()) {
                    ink = InkSize(label);
                    const QFontMetrics metrics(label->font());
                    width = metrics.horizontalAdvance(QString::fromUtf8(message));
                    height = metrics.height();
                }
            }
            box->button(QMessageBox::Ok)->click();
        });
        app.ShowException(Exception(String(message)));
        // Ink starts and ends a pixel or two inside the advance of the text.
        EXPECT_NEAR(ink.width(), width, 4) << "the box draws " << ink.width() << " pixels wide";
        EXPECT_GT(ink.height(), 0);
        EXPECT_LE(ink.height(), height);
    }
}

// While a handler's failure shows, the main window takes no click and no
// focus, as under a modal box, yet the close that a window manager or a
// compositor sends it closes it and ends the program's loops, the box's too.
TEST(ExceptionDisplay, TheBoxHoldsTheMainWindowButNotItsClose)
{
    MainWindow window;
    ASSERT_TRUE(window.Open());
    TForm1* form = window.Form;
    MainWindow::Click(form->Button1);
    form->StringGrid1->setRowCount(9);  // every refresh fails from now on
    int boxes = 0;
    bool closed = false;
    // Any box beside the first is counted and dismissed, so that a fault
    // fails the test rather than hanging it.
    QMessageBox* first = nullptr;
    QTimer sweep;
    QObject::connect(&sweep, &QTimer::timeout, [&] {
        for (QMessageBox* box : ShownBoxes())
            if (box != first && ++boxes)
                box->button(QMessageBox::Ok)->click();
    });
    const auto whileTheBoxShows = [&] {
        first = ShownBox();
        ASSERT_NE(first, nullptr);
        ++boxes;
        sweep.start(10);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), first->windowHandle(), 5000);
        window.ClickThroughWindowSystem(form->Button3);
        EXPECT_EQ(form->Predictor.MovesPlayed(), 2) << "a click on the held window was played";
        // Given the focus anyway, the window is not activated (no reset).
        MainWindow::Focus(form->windowHandle());
        EXPECT_EQ(form->Predictor.MovesPlayed(), 2) << "the held window was activated";
        // Nor does a key that reaches it, as a compositor that gave it the
        // focus would send one, press its focused button.
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent(form->windowHandle(), type, Qt::Key_Space, Qt::NoModifier,
                                                   QStringLiteral(" "));
        QWindowSystemInterface::flushWindowSystemEvents();
        EXPECT_EQ(form->Predictor.MovesPlayed(), 2) << "a key on the held window was played";
        QWindowSystemInterface::handleCloseEvent(form->windowHandle());
        QWindowSystemInterface::flushWindowSystemEvents();
        closed = !form->isVisible();
        if (!closed)
            QCoreApplication::exit(1);  // ends the loops, closing no window
    };
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, whileTheBoxShows);
        MainWindow::Click(form->Button2);
    });
    window.App->Run();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(closed) << "the close request did not close the main window";
    EXPECT_EQ(ShownBox(), nullptr);
}

// What never lets go: Qt's Wayland plugin has been seen to wait for ever for
// its event thread as the application object goes, and to fail an assertion.
struct Forever : QObject {
    using QObject::QObject;
    ~Forever() override
    {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
};

struct Crashing : QObject {
    using QObject::QObject;
    ~Crashing() override { std::abort(); }
};

// Takes down a toolkit that holds a Last, once it has said on stderr when
// the teardown began.
template <class Last>
[[noreturn]] void TakeDown()
{
    static int argc = 1;
    static char name[] = "teardown";
    static char* argv[] = {name, nullptr};
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    new Last(toolkit.get());
    std::fprintf(stderr, "teardown at %lld\n",
                 static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    EndToolkit(std::move(toolkit));
    std::exit(3);
}

// The window system asks the main window to close, and Qt crashes as it goes.
[[noreturn]] void CloseThenCrash()
{
    const auto toolkit = StartToolkit();
    QWidget window;
    ShowMainWindow(window);
    QWindowSystemInterface::handleCloseEvent(window.windowHandle());
    QWindowSystemInterface::flushWindowSystemEvents();
    std::abort();
}

// Reads when the teardown began from what the process said.
class TeardownBegan : public testing::MatcherInterface<const std::string&> {
public:
    explicit TeardownBegan(long long& At) : FAt(At) {}
    bool MatchAndExplain(const std::string& Said, testing::MatchResultListener*) const override
    {
        const std::size_t at = Said.find("teardown at ");
        return at != std::string::npos && std::sscanf(Said.c_str() + at, "teardown at %lld", &FAt) == 1;
    }
    void DescribeTo(std::ostream* Out) const override { *Out << "says when the teardown began"; }

private:
    long long& FAt;
};

// Taking Qt down that would never be over ends the process once the bound
// has passed, with status 0: not before it, and not long after it even on
// a busy machine. One that crashes ends it with status 0 too, as does a
// crash once the window system has asked the window to close.
TEST(Teardown, AToolkitThatNeverGoesOrCrashesEndsTheProcessWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    long long began = 0;
    const testing::Matcher<const std::string&> stamp(new TeardownBegan(began));
    EXPECT_EXIT(TakeDown<Forever>(), testing::ExitedWithCode(0), stamp);
    const std::chrono::duration<double> took =
        std::chrono::steady_clock::now() -
        std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(began));
    EXPECT_GE(took.count(), 0.5);
    EXPECT_LT(took.count(), 2);
    EXPECT_EXIT(TakeDown<Crashing>(), testing::ExitedWithCode(0), stamp);
    EXPECT_EXIT(CloseThenCrash(), testing::ExitedWithCode(0), "");
}

}  // namespace

#include "shell_test.moc"
