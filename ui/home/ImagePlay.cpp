/*
 * Shows a list of picture files one at a time, with dots and two buttons to move between them. The
 * constructor builds the widgets, reads the folder and, given at least two pictures, starts the
 * carousel by checking the first dot. Dots are the usual way in: checking one toggles the button
 * group, whose signal calls ShowPicture, and the buttons go through GoTo, which checks a dot or,
 * past the last dot, calls ShowPicture itself. ShowPicture sets m_nCurrent, which the buttons and
 * the link lookup read.
 */
#include "ui/home/ImagePlay.h"

#include "settings/CGlobalData.h"
#include "ui/widgets/ExternalLink.h"
#include "ui/widgets/FormBuilder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <algorithm>

namespace {

const QSize kCarouselSize(814, 201);
const QRect kNextRect(749, 79, 36, 36);
const QRect kPreviousRect(29, 79, 36, 36);
const QString kPictureFolder = QStringLiteral("Picture");
const QString kLinkGroup = QStringLiteral("ClickLink/");
const QString kDotStyle = QStringLiteral(
    "QRadioButton::indicator{border:0px;width:10px;height:10px;border-radius:5px;"
    "background:rgba(255,255,255,0.38);}QRadioButton::indicator:checked{background:rgba(255,255,255,1);}");
// Half the spacing of the dots, which centres them on the carousel.
constexpr int kDotHalfStep = 16;
constexpr int kDotCentring = 4;
constexpr int kOddDotShift = 8;

// The comparison is case-sensitive: a name ending in ".INI" is tried as a picture instead.
bool IsLinkFile(const QString& name)
{
    return name.endsWith(QLatin1String(".ini")) || name.endsWith(QLatin1String(".txt"));
}

} // namespace

ImagePlay::ImagePlay(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Form>())
{
    using namespace FormBuilder;
    resize(kCarouselSize);
    Form& f = *ui;
    f.ImagePlaywidget = Place<QWidget>(this, "ImagePlaywidget", QRect(QPoint(0, 0), kCarouselSize));
    f.label_scroll = Place<QLabel>(f.ImagePlaywidget, "label_scroll", QRect(QPoint(0, 0), kCarouselSize));
    SetPicture(f.label_scroll, kBuiltInBanner);
    f.ImagePlayNextBtn = Place<QPushButton>(f.ImagePlaywidget, "ImagePlayNextBtn", kNextRect);
    f.ImagePlayPreViewBtn = Place<QPushButton>(f.ImagePlaywidget, "ImagePlayPreViewBtn", kPreviousRect);
    for (QPushButton* button : {f.ImagePlayNextBtn, f.ImagePlayPreViewBtn}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
    }
    connect(f.ImagePlayNextBtn, &QPushButton::clicked, this, &ImagePlay::on_ImagePlayNextBtn_clicked);
    connect(f.ImagePlayPreViewBtn, &QPushButton::clicked, this, &ImagePlay::on_ImagePlayPreViewBtn_clicked);

    ReadPictureFolder(QDir(CGlobalData::UserFolder()).filePath(kPictureFolder));
    if (m_Pictures.size() < 2)
        return;
    // The dots and their toggle connection must exist before the first dot is checked, because
    // that check is what loads picture 0 and sets the visibility of the two buttons.
    MakeDots();
    m_nCurrent = 0;
    m_Dots.first()->setChecked(true);
    f.label_scroll->installEventFilter(this);
}

// Defined here, where QSettings is a complete type, as the unique_ptr member needs in order to
// delete it.
ImagePlay::~ImagePlay() = default;

void ImagePlay::ReadPictureFolder(const QString& folder)
{
    qDebug().noquote() << "Banner pictures:" << folder;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        if (IsLinkFile(file.fileName())) {
            // Once a link file has been accepted, later ones are skipped. One that fails to open
            // or parse does not take the place, so the next candidate is still tried.
            if (m_pLinkSettings)
                continue;
            // Opening the file first yields an error text for the log, which the status of
            // QSettings does not give.
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly)) {
                qWarning().noquote() << "Banner link file not read:" << path << probe.errorString();
                continue;
            }
            probe.close();
            auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
            if (settings->status() != QSettings::NoError) {
                qWarning().noquote() << "Banner link file not read, not in ini form:" << path;
                continue;
            }
            m_pLinkSettings = std::move(settings);
            continue;
        }
        // Checks for a readable image format without decoding the whole picture; ShowPicture loads
        // it when its turn comes.
        QImageReader reader(path);
        if (!reader.canRead()) {
            qWarning().noquote() << "Banner picture not shown, it does not load:" << path;
            continue;
        }
        m_Pictures.append(path);
    }
}

