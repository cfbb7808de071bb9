// The settings window's form: window, regions, title bar, left column, top bar, the middle
// tab widget and the home page; setupUi and the texts of these parts. The pen, radial and
// preferences pages are in Ui_MainWindowPages.cpp, the pen-display page in
// Ui_MainWindowDisplayPage.cpp.

#include "app/window/form/Ui_MainWindow.h"

#include "ui/widgets/FormBuilder.h"

#include <QMetaObject>

#include <iterator>

using FormBuilder::Create;
using FormBuilder::Place;

namespace {

// The window's outer size; everything visible lies in main_widget, kShadowMargin in from
// the window's top left, and the margin around it holds the window's drop shadow.
constexpr int kWindowWidth = 1016;
constexpr int kWindowHeight = 755;
// The right margin is also 10 (1016 - 10 - 996), but the bottom one is 18 (755 - 10 - 727).
constexpr int kShadowMargin = 10;

// The pages shown when the form is built.
constexpr int kFirstTopPage = 2;    // page_preferences
// Both numbers are positions in the order the pages are added, in setupTopBar and
// setupMiddlePages; adding or moving a page there means changing them here.
constexpr int kFirstMiddlePage = 5; // tab_preferences

constexpr QSize kTitleButtonSize(43, 35);
constexpr QSize kTopBarButtonSize(43, 43);

} // namespace

// The order matters: setupFrame makes the regions that the next three steps use as parents, and
// the texts and first pages need the tabs and stacked pages to exist already.
void Ui_MainWindow::setupUi(QMainWindow* MainWindow)
{
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(kWindowWidth, kWindowHeight);

    // Kept for buildPage, which runs later from the page builders and needs the window whose slots
    // it connects.
    window = MainWindow;
    setupFrame(MainWindow);
    setupLeftColumn();
    setupTopBar();
    setupMiddlePages();

    // The title bar is made last, so that it lies above the regions.
    MainWindowTitWidget = Place<QWidget>(main_widget, "MainWindowTitWidget", {0, 0, 996, 35});
    MinipushButton = Place<QPushButton>(MainWindowTitWidget, "MinipushButton", {QPoint(862, 0), kTitleButtonSize});
    MinipushButton->setFocusPolicy(Qt::NoFocus);
    ClosedpushButton = Place<QPushButton>(MainWindowTitWidget, "ClosedpushButton", {QPoint(922, 0), kTitleButtonSize});
    ClosedpushButton->setFocusPolicy(Qt::NoFocus);

    MainWindow->setCentralWidget(centralwidget);

    // Tab titles are set here for all seven tabs, including those whose widgets are not made yet.
    retranslateUi(MainWindow);

    stacked_top->setCurrentIndex(kFirstTopPage);
    tabWidget->setCurrentIndex(kFirstMiddlePage);

    // Comes after the index changes above, so those do not reach the window's slots through
    // connections by name. Widgets of pages built later are connected by buildPage.
    FormBuilder::ConnectSlotsByName(MainWindow, MainWindow);
}

// Pens stands for two containers; the large pen's is returned, and callers that care about the
// thin pen's handle tab_thinpen themselves.
LazyPageWidget* Ui_MainWindow::pageWidget(Page page) const
{
    switch (page) {
    case Page::Pens:
        return tab_largepen;
    case Page::Radial:
        return tab_RadialMenu;
    case Page::Preferences:
        return tab_preferences;
    }
    return nullptr;
}

bool Ui_MainWindow::isBuilt(Page page) const
{
    // Either pen page's first show makes the widgets of both.
    if (page == Page::Pens && tab_thinpen->isBuilt())
        return true;
    // Valid only after setupUi, since the containers are null before it.
    return pageWidget(page)->isBuilt();
}

// Building the large pen page makes the widgets of both pen pages through buildPage. The thin pen
// page is then built too, so that neither container is left waiting; its builder finds the widgets
// made and returns early.
Ui_MainWindow* Ui_MainWindow::built(Page page) const
{
    pageWidget(page)->build();
    if (page == Page::Pens)
        tab_thinpen->build();
    // The accessors are const so that they can be used on a const form, yet callers change widgets
    // through the result.
    return const_cast<Ui_MainWindow*>(this);
}

void Ui_MainWindow::buildAll() const
{
    for (Page page : {Page::Pens, Page::Radial, Page::Preferences})
        built(page);
    // The returned cell is not needed; the call is made for its effect of creating the cell.
    for (int i = 0; i < kHomeCells; ++i)
        homeCell(i);
}

