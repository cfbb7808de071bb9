/*
 * Keeps a list of application paths with one selected entry and shows it ten buttons at a time.
 * The list, selection and page work without any child widgets; ShowPage stores the page and draws
 * it once Built has made them. The selection may lie on another page than the one shown, and its
 * line is then hidden. Clicks and deletions signal the new selection, while SetCurrentItem and
 * ClearAppItems change it silently.
 */
#include "ui/functions/QAppItemWidget.h"

#include "ui/widgets/QTextIconButton.h"
#include "ui/widgets/ResourcePicture.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

const QString QAppItemWidget::OtherAppName = QStringLiteral("Other.app");

namespace {

constexpr int kIconSide = 40;
constexpr int kButtonY = 20;
constexpr int kLineY = 70;
const QSize kLineSize(43, 6);
const QSize kArrowIconSize(13, 20);
const QString kArrowStyle = QStringLiteral("QPushButton{background:rgba(0,0,0,0);border:1px solid rgba(0,0,0,0);}");

QAppItemWidget::IconSource& IconSourceSlot()
{
    static QAppItemWidget::IconSource source;
    return source;
}

QIcon SystemFileIcon(const QString& path)
{
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(path));
}

// Entry button n's x: 30 for the first, 60 apart from the second on (80, 140, ... 560).
int ButtonX(int n)
{
    return n == 1 ? 30 : 60 * n - 40;
}

} // namespace

void QAppItemWidget::SetIconSource(IconSource source)
{
    IconSourceSlot() = std::move(source);
}

// An empty source means the system icon; calling an empty std::function would throw.
QIcon QAppItemWidget::FileIcon(const QString& path)
{
    const IconSource& source = IconSourceSlot();
    return source ? source(path) : SystemFileIcon(path);
}

QAppItemWidget::QAppItemWidget(QWidget* parent)
    : QWidget(parent)
{
}

void QAppItemWidget::showEvent(QShowEvent* event)
{
    Built();
    QWidget::showEvent(event);
}

// IsBuilt turns true with the first button appended, while the line and arrows are still null.
// Nothing before the final ShowPage may therefore draw a page. That call also brings in entries
// and a selection set before the children existed.
QAppItemWidget* QAppItemWidget::Built()
{
    if (IsBuilt())
        return this;
    for (int n = 1; n <= kItemsPerPage; ++n) {
        auto* button = new QTextIconButton(this);
        button->setObjectName(QStringLiteral("toolButton_%1").arg(n));
        button->SetItemIndex(n);
        button->setIconSize(QSize(kIconSide, kIconSide));
        button->setGeometry(ButtonX(n), kButtonY, kIconSide, kIconSide);
        button->setPopupMode(QToolButton::DelayedPopup);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->hide();
        connect(button, &QTextIconButton::clicked, this, &QAppItemWidget::onToolClick);
        m_buttons.append(button);
    }

    m_pSelectLine = new QLabel(this);
    m_pSelectLine->setObjectName(QStringLiteral("label_select_line"));
    m_pSelectLine->setGeometry(0, kLineY, kLineSize.width(), kLineSize.height());
    m_pSelectLine->setScaledContents(true);
    m_pSelectLine->setPixmap(ResourcePicture::Load(QStringLiteral(":/image/Res/app_select_line.png"))
                                 .scaled(kLineSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    m_pPreButton = MakeArrowButton("pushButton_pre", 0, QStringLiteral(":/image/Res/Arrow-left.png"));
    connect(m_pPreButton, &QPushButton::clicked, this, &QAppItemWidget::onPreClick);
    m_pNextButton = MakeArrowButton("pushButton_next", 605, QStringLiteral(":/image/Res/Arrow-right.png"));
    connect(m_pNextButton, &QPushButton::clicked, this, &QAppItemWidget::onNextClick);

    ShowPage(m_curPage);
    return this;
}

QPushButton* QAppItemWidget::MakeArrowButton(const char* name, int x, const QString& icon)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 18, 26, 40);
    button->setIcon(QIcon(icon));
    button->setIconSize(kArrowIconSize);
    button->setStyleSheet(kArrowStyle);
    button->hide();
    return button;
}

void QAppItemWidget::InitAppItems()
{
    m_appList = QStringList{OtherAppName};
    m_curName = OtherAppName;
    m_curButton = 1;
    m_curItem = 1;
    ShowPage(0);
}

void QAppItemWidget::ClearAppItems()
{
    InitAppItems();
}