// With a width of 814, four dots start at 407 - 16 * 2 + 4 = 379; five have the same half of 2 and
// start 8 further left, at 371.
int ImagePlay::FirstDotX(int count, int width)
{
    const int half = count / 2;
    int x = width / 2 - kDotHalfStep * half + kDotCentring;
    if (count % 2 != 0)
        x -= kOddDotShift;
    return x;
}

void ImagePlay::MakeDots()
{
    m_pGroup = new QButtonGroup(this);
    const int count = std::min(int(m_Pictures.size()), kMaxDots);
    int x = FirstDotX(count, width());
    for (int id = 0; id < count; ++id, x += kDotStep) {
        auto* dot = new QRadioButton(ui->ImagePlaywidget);
        dot->setGeometry(x, kDotY, kDotSize, kDotSize);
        dot->setFocusPolicy(Qt::NoFocus);
        dot->setStyleSheet(kDotStyle);
        // The button id equals the picture's index, so the toggle handler can hand it straight to
        // ShowPicture.
        m_pGroup->addButton(dot, id);
        m_Dots.append(dot);
    }
    connect(m_pGroup, &QButtonGroup::idToggled, this, &ImagePlay::on_RadioBtnToggled);
}

bool ImagePlay::IsAnimated(const QString& path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".Gif"));
}

// For "Picture/spring.sale.jpg" the last dot of the file name is at index 11, giving
// "spring.sale": only the last extension is dropped.
QString ImagePlay::LinkName(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

void ImagePlay::on_RadioBtnToggled(int id, bool checked)
{
    // Moving between dots toggles two buttons, the old one off and the new one on; only the second
    // loads a picture.
    if (checked)
        ShowPicture(id);
}

void ImagePlay::on_ImagePlayNextBtn_clicked()
{
    if (m_nCurrent >= PictureCount() - 1) {
        ui->ImagePlayNextBtn->hide();
        return;
    }
    GoTo(m_nCurrent + 1);
}

void ImagePlay::on_ImagePlayPreViewBtn_clicked()
{
    if (m_nCurrent < 1) {
        ui->ImagePlayPreViewBtn->hide();
        return;
    }
    GoTo(m_nCurrent - 1);
}

void ImagePlay::GoTo(int index)
{
    if (index < m_Dots.size()) {
        // Checking the dot shows its picture.
        m_Dots[index]->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
    // moment. With 12 pictures, going from index 9 to 10 clears dot 9. If it stayed checked, going
    // back to 9 would toggle nothing and picture 10 would remain on show.
    if (QAbstractButton* checked = m_pGroup->checkedButton()) {
        m_pGroup->setExclusive(false);
        checked->setChecked(false);
        m_pGroup->setExclusive(true);
    }
    ShowPicture(index);
}

void ImagePlay::ShowPicture(int index)
{
    if (index < 0 || index >= PictureCount())
        return;
    m_nCurrent = index;
    const QString& path = m_Pictures[index];
    QLabel* label = ui->label_scroll;
    QMovie* previous = m_pMovie;
    m_pMovie = nullptr;
    if (IsAnimated(path)) {
        m_pMovie = new QMovie(path, QByteArray(), this);
        label->setMovie(m_pMovie);
        m_pMovie->start();
        label->setScaledContents(true);
    } else {
        label->setPixmap(QPixmap(path));
    }
    // The old movie is deleted only after the label has been given its new content, so the label
    // does not hold a movie that is already gone.
    delete previous;
    ui->ImagePlayPreViewBtn->setVisible(index != 0);
    ui->ImagePlayNextBtn->setVisible(index != PictureCount() - 1);
}

bool ImagePlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->label_scroll && event->type() == QEvent::MouseButtonPress) {
        OpenLinkOfCurrentPicture();
        // The press is consumed whether or not the picture has a link.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImagePlay::OpenLinkOfCurrentPicture()
{
    if (!m_pLinkSettings || m_nCurrent < 0 || m_nCurrent >= PictureCount())
        return;
    // A picture without an entry yields an empty list, hence an empty address, and nothing is
    // opened.
    const QString name = LinkName(m_Pictures[m_nCurrent]);
    // An unquoted value with commas reads as a list: the address is its parts joined again.
    const QString address = m_pLinkSettings->value(kLinkGroup + name).toStringList().join(QLatin1Char(','));
    qDebug().noquote() << "Banner link:" << name << address;
    if (!address.isEmpty())
        ExternalLink::Open(address);
}