// Run by the builders set in setupMiddlePages. Each case keeps the same order: make the widgets,
// put in the texts, set first states, then connect slots, so that the earlier steps do not set off
// slots connected by name.
void Ui_MainWindow::buildPage(Page page)
{
    switch (page) {
    case Page::Pens:
        // Both pen pages have this function as their builder. Without the check, the second one to
        // be built would make all the pen widgets again and overwrite the form's pointers to the
        // first set.
        if (LargePenNameLabel)
            return; // made with the thin pen's page
        setupPenPages();
        retranslatePenPages();
        // The slots are connected within each container separately, because the widgets made here
        // are spread over two pages.
        FormBuilder::ConnectSlotsByName(window, tab_largepen);
        FormBuilder::ConnectSlotsByName(window, tab_thinpen);
        break;
    case Page::Radial:
        setupRadialPage();
        retranslateRadialPage();
        FormBuilder::ConnectSlotsByName(window, tab_RadialMenu);
        break;
    case Page::Preferences:
        setupTabletPage();
        setupDisplayPage();
        retranslateTabletPage();
        retranslateDisplayPage();
        // The page's stack and both display tab widgets start at their first entry, whatever was
        // current after setup.
        stackedWidget->setCurrentIndex(0);
        PreferDisplayTabWidget->setCurrentIndex(0);
        PreferDisplayTabWidget2->setCurrentIndex(0);
        FormBuilder::ConnectSlotsByName(window, tab_preferences);
        break;
    }
    // Last, so that the callback finds the page complete and its own texts replace the form's. An
    // empty function is skipped.
    if (pageBuilt)
        pageBuilt(page);
}

// The regions tile main_widget without gaps: the title band takes the top 35 pixels, the left
// column is 182 wide and the other two regions 814 (182 + 814 = 996), and the top bar ends where
// the middle starts (35 + 78 = 113).
void Ui_MainWindow::setupFrame(QMainWindow* MainWindow)
{
    centralwidget = Create<QWidget>(MainWindow, "centralwidget");
    main_widget = Place<QWidget>(centralwidget, "main_widget", {kShadowMargin, kShadowMargin, 996, 727});
    main_widget->setAutoFillBackground(false);

    group_left = Place<QWidget>(main_widget, "group_left", {0, 35, 182, 692});
    group_top = Place<QGroupBox>(main_widget, "group_top", {182, 35, 814, 78});
    group_top->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    group_middle = Place<QGroupBox>(main_widget, "group_middle", {182, 113, 814, 614});
}

void Ui_MainWindow::setupLeftColumn()
{
    // Made from the bottom of the stack up.
    lab_logo = Place<QLabel>(group_left, "lab_logo", {25, 21, 128, 35});

    listWidget_left = Place<QListWidget>(group_left, "listWidget_left", {0, 79, 182, 481});
    listWidget_left->setEnabled(false);
    listWidget_left->setFocusPolicy(Qt::TabFocus);
    listWidget_left->setAcceptDrops(false);
    listWidget_left->setAutoFillBackground(true);
    listWidget_left->setFrameShape(QFrame::NoFrame);
    listWidget_left->setFrameShadow(QFrame::Sunken);
    listWidget_left->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    btn_firmwareupdate = Place<QPushButton>(group_left, "btn_firmwareupdate", {25, 566, 134, 36});
    lab_version = Place<QLabel>(group_left, "lab_version", {1, 656, 171, 20});
    lab_version->setAlignment(Qt::AlignCenter);
    btn_update = Place<QPushButton>(group_left, "btn_update", {25, 609, 134, 36});
}

void Ui_MainWindow::setupTopBar()
{
    // Sits at x = 740, right of the 735-wide stacked_top, so it stays in view whichever top page
    // is current.
    btn_setting = Place<QPushButton>(group_top, "btn_setting", {QPoint(740, 15), kTopBarButtonSize});
    btn_setting->setFocusPolicy(Qt::NoFocus);
    btn_setting->setIconSize(kTopBarButtonSize);

    stacked_top = Place<QStackedWidget>(group_top, "stacked_top", {0, 0, 735, 78});

    // The order of the addWidget calls gives the indexes: page_home 0, page_other 1,
    // page_preferences 2.
    page_home = Create<QWidget>(stacked_top, "page_home");
    Preferencesabel2 = Place<QLabel>(page_home, "Preferencesabel2", {32, 23, 561, 41});
    stacked_top->addWidget(page_home);

    page_other = Create<QWidget>(stacked_top, "page_other");
    widget_apps = Place<QAppItemWidget>(page_other, "widget_apps", {14, 0, 650, 78});
    btn_addapp = Place<QPushButton>(page_other, "btn_addapp", {QPoint(680, 15), kTopBarButtonSize});
    btn_addapp->setIconSize(kTopBarButtonSize);
    stacked_top->addWidget(page_other);

    page_preferences = Create<QWidget>(stacked_top, "page_preferences");
    preference_items = Place<QPrefenceItemWidget>(page_preferences, "preference_items", {24, 0, 650, 78});
    stacked_top->addWidget(page_preferences);
}