// entry counts from 0 and must lie inside the list. Entry 0 has a fixed picture because its path
// is no real file; for the others a null icon is replaced, so that the button does not stay blank.
void QAppItemWidget::ShowEntry(QTextIconButton* button, int entry)
{
    const QString path = m_appList.at(entry);
    button->SetButtonText(path);
    if (entry == 0) {
        button->setIcon(QIcon(ResourcePicture::Load(QStringLiteral(":/image/Res/app_web.png"))
                                  .scaled(kIconSide, kIconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        button->setToolTip(QStringLiteral("Other"));
    } else {
        QPixmap pixmap = FileIcon(path).pixmap(QSize(kIconSide, kIconSide), QIcon::Normal, QIcon::Off);
        if (pixmap.isNull())
            pixmap = ResourcePicture::Load(QStringLiteral(":/image/Res/noico.png"));
        button->setIcon(QIcon(pixmap));
        button->setToolTip(path);
    }
    button->show();
}

// The page is stored even before the children exist, and Built draws it later. On page 2, button 3
// shows entry 2 * 10 + 3 - 1 = 22, the 23rd of the list. Buttons past the end are emptied and
// hidden.
void QAppItemWidget::ShowPage(int page)
{
    m_curPage = page;
    if (!IsBuilt())
        return;
    for (int n = 1; n <= kItemsPerPage; ++n) {
        QTextIconButton* button = m_buttons.at(n - 1);
        const int entry = page * kItemsPerPage + n - 1;
        if (entry < m_appList.size()) {
            ShowEntry(button, entry);
        } else {
            button->SetButtonText(QString());
            button->setToolTip(QString());
            button->hide();
        }
    }
    UpdateArrowsAndLine();
}

// The line is 43 wide under a button of 40 and starts one pixel to its left: button 1 at x 30 puts
// it at 29.
void QAppItemWidget::PlaceSelectionLine(int buttonNumber)
{
    const QTextIconButton* button = m_buttons.value(buttonNumber - 1);
    if (!button)
        return;
    m_pSelectLine->setGeometry(button->frameGeometry().x() - 1, kLineY, kLineSize.width(), kLineSize.height());
}

// With 20 entries, page 1 shows no next arrow, as 20 is not greater than 2 * 10. The selected
// position counts from 1, hence the subtraction: item 10 belongs to page 0, item 11 to page 1.
void QAppItemWidget::UpdateArrowsAndLine()
{
    m_pPreButton->setVisible(m_curPage > 0);
    m_pNextButton->setVisible(m_appList.size() > (m_curPage + 1) * kItemsPerPage);
    PlaceSelectionLine(m_curButton);
    m_pSelectLine->setVisible((m_curItem - 1) / kItemsPerPage == m_curPage);
}

// count is taken before the append, so it is also the new entry's index. Below ten it lies on page
// 0, the one page there is then.
bool QAppItemWidget::AddAppItem(const QString& path)
{
    const int count = GetItemCount();
    if (count >= kMaxItems || path.isEmpty() || m_appList.contains(path, Qt::CaseInsensitive))
        return false;
    m_appList.append(path);
    if (!IsBuilt())
        return true; // shown with its page when the bar is made
    if (count < kItemsPerPage) {
        // The first page has room: the entry shows at once.
        ShowEntry(m_buttons.at(count), count);
        UpdateArrowsAndLine();
    } else if (m_curPage != 0) {
        // From a later page the bar turns to the new entry's page, so index 20 opens page 2. From
        // the first page it stays put, and just the next arrow may appear.
        ShowPage(count / kItemsPerPage);
    } else {
        UpdateArrowsAndLine();
    }
    return true;
}

// Index 12 becomes button 3, item 13 and page 1. The selection is stored before ShowPage, which
// places the line by it.
void QAppItemWidget::SetCurrentItem(int index)
{
    if (index < 0 || index >= GetItemCount() || index + 1 == m_curItem)
        return;
    m_curButton = index % kItemsPerPage + 1;
    m_curName = m_appList.at(index);
    m_curItem = index + 1;
    ShowPage(index / kItemsPerPage);
}

// k counts from 1, so the entry sits at k - 1 and its predecessor at k - 2. Deleting item 11
// selects item 10, which is button 10 on page 0.
void QAppItemWidget::DeleteCurItem()
{
    const int k = m_curItem;
    if (k <= 1 || k > GetItemCount())
        return;
    m_appList.removeAt(k - 1);
    m_curName = m_appList.at(k - 2);
    m_curItem = k - 1;
    m_curButton = (k - 2) % kItemsPerPage + 1;
    // The bar is whole again before the window hears of the new selection.
    ShowPage((k - 2) / kItemsPerPage);
    emit onSelectAppItem(m_curName, m_curItem);
}

// Finds the button through sender(), so a direct call does nothing. The selection is stored before
// the signal, so a receiver that asks the bar gets the new entry; clicking the selected entry
// again signals nothing.
void QAppItemWidget::onToolClick(bool)
{
    const auto* button = qobject_cast<const QTextIconButton*>(sender());
    if (!button)
        return;
    const int n = button->GetItemIndex();
    const int item = n + m_curPage * kItemsPerPage;
    if (item > GetItemCount())
        return;
    PlaceSelectionLine(n);
    m_pSelectLine->show();
    if (m_curItem == item)
        return;
    m_curButton = n;
    m_curName = m_appList.at(item - 1);
    m_curItem = item;
    emit onSelectAppItem(m_curName, item);
}

void QAppItemWidget::onPreClick(bool)
{
    if (m_curPage > 0)
        ShowPage(m_curPage - 1);
}

void QAppItemWidget::onNextClick(bool)
{
    // Ten entries give last page 0, eleven give 1.
    const int lastPage = (GetItemCount() - 1) / kItemsPerPage;
    if (m_curPage < lastPage)
        ShowPage(m_curPage + 1);
}
