/*
 * Shows which part of a tablet is mapped to which part of the desktop, and writes the user's
 * choices back to the tablet's record. SetTablet copies what it needs from the device;
 * FillComboBoxes then copies the screen table and CheckScreenArea settles the screen side, from
 * which the tablet-area choice is derived last. The combo slots update the rectangles held in the
 * members, write them through MappingModel and save through the device. Setting a combo index in
 * code does not run its slot, so a slot that must run is called directly. paintEvent draws the
 * rectangles that these steps leave behind.
 */
#include "ui/mapping/PreferencesMapping.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/SubDevice.h"
#include "records/TabletRecords.h"
#include "ui/language/LanguageText.h"

#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMutexLocker>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTransform>

#include <mutex>

namespace {

const QString kMappingPictureFormat = QStringLiteral(":/image/Res/%1_mapping.png");
const QString kMappingPicture12Format = QStringLiteral(":/image/Res/%1_mapping12.png");
const QString kMappingBackground = QStringLiteral(":/image/Res/screen_bg.png");
const QString kMappingTabletArea = QStringLiteral(":/image/Res/tabletArea.png");
const QString kMappingScreenArea = QStringLiteral(":/image/Res/screenArea.png");
const QColor kMappingMonitorOutline(188, 187, 183, 255);
// Alpha 0 makes the fill fully transparent: the rectangle is drawn after the monitor's grab and
// must leave it visible.
const QColor kMappingMonitorFill(61, 61, 61, 0);
const QColor kMappingAreaOutline(255, 195, 15, 255);
constexpr int kMappingAreaPenWidth = 2;
constexpr int kMappingQuarterTurn = 90;

// The second series of the medium tablets shows its own picture.
bool IsSecondSeriesType(int type)
{
    return type == 18 || type == 21;
}

} // namespace

PreferencesMapping::PreferencesMapping(QWidget* parent) : QWidget(parent)
{
    BuildForm();
}

void PreferencesMapping::BuildForm()
{
    setObjectName(QStringLiteral("PreferencesMapping"));
    resize(kPageWidth, kPageHeight);
    setWindowTitle(QStringLiteral("Form"));

    m_pGroupBox = new QGroupBox(this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox_mapping"));
    m_pGroupBox->setGeometry(0, 0, 810, 370);
    m_pGroupBox->setTitle(QString());
    m_pGroupBox->setStyleSheet(QString());

    // These labels get neither text nor pixmap here. They act as layout boxes: paintEvent centres
    // the tablet picture in label_bgtablet, and CheckScreenArea lays out the desktop inside
    // lab_screen.
    const auto makeLabel = [this](const char* name, const QRect& geometry) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(geometry);
        label->setFrameShape(QFrame::NoFrame);
        label->setText(QString());
        return label;
    };
    m_pBackground = makeLabel("label_bg", QRect(0, 0, 811, 371));
    m_pTabletPicture = makeLabel("label_bgtablet", QRect(20, 80, 205, 149));
    m_pTabletPicture->setAlignment(Qt::AlignCenter);
    m_pTabletCombo = new QComboBox(this);
    // connectSlotsByName pairs this object name with on_comb_tablet_activated, and comb_screen
    // likewise with its slot. Renaming one side alone still compiles but leaves the combo without
    // effect.
    m_pTabletCombo->setObjectName(QStringLiteral("comb_tablet"));
    m_pTabletCombo->setGeometry(30, 320, 180, 30);
    m_pScreenCombo = new QComboBox(this);
    m_pScreenCombo->setObjectName(QStringLiteral("comb_screen"));
    m_pScreenCombo->setGeometry(310, 320, 211, 30);
    m_pScreenFrame = makeLabel("lab_screen", QRect(270, 20, 520, 270));
    m_pScreenFrame->setAlignment(Qt::AlignCenter);
    m_pTabletArea = makeLabel("label_tabletarea", QRect(50, 100, 151, 111));

    // raise() puts a widget above its siblings, so the order here is the stacking order. The
    // background label covers the whole page and has to stay below the combo boxes, or it would
    // hide them.
    m_pBackground->raise();
    m_pTabletPicture->raise();
    m_pTabletCombo->raise();
    m_pScreenCombo->raise();
    m_pTabletArea->raise();
    m_pScreenFrame->raise();

    m_pItemDelegate = new QStyledItemDelegate(this);
    for (QComboBox* combo : {m_pTabletCombo, m_pScreenCombo}) {
        // The view is replaced first, because setItemDelegate sets the delegate on the view in use
        // at that moment.
        combo->setView(new QListView(combo));
        combo->setItemDelegate(m_pItemDelegate);
    }
    // Only a user's choice runs the slots: activated, not currentIndexChanged.
    QMetaObject::connectSlotsByName(this);
}