// The order of the addTab calls gives the tab indexes, from tab_home 0 to tab_devicesetting 6,
// with tab_preferences at 5. Titles start empty and are filled in by retranslateUi.
void Ui_MainWindow::setupMiddlePages()
{
    tabWidget = Place<NoKeyFunTabWidget>(group_middle, "tabWidget", {0, 0, 814, 614});
    tabWidget->setFocusPolicy(Qt::NoFocus);

    // Each page joins the tab widget while it is empty, then gets its widgets: a page moved
    // into the tab widget with its widgets would have every one of them styled again.
    tab_home = Create<QWidget>(nullptr, "tab_home");
    tabWidget->addTab(tab_home, QString());
    setupHomePage();
    // The pages not shown first are built when first shown or asked for (built()).
    tab_largepen = Create<LazyPageWidget>(nullptr, "tab_largepen");
    tabWidget->addTab(tab_largepen, QString());
    tab_thinpen = Create<LazyPageWidget>(nullptr, "tab_thinpen");
    tabWidget->addTab(tab_thinpen, QString());
    // The builders capture this, so the form must stay at the same address and outlive the pages.
    // Both pen containers exist before either builder is set, as building one touches both.
    tab_largepen->setBuilder([this] { buildPage(Page::Pens); });
    tab_thinpen->setBuilder([this] { buildPage(Page::Pens); });
    tab_RadialMenu = Create<LazyPageWidget>(nullptr, "tab_RadialMenu");
    tabWidget->addTab(tab_RadialMenu, QString());
    tab_RadialMenu->setBuilder([this] { buildPage(Page::Radial); });
    tab = Create<QWidget>(nullptr, "tab");
    tabWidget->addTab(tab, QString());
    tab_preferences = Create<LazyPageWidget>(nullptr, "tab_preferences");
    tabWidget->addTab(tab_preferences, QString());
    tab_preferences->setBuilder([this] { buildPage(Page::Preferences); });
    tab_devicesetting = Create<QWidget>(nullptr, "tab_devicesetting");
    tabWidget->addTab(tab_devicesetting, QString());
}

void Ui_MainWindow::setupHomePage()
{
    PictureWidget = Place<ImagePlay>(tab_home, "PictureWidget", {0, 0, 814, 201});
}

// Makes the cell on the first call and returns the same one afterwards; an index outside 0 to 7
// gives null.
HomePenInfoWidget* Ui_MainWindow::homeCell(int index) const
{
    // Two rows of four cells.
    constexpr int kCellX[] = {40, 240, 430, 620};
    constexpr int kCellY[] = {220, 410};
    constexpr QSize kCellSize(154, 175);
    constexpr int kColumns = int(std::size(kCellX));
    auto* self = const_cast<Ui_MainWindow*>(this);
    // Holds the addresses of the form's pointers, not their values, so that a new cell can be
    // stored in its widget_home_N member.
    HomePenInfoWidget** const cells[] = {&self->widget_home_1, &self->widget_home_2, &self->widget_home_3,
                                         &self->widget_home_4, &self->widget_home_5, &self->widget_home_6,
                                         &self->widget_home_7, &self->widget_home_8};
    // Stops the build if the named cells and the grid positions no longer match in number.
    static_assert(std::size(cells) == std::size(kCellX) * std::size(kCellY));
    if (index < 0 || index >= int(std::size(cells)))
        return nullptr;
    // A reference to the member itself: the assignment below is what makes the next call find the
    // cell.
    HomePenInfoWidget*& cell = *cells[index];
    if (!cell) {
        // Index 5 gives column 5 % 4 = 1 and row 5 / 4 = 1, so the cell sits at (240, 410); its
        // name counts from 1 and is widget_home_6.
        const QPoint at(kCellX[index % kColumns], kCellY[index / kColumns]);
        cell = Place<HomePenInfoWidget>(tab_home, FormBuilder::NumberedName("widget_home_", index + 1).constData(),
                                        {at, kCellSize});
        // Shown when it is given a device, also when made before the page is shown.
        cell->hide();
    }
    return cell;
}

void Ui_MainWindow::retranslateUi(QMainWindow* MainWindow)
{
    MainWindow->setWindowTitle(QStringLiteral("MainWindow"));

    btn_firmwareupdate->setText(QStringLiteral("Update Firmware"));
    btn_update->setText(QStringLiteral("Update Available"));
    lab_version->setText(QStringLiteral("Driver v1.0.0"));
    Preferencesabel2->setText(QStringLiteral("My products"));

    const struct {
        QWidget* page;
        const char* title;
    } pageTitles[] = {
        {tab_home, "Home"},
        {tab_largepen, "Large Pen"},
        {tab_thinpen, "Thin Pen"},
        {tab_RadialMenu, "Radial Menu"},
        {tab, "--"},
        {tab_preferences, "Preferences"},
        {tab_devicesetting, "Device Settings"},
    };
    // Each tab is looked up by its page, so this table need not follow the tab order.
    for (const auto& page : pageTitles)
        tabWidget->setTabText(tabWidget->indexOf(page.page), QLatin1String(page.title));

    // The widgets of a page not yet built are null, so its texts are skipped here; buildPage puts
    // them in when the page is made.
    if (isBuilt(Page::Pens))
        retranslatePenPages();
    if (isBuilt(Page::Radial))
        retranslateRadialPage();
    if (isBuilt(Page::Preferences)) {
        retranslateTabletPage();
        retranslateDisplayPage();
    }
}
