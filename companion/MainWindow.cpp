/*
 * Opens the shared memory block that holds a screen rectangle and logs it once, from a window that
 * is shrunk to nothing. The block's name sits behind a mutex, and replacing it affects only
 * windows constructed afterwards.
 */
#include "companion/MainWindow.h"

#include <QDebug>
#include <QRect>

#include <mutex>

namespace {

struct AreaName {
    std::mutex mutex;
    std::string text = platform::kScreenAreaName;
};

AreaName& areaName()
{
    static AreaName instance;
    return instance;
}

} // namespace

std::string MainWindow::ScreenAreaName()
{
    AreaName& a = areaName();
    std::lock_guard lock(a.mutex);
    return a.text;
}

void MainWindow::UseScreenAreaNameForTesting(const std::string& name)
{
    AreaName& a = areaName();
    std::lock_guard lock(a.mutex);
    a.text = name;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_pForm(new CompanionForm)
{
    m_pForm->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::SubWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(0, 0);
    setMaximumSize(0, 0);
    setWindowTitle(QString::fromLatin1(Title));

    // The main program may not run yet: then there is nothing to read.
    auto mapping = std::make_unique<platform::SharedMemory>(
        platform::SharedMemory::open(ScreenAreaName(), sizeof(platform::SCREENAREADATA)));
    // On this path both members stay null, so screenArea() returns nullptr.
    if (!mapping->isValid())
        return;
    m_hScreenArea = std::move(mapping);
    m_pScreenArea = static_cast<const platform::SCREENAREADATA*>(m_hScreenArea->data());
    const platform::SCREENAREADATA area = *m_pScreenArea;
    qDebug() << QRect(area.x, area.y, area.width, area.height);
}

MainWindow::~MainWindow()
{
    // The pointer leads into the mapping, so it is cleared before the mapping goes.
    m_pScreenArea = nullptr;
    m_hScreenArea.reset();
    if (m_pWidget)
        m_pWidget->close();
    // The form is no QObject and has no parent to delete it; its widgets belong to the window.
    delete m_pForm;
}