// The bound is the table's size, not m_nScreenCount, so an entry without a monitor returns
// whatever the layout holds there.
QRect PreferencesMapping::previewRect(int entry) const
{
    return entry >= 0 && entry < MappingModel::kScreenEntries ? m_Preview.rects[entry] : QRect();
}

QRect PreferencesMapping::screenRect(int entry) const
{
    return entry >= 0 && entry < MappingModel::kScreenEntries ? m_ScreenRects[entry] : QRect();
}

void PreferencesMapping::SetTablet(CTablet* device, bool reset)
{
    if (!device) {
        m_pTablet = nullptr;
        m_pTabletXmlData = nullptr;
        return;
    }
    TABLETXMLDATA* data = nullptr;
    bool secondSeries = false;
    PICTUREFILEDATA pictures[MappingModel::kOrientations] = {};
    {
        // The pointers, attributes and picture rectangles are taken in one hold, so they belong to
        // the same state of the device. The mutex is recursive, so a thread that already holds it
        // can bind the page.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        if (device->m_SubDevices.isEmpty())
            return;
        data = device->GetTabletXmlData();
        m_pTablet = device;
        m_pTabletXmlData = data;
        if (!data)
            return;
        m_DeviceAttributes = device->m_DeviceAttributes;
        secondSeries = IsSecondSeriesType(m_DeviceAttributes.TabletType);
        // A receiver is judged by its sub-devices as well: a single one of type 18 or 21 is enough
        // to select the second series' picture.
        if (m_DeviceAttributes.TabletType == DeviceType::Receiver) {
            for (const SUBDEVICE& sub : std::as_const(device->m_SubDevices))
                secondSeries = secondSeries || IsSecondSeriesType(sub.Type);
        }
        for (int i = 0; i < MappingModel::kOrientations; ++i)
            pictures[i] = data->PictureFiles[i];
    }

    const MappingModel::Fields fields = MappingModel::Read(*data);
    // The checked value also indexes pictures[] below and sets the rotation, so the stored one
    // must not be used past this point.
    m_nOrientation = MappingModel::ValidOrientation(fields.orientation);
    if (m_nOrientation != fields.orientation) {
        qWarning() << "mapping page: orientation" << fields.orientation << "is not a quarter turn; shown as 0";
    }
    // The length is limited to the array's size, so a name that fills it without a terminating
    // zero is not read past its end.
    const QString model = QString::fromLatin1(m_DeviceAttributes.ModelName,
                                              qstrnlen(m_DeviceAttributes.ModelName, sizeof m_DeviceAttributes.ModelName));
    m_strPicturePath = (secondSeries ? kMappingPicture12Format : kMappingPictureFormat).arg(model);
    LoadTabletPicture(m_nOrientation);

    m_TabletRect = MappingModel::FullTabletRect(m_DeviceAttributes.Width, m_DeviceAttributes.Height, m_nOrientation);
    const PICTUREFILEDATA& picture = pictures[m_nOrientation];
    // This rectangle is in page coordinates: with the full tablet chosen, paintEvent draws it
    // unshifted as the work-area preview.
    m_PictureRect = QRect(picture.X, picture.Y, picture.W, picture.H);
    m_WorkArea = fields.workArea;

    // Has to come before TabletAreaIndex, since it ends in CheckScreenArea, which sets the
    // m_ScreenArea compared there.
    FillComboBoxes();

    if (reset) {
        ResetMapping();
        return;
    }
    m_nTabletAreaIndex = MappingModel::TabletAreaIndex(m_WorkArea, m_TabletRect, m_ScreenArea);
    {
        const QSignalBlocker blocker(m_pTabletCombo);
        m_pTabletCombo->setCurrentIndex(m_nTabletAreaIndex);
    }
    UpdateWorkAreaPreview();
}

