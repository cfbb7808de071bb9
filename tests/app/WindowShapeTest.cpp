// The translucent windows on an X server, as its screen shows them: the settings window and a
// dialog of the dialog base shown on a virtual X server of the test's own (Xvfb), the screen's
// pixels read back from the server. Without a compositing manager a translucent window's
// transparent pixels are black, so the margin around the window's frame (where its drop shadow
// is drawn) must be no part of the window: the screen shows the desktop there. With a
// compositing manager (the test's client owns its selection) the window keeps its margin. One
// window of each kind serves its rows and is shown again for each, as the program shows its
// windows again: whether the desktop composes is asked at every showing.

#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/platform/XDesktopClient.h"
#include "tests/platform/XvfbDisplay.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/dialogs/TitleMessageBox.h"

#include <QApplication>
#include <QRect>
#include <QScopeGuard>
#include <QWidget>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The desktop: the root window's background, a colour no window here paints.
constexpr std::uint32_t kDesktop = 0x3366cc;
// The virtual server's screen (XvfbDisplay).
const QRect kScreen(0, 0, 1024, 768);
// Inside this much from the frame's edges, its rounded corners left out, the frame is all its own.
constexpr int kFrameInset = 10;
constexpr int kPatienceMs = 30000;

enum Kind { SettingsWindow, MessageBox };

// What the screen shows where a window lies.
struct Look {
    int margin = 0;               // pixels of the window outside its frame
    int marginDesktop = 0;        // of these, those showing the desktop
    int frameInsideDesktop = 0;   // pixels inside the frame showing the desktop
};

} // namespace

class WindowShapeTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    WindowShapeTest(const AppTestEnvironment& env, bool server) : WindowTestFixture(env), m_Server(server) {}

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void marginShowsWhatLiesBeneath_data();
    void marginShowsWhatLiesBeneath();

private:
    Look LookAt(const QRect& window, const QRect& frame);

    bool m_Server;
    std::unique_ptr<platformtest::XDesktopClient> m_Client;
    std::unique_ptr<MainWindow> m_Window;
    std::unique_ptr<TitleMessageBox> m_Box;
};

void WindowShapeTest::initTestCase()
{
    if (!m_Server)
        QSKIP(platformtest::XvfbDisplay::why().c_str());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(SetUpWindowTests(HostHidDevices::LeftOut));
    m_Client = std::make_unique<platformtest::XDesktopClient>();
    QVERIFY(m_Client->display());
    m_Client->setRootBackground(kDesktop);
}

void WindowShapeTest::cleanup()
{
    if (m_Client)
        m_Client->setCompositingManager(false);
}

void WindowShapeTest::cleanupTestCase()
{
    m_Box.reset();
    m_Window.reset();
}

Look WindowShapeTest::LookAt(const QRect& window, const QRect& frame)
{
    const std::vector<std::uint32_t> pixels =
        m_Client->screenPixels(window.x(), window.y(), window.width(), window.height());
    Look look;
    if (pixels.size() != std::size_t(window.width()) * std::size_t(window.height()))
        return look;
    const QRect inside = frame.adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const bool desktop = pixels[std::size_t(y) * std::size_t(window.width()) + std::size_t(x)] == kDesktop;
            if (!frame.contains(x, y)) {
                ++look.margin;
                look.marginDesktop += desktop;
            } else if (inside.contains(x, y)) {
                look.frameInsideDesktop += desktop;
            }
        }
    }
    return look;
}

void WindowShapeTest::marginShowsWhatLiesBeneath_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("compositing");
    QTest::newRow("settings window, no compositing manager") << int(SettingsWindow) << false;
    QTest::newRow("settings window, compositing manager") << int(SettingsWindow) << true;
    QTest::newRow("message box, no compositing manager") << int(MessageBox) << false;
    QTest::newRow("message box, compositing manager") << int(MessageBox) << true;
}

void WindowShapeTest::marginShowsWhatLiesBeneath()
{
    QFETCH(int, kind);
    QFETCH(bool, compositing);
    m_Client->setCompositingManager(compositing);
    QWidget* window = nullptr;
    QWidget* frame = nullptr;
    if (kind == SettingsWindow) {
        if (!m_Window)
            m_Window = std::make_unique<MainWindow>();
        window = m_Window.get();
        frame = m_Window->form()->main_widget;
        window->move(4, 6);
    } else {
        if (!m_Box) {
            m_Box = std::make_unique<TitleMessageBox>(nullptr);
            m_Box->SetTipsType(TitleMessageBox::AppAlreadyAdded, QString());
        }
        window = m_Box.get();
        frame = m_Box->ShadowFrame();
        window->move(100, 100);
    }
    QVERIFY(frame);
    window->show();
    const auto hide = qScopeGuard([window] { window->hide(); });
    QVERIFY(QTest::qWaitForWindowExposed(window));
    int x = 0;
    int y = 0;
    QVERIFY(m_Client->windowOrigin(window->winId(), x, y));
    const QRect onScreen(QPoint(x, y), window->size());
    QVERIFY(kScreen.contains(onScreen));
    const QRect frameRect(frame->mapTo(window, QPoint(0, 0)), frame->size());

    // Drawn: the frame shows the window's pixels, and with a compositing manager the margin
    // does too (the server shows their colour without the alpha: the shadow is black).
    Look look;
    const bool drawn = QTest::qWaitFor(
        [&] {
            look = LookAt(onScreen, frameRect);
            return look.margin > 0 && look.frameInsideDesktop == 0 && (!compositing || look.marginDesktop == 0);
        },
        kPatienceMs);
    QVERIFY2(drawn, qPrintable(QStringLiteral("%1 of %2 margin pixels and %3 pixels inside the frame show the desktop")
                                   .arg(look.marginDesktop)
                                   .arg(look.margin)
                                   .arg(look.frameInsideDesktop)));
    if (!compositing)
        QVERIFY2(look.marginDesktop == look.margin,
                 qPrintable(QStringLiteral("%1 of %2 margin pixels are the window's, not the desktop")
                                .arg(look.margin - look.marginDesktop)
                                .arg(look.margin)));
}

// LeakSanitizer (sanitizer builds): Qt's platform theme on X11 asks the session bus for a tray
// through libdbus, which keeps a buffer of its own to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    // The test's own X server, before the application connects to a display.
    const bool server = platformtest::XvfbDisplay::start();
    if (server)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    WindowShapeTest test(env, server);
    return QTest::qExec(&test, argc, argv);
}

#include "WindowShapeTest.moc"