void PreferencesMapping::LoadTabletPicture(int orientation)
{
    QPixmap picture(m_strPicturePath);
    if (picture.isNull()) {
        qWarning().noquote() << "mapping page: no picture" << m_strPicturePath;
        // Dropping the old pixmap keeps the previously bound tablet's picture from being painted
        // for this one.
        m_TabletPixmap = QPixmap();
        return;
    }
    // The turn comes before the scaling so that the turned shape is what gets fitted. A 596 x 400
    // picture turned once is 400 x 596 and fits the 205 x 149 label as 100 x 149; scaled first it
    // would be 205 x 137 and, once turned, too tall for the label.
    if (orientation != 0)
        picture = picture.transformed(QTransform().rotate(orientation * kMappingQuarterTurn), Qt::SmoothTransformation);
    m_TabletPixmap = picture.scaled(m_pTabletPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PreferencesMapping::FillComboBoxes()
{
    {
        const QSignalBlocker blocker(m_pTabletCombo);
        m_pTabletCombo->clear();
        // The order of the entries has to match the MappingModel values, because
        // on_comb_tablet_activated switches on the bare index.
        m_pTabletCombo->addItem(LanguageText(QStringLiteral("PreferMapping.Screen1"), QStringLiteral("Full Tablet Area")));
        m_pTabletCombo->addItem(LanguageText(QStringLiteral("PreferMapping.Screen2"), QStringLiteral("Define Portion")));
        m_pTabletCombo->addItem(LanguageText(QStringLiteral("PreferMapping.Screen3"), QStringLiteral("Screen Ration")));
    }
    {
        // Slots and painting later work from this copy, so they need no lock and see one
        // consistent set of screens until the next binding.
        QMutexLocker lock(&g_MappingMutex);
        for (int i = 0; i < MappingModel::kScreenEntries; ++i)
            m_ScreenRects[i] = g_NativeScreenRects[i];
        // Entry 0 is the whole desktop, which leaves one entry fewer than the table's size for
        // monitors. The bound keeps the loops over 1..m_nScreenCount inside the arrays.
        m_nScreenCount = qBound(0, g_ScreenCount, MappingModel::kScreenEntries - 1);
    }
    {
        const QSignalBlocker blocker(m_pScreenCombo);
        m_pScreenCombo->clear();
        m_pScreenCombo->addItem(LanguageText(QStringLiteral("PreferMapping.Display1"), QStringLiteral("All Displays")));
        const QString display = LanguageText(QStringLiteral("PreferMapping.Display2"), QStringLiteral("Display"));
        // The combo index doubles as the mapping id, so no monitor may be skipped. With two
        // monitors the entries are 0 all displays, 1 and 2 the monitors, and 3 the portion.
        for (int i = 1; i <= m_nScreenCount; ++i) {
            const QRect& r = m_ScreenRects[i];
            m_pScreenCombo->addItem(QStringLiteral("%1%2(%3,%4,%5,%6)")
                                        .arg(display)
                                        .arg(i)
                                        .arg(r.left())
                                        .arg(r.top())
                                        .arg(r.width())
                                        .arg(r.height()));
        }
        m_pScreenCombo->addItem(LanguageText(QStringLiteral("PreferMapping.Display3"), QStringLiteral("Portion")));
    }
    CheckScreenArea();
}

// Needs a bound record, a fresh m_ScreenRects and a filled screen combo; SetTablet and
// FillComboBoxes provide them in that order.
void PreferencesMapping::CheckScreenArea()
{
    m_Preview = MappingModel::LayoutDesktop(m_ScreenRects, m_nScreenCount, m_pScreenFrame->geometry());
    const int portion = m_nScreenCount + 1;
    const MappingModel::Fields fields = MappingModel::Read(*m_pTabletXmlData);
    int id = fields.screenMappingId;
    QRect area = fields.screenArea;
    // An id that names a screen has its rectangle checked against that screen. The portion's id
    // skips both branches and keeps its stored rectangle. With two monitors, 0 to 2 are screens, 3
    // is the portion and 5 goes to the second branch.
    if (id >= 0 && id <= m_nScreenCount) {
        const QRect fitted = MappingModel::FitScreenArea(area, m_ScreenRects[id]);
        if (fitted != area) {
            qInfo() << "mapping page: screen area" << area << "does not lie on screen" << id << "- shown as" << fitted;
            area = fitted;
            MappingModel::WriteScreenArea(*m_pTabletXmlData, area); // in memory: saved with the next change
        }
    } else if (id != portion) {
        // Saved with more monitors than there are now: all displays until the user chooses.
        QRect desktop;
        {
            QMutexLocker lock(&g_MappingMutex);
            desktop = ScreenTables::nativeRectForMappingId(id);
        }
        qInfo() << "mapping page: screen mapping id" << id << "names no screen of" << m_nScreenCount
                << "- all displays shown";
        id = 0;
        area = desktop;
        MappingModel::WriteScreenMapping(*m_pTabletXmlData, id, area);
    }
    m_ScreenArea = area;
    m_ScreenAreaPreview = m_Preview.map(area, m_ScreenRects[0]);

    // The stored id is tried first because rectangles can be equal. With a single monitor, entries
    // 0 and 1 are the same rectangle: a stored 1 stays 1, while the search alone would give 0. An
    // area that matches no screen, such as part of a monitor, becomes the portion.
    int entry = -1;
    if (id >= 0 && id <= m_nScreenCount && m_ScreenRects[id] == m_ScreenArea)
        entry = id;
    for (int i = 0; i <= m_nScreenCount && entry < 0; ++i) {
        if (m_ScreenRects[i] == m_ScreenArea)
            entry = i;
    }
    if (entry < 0)
        entry = portion;
    const bool tooSmall = m_ScreenAreaPreview.width() < kMinPortionPreview
        || m_ScreenAreaPreview.height() <= kMinPortionPreview;
    // Without a valid layout the preview's size says nothing about the portion, so the stored area
    // is then left alone.
    if (entry == portion && m_Preview.isValid() && tooSmall) {
        qInfo() << "mapping page: the portion" << m_ScreenArea << "is too small to show; all displays";
        {
            const QSignalBlocker blocker(m_pScreenCombo);
            m_pScreenCombo->setCurrentIndex(0);
        }
        // setCurrentIndex does not emit activated, so the slot is called here to write and save
        // the replacement.
        on_comb_screen_activated(0);
        entry = 0;
    }
    ShowDisplayEntry(entry);
}

// Corrects the record's id when the derived entry differs from it, leaving the rectangle as it is.
// With one monitor, id 1 with an area covering part of it is shown as entry 2, and 2 is written.
// This changes the record in memory and does not save.
void PreferencesMapping::ShowDisplayEntry(int entry)
{
    {
        const QSignalBlocker blocker(m_pScreenCombo);
        m_pScreenCombo->setCurrentIndex(entry);
    }
    m_nDisplayIndex = entry;
    if (m_pTabletXmlData && MappingModel::Read(*m_pTabletXmlData).screenMappingId != entry)
        MappingModel::WriteScreenMappingId(*m_pTabletXmlData, entry);
    update();
}

// m_WorkArea, m_TabletRect and m_PictureRect must be current before the call: repaint() paints at
// once, not on the next pass of the event loop.
void PreferencesMapping::UpdateWorkAreaPreview()
{
    m_WorkAreaPreview = MappingModel::WorkAreaPreview(m_WorkArea, m_TabletRect, m_PictureRect);
    repaint();
}

// The tablet part has to come last. If the tablet combo stands at the screen ratio, the display
// slot also computes and writes a ratio work area, which the full tablet then replaces. On a page
// never bound the screen combo is empty and the display part is skipped.
void PreferencesMapping::ResetMapping()
{
    if (m_pScreenCombo->count() > 0) {
        {
            const QSignalBlocker blocker(m_pScreenCombo);
            m_pScreenCombo->setCurrentIndex(0);
        }
        on_comb_screen_activated(0);
    }
    {
        const QSignalBlocker blocker(m_pTabletCombo);
        m_pTabletCombo->setCurrentIndex(MappingModel::FullTablet);
    }
    m_WorkAreaPreview = m_PictureRect;
    m_WorkArea = m_TabletRect;
    SetTabletArea(m_WorkArea);
    m_nTabletAreaIndex = MappingModel::FullTablet;
    update();
}

void PreferencesMapping::SetScreenIndex(int index)
{
    if (index < 0 || index >= m_pScreenCombo->count())
        return;
    {
        const QSignalBlocker blocker(m_pScreenCombo);
        m_pScreenCombo->setCurrentIndex(index);
    }
    on_comb_screen_activated(index);
}

void PreferencesMapping::GrabScreens()
{
    update();
}

void PreferencesMapping::OnHideDialog()
{
    emit PenTabletChange();
}

void PreferencesMapping::on_comb_screen_activated(int index)
{
    if (index < 0)
        return;
    if (index <= m_nScreenCount) {
        m_nDisplayIndex = index;
        // One pixel is taken off each side so that the highlight lies inside the monitor's
        // outline: a 100 x 60 preview gives 98 x 58.
        m_ScreenAreaPreview = m_Preview.rects[index].adjusted(1, 1, -1, -1);
        m_ScreenArea = m_ScreenRects[index];
        if (m_pTabletXmlData) {
            MappingModel::WriteScreenMapping(*m_pTabletXmlData, index, m_ScreenArea);
            SaveBoundPreferences();
        }
        update();
    } else if (index == m_nScreenCount + 1) {
        // The dialog gets a copy, so m_ScreenArea changes on acceptance alone.
        QRect area = m_ScreenArea;
        if (RunScreenAreaDialog(area)) {
            m_ScreenArea = area;
            m_ScreenAreaPreview = m_Preview.mapScaled(area, m_ScreenRects[0]);
            m_nDisplayIndex = index;
            if (m_pTabletXmlData) {
                MappingModel::WriteScreenMapping(*m_pTabletXmlData, index, m_ScreenArea);
                SaveBoundPreferences();
            }
            update();
        } else {
            // m_nDisplayIndex still holds the last applied entry, so the combo goes back to it.
            const QSignalBlocker blocker(m_pScreenCombo);
            m_pScreenCombo->setCurrentIndex(m_nDisplayIndex);
        }
    }
    // The ratio work area is derived from m_ScreenArea, so a new screen area calls for a new fit.
    // This writes and saves the work area after the screen area's own save.
    if (m_pTabletCombo->currentIndex() == MappingModel::ScreenRatio)
        on_comb_tablet_activated(MappingModel::ScreenRatio);
}

void PreferencesMapping::on_comb_tablet_activated(int index)
{
    switch (index) {
    case MappingModel::FullTablet:
        m_WorkAreaPreview = m_PictureRect;
        m_WorkArea = m_TabletRect;
        SetTabletArea(m_WorkArea);
        m_nTabletAreaIndex = MappingModel::FullTablet;
        break;
    case MappingModel::DefinePortion: {
        QRect area = m_WorkArea;
        if (RunWorkAreaDialog(area)) {
            m_WorkArea = area;
            UpdateWorkAreaPreview();
            SetTabletArea(m_WorkArea);
            m_nTabletAreaIndex = MappingModel::DefinePortion;
        } else {
            const QSignalBlocker blocker(m_pTabletCombo);
            m_pTabletCombo->setCurrentIndex(m_nTabletAreaIndex);
        }
        break;
    }
    case MappingModel::ScreenRatio:
        // Uses the screen area as it is now, which is why on_comb_screen_activated calls this case
        // again after a display choice.
        m_WorkArea = MappingModel::AspectFit(m_ScreenArea, m_TabletRect);
        UpdateWorkAreaPreview();
        SetTabletArea(m_WorkArea);
        m_nTabletAreaIndex = MappingModel::ScreenRatio;
        break;
    default:
        return;
    }
    update();
}

// Changes the record alone: m_ScreenArea, its preview and the selected entry stay as they are, so
// a caller that wants them shown has to update them.
void PreferencesMapping::SetScreenArea(QRect rect)
{
    if (!m_pTabletXmlData)
        return;
    MappingModel::WriteScreenArea(*m_pTabletXmlData, rect);
    SaveBoundPreferences();
}

// Likewise leaves m_WorkArea and its preview alone; the slots and ResetMapping set those
// themselves.
void PreferencesMapping::SetTabletArea(QRect rect)
{
    if (!m_pTabletXmlData)
        return;
    MappingModel::WriteWorkArea(*m_pTabletXmlData, rect);
    SaveBoundPreferences();
}

void PreferencesMapping::SaveBoundPreferences()
{
    // Both are tested because a device without a tablet record leaves m_pTablet set and the record
    // pointer null.
    if (m_pTablet && m_pTabletXmlData)
        m_pTablet->SavePreferenceConfig();
}

// The screen-area dialog (a portion of the desktop by spin boxes, a drag or two clicks) is not
// part of the page yet: choosing "Portion" is as if it were cancelled. The dialog is to be made
// with the page's parent widget as parent, given m_ScreenRects, m_nScreenCount and area,
// closed by PenTabletChange, centred on its parent and run modally; accepted, its rectangle
// goes back in area.
bool PreferencesMapping::RunScreenAreaDialog(QRect& area)
{
    qInfo() << "mapping page: no screen-area dialog yet; the screen area stays" << area;
    return false;
}

// The work-area dialog likewise: "Define Portion" is as if cancelled. It is to be given the
// device (m_pTablet, for the pen capture), m_TabletRect, area, m_PictureRect, m_strPicturePath
// and m_nOrientation.
bool PreferencesMapping::RunWorkAreaDialog(QRect& area)
{
    qInfo() << "mapping page: no work-area dialog yet; the work area stays" << area;
    return false;
}

// Later drawing covers earlier drawing: the background comes first, then the tablet and monitors,
// and the area outlines last so that no picture hides them.
void PreferencesMapping::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(m_pGroupBox->geometry(), QPixmap(kMappingBackground));

    const QRect pictureArea = m_pTabletPicture->geometry();
    if (!m_TabletPixmap.isNull()) {
        // The scaled picture usually fills the label in one direction only, so it is centred. A
        // 100 x 149 picture in the 205 x 149 label at (20, 80) is drawn at (72, 80).
        painter.drawPixmap(pictureArea.x() + (pictureArea.width() - m_TabletPixmap.width()) / 2,
                           pictureArea.y() + (pictureArea.height() - m_TabletPixmap.height()) / 2, m_TabletPixmap);
    }
    painter.drawPixmap(m_WorkAreaPreview, QPixmap(kMappingTabletArea));

    const QList<QScreen*> screens = QGuiApplication::screens();
    painter.setPen(QPen(kMappingMonitorOutline, 1));
    painter.setBrush(kMappingMonitorFill);
    for (int i = 1; i <= m_nScreenCount; ++i) {
        const QRect& preview = m_Preview.rects[i];
        // The screen list is live while m_nScreenCount dates from the last binding, so a monitor
        // may have gone since. Its outline is then drawn without a picture, as it is when the grab
        // comes back null.
        if (i - 1 < screens.size()) {
            const QPixmap grab = screens[i - 1]->grabWindow(0);
            if (!grab.isNull())
                painter.drawPixmap(preview, grab);
        }
        painter.drawRect(preview);
    }

    painter.drawPixmap(m_ScreenAreaPreview, QPixmap(kMappingScreenArea));
    painter.setPen(QPen(kMappingAreaOutline, kMappingAreaPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_ScreenAreaPreview);
    painter.drawRect(m_WorkAreaPreview);
}
