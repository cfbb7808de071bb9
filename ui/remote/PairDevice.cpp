/*
 * Drives wireless pairing through a two-page stack: the slots page mirrors the receiver's two slot
 * records, and the list page offers devices for the slot last clicked. A chooser click records the
 * slot and its kind, then switches page or opens the change dialog, whose signals lead to removal
 * or replacement. Switching to the list page fires the page-change handler, which fills the list;
 * a confirmed row click looks both devices up again, links them and returns to the slots. These
 * steps share the noted receiver index, the found flag and the selected slot, so RefreshSlots must
 * have found a receiver before pairing can start.
 */
#include "ui/remote/PairDevice.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "ui/language/LanguageText.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/PairDeviceComfirDialog.h"
#include "ui/remote/RemovePairDevice.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/TipsToolButton.h"

#include <QDebug>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>

#include <mutex>

namespace {

const QSize kPairDeviceSize(432, 420);
// Serves as the first title and as the fallback when the language text for the slots page is
// missing.
const QString kPairDeviceFormTitle = QStringLiteral("Pair Device");
// The help note: its size and where it opens, from the top-left of the button's parent.
const QSize kPairTipsSize(204, 400);
// Measured from the parent, so the constructor subtracts the button's own position before handing
// it to the button.
const QPoint kPairTipsFromParent(-214, -10);
const QSize kPairHelpIconSize(43, 43);
// The remove question opens this far from the dialog's own position.
const QPoint kPairRemoveOffset(200, 50);
// A device address: 12 hex digits.
constexpr int kPairAddressLength = 12;
// Joins kind and address in a list row, as in "Pen Tablet#0123456789AB". showClick splits at the
// first one, so a kind word that contained this character would be cut short.
const QChar kPairRowSeparator(QLatin1Char('#'));

// A device key ("M" + 12 hex digits) without its "M".
QString PairAddressText(const char (&key)[14])
{
    // The 14 bytes hold 13 characters and a terminator: "M0123456789AB" gives "0123456789AB". Text
    // without the leading "M" comes back unchanged, so callers that need a whole address check its
    // length.
    const QString text = RecordText(key);
    return text.startsWith(QLatin1Char('M')) ? text.mid(1) : text;
}

// Decides which devices may be offered for pairing. It is asked when the list is filled and again
// after the confirmation, because the tablet slot may hold something else by then.
bool PairListedType(int type)
{
    return DeviceType::isPenTablet(type) || DeviceType::isRemote(type);
}

// The receiver's pairing slot as the dialog shows it.
struct PairSlotView {
    // While this is false the other two fields are ignored and the chooser keeps its "Empty"
    // prompt.
    bool holdsDevice = false;
    int type = 0;
    QString address;
};

} // namespace

PairDevice::PairDevice(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    // Has to come first: every widget pointer used below is null until the form is built.
    BuildForm();
    Form& f = *ui;
    SetShadowEffect(f.PairDeviceWidget);
    // No receiver is noted until RefreshSlots at the end of the constructor looks for one.
    m_iDongleIndex = -1;
    f.PairDeviceListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.PairDeviceListView->setStyleSheet(QStringLiteral("QScrollBar{width:5px;}"));
    m_pModel = new QStandardItemModel(this);

    f.TipsButton->setIconSize(kPairHelpIconSize);
    f.TipsButton->SetTipsSize(kPairTipsSize.width(), kPairTipsSize.height());
    // Turns the offset from the parent into one from the button. With the button at (35, 356) this
    // gives -214 - 35 = -249 and -10 - 356 = -366.
    f.TipsButton->SetTipsOffset(kPairTipsFromParent.x() - f.TipsButton->x(),
                                kPairTipsFromParent.y() - f.TipsButton->y());

    m_pSlot1 = f.PairDevice1;
    m_pSlot2 = f.PairDevice2;
    for (NumberCombox* chooser : { m_pSlot1, m_pSlot2 }) {
        chooser->SetNumber(chooser == m_pSlot1 ? 1 : 2);
        chooser->SetMenuType(NumberCombox::PairingMenuType);
        // Both choosers share one handler and are told apart by the number they send, so the
        // numbers set above must stay 1 and 2. The remaining signal arguments are not needed here.
        connect(chooser, &NumberCombox::NumberComboxChange, this,
                [this](int number, short, short, const QString&) { OnNumberComboxClick(number); });
    }
    connect(f.PairDeviceCloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(f.PairDeviceBackBtn, &QPushButton::clicked, this, &PairDevice::on_PairDeviceBackBtn_clicked);
    connect(f.PairDeviceRefreshBtn, &QPushButton::clicked, this, &PairDevice::on_PairDeviceRefreshBtn_clicked);
    connect(f.UNPairDeviceBtn, &QPushButton::clicked, this, &PairDevice::on_UNPairDeviceBtn_clicked);
    connect(f.stackedWidget, &QStackedWidget::currentChanged, this, &PairDevice::on_stackedWidget_currentChanged);

    // Must precede RefreshSlots, which labels the choosers with the kind words loaded here.
    SetLanguageTexts();
    f.stackedWidget->setCurrentIndex(SlotsPage);
    // Called by hand because the stack is already on page 0 after BuildForm, so setCurrentIndex
    // emits no currentChanged and the buttons would keep their unsorted visibility.
    on_stackedWidget_currentChanged(SlotsPage);
    f.UNPairDeviceBtn->setEnabled(false);
    f.UNPairDeviceBtn->hide();
    RefreshSlots();
}

PairDevice::~PairDevice() = default;

void PairDevice::BuildForm()
{
    using namespace FormBuilder;
    Form& f = *ui;
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kPairDeviceSize);
    // Leaves a margin of 10 pixels on each side of the 432 x 420 dialog around the frame that
    // carries the shadow effect.
    f.PairDeviceWidget = Place<QWidget>(this, "PairDeviceWidget", { 10, 10, 412, 400 });
    QWidget* frame = f.PairDeviceWidget;
    f.PairDeviceTitleWidget = Place<QWidget>(frame, "PairDeviceTitleWidget", { 0, 0, 412, 52 });
    f.PairDeviceTitlelabel =
        PlaceLabel(f.PairDeviceTitleWidget, "PairDeviceTitlelabel", { 35, 27, 360, 24 }, kPairDeviceFormTitle);
    f.PairDeviceCloseBtn = PlaceButton(frame, "PairDeviceCloseBtn", { 230, 340, 152, 40 }, QStringLiteral("OK"));
    // Shares its rectangle with the close button. on_stackedWidget_currentChanged shows one and
    // hides the other, so they must not be visible together.
    f.PairDeviceBackBtn = PlaceButton(frame, "PairDeviceBackBtn", { 230, 340, 152, 40 }, QStringLiteral("GO BACK"));
    f.TipsButton = Place<TipsToolButton>(frame, "TipsButton", { 35, 356, 24, 24 });
    f.UNPairDeviceBtn =
        PlaceButton(frame, "UNPairDeviceBtn", { 90, 340, 138, 40 }, QStringLiteral("Empty the pairing"));
    f.stackedWidget = Place<QStackedWidget>(frame, "stackedWidget", { 30, 60, 350, 260 });

    f.page1 = Create<QWidget>(f.stackedWidget, "page1");
    f.UseReceiverLabel = PlaceLabel(f.page1, "UseReceiverLabel", { 23, 94, 101, 38 }, QStringLiteral("DONGLE"));
    f.UseReceiverLabel->setWordWrap(true);
    f.PairDevice1 = Place<NumberCombox>(f.page1, "PairDevice1", { 147, 20, 181, 53 });
    f.PairDevice2 = Place<NumberCombox>(f.page1, "PairDevice2", { 147, 81, 181, 53 });
    f.LineLabel = Place<QLabel>(f.page1, "LineLabel", { 101, 44, 45, 61 });
    f.WirelessPairingDongleLabel = Place<QLabel>(f.page1, "WirelessPairingDongleLabel", { 18, 40, 68, 45 });
    // The steps stand below the second slot (81 + 53) and the dongle's caption: at 109 the first
    // step ran over the second slot's address and the caption.
    f.WirelessParingwidget = Place<QWidget>(f.page1, "WirelessParingwidget", { 5, 142, 342, 118 });
    static const char* const stepNames[3] = { "WirelessPairLabel1", "WirelessPairLabel2", "WirelessPairLabel3" };
    static const char* const tipNames[3] = { "WirelessPairTips1", "WirelessPairTips2", "WirelessPairTips3" };
    for (int i = 0; i < 3; ++i) {
        // The numbers step by 32 and the texts by 30, which puts the third number at y = 71 and
        // the third text at y = 70, both inside the 118 pixel high area.
        f.WirelessPairLabel[i] = PlaceLabel(f.WirelessParingwidget, stepNames[i], { 28, 7 + 32 * i, 20, 20 },
                                            QString::number(i + 1), Qt::AlignCenter);
        f.WirelessPairTips[i] =
            PlaceLabel(f.WirelessParingwidget, tipNames[i], { 56, 10 + 30 * i, i == 2 ? 320 : 281, 28 }, QString());
    }
    // The order of the two addWidget calls fixes the page indexes, and these must agree with
    // SlotsPage = 0 and DeviceListPage = 1.
    f.stackedWidget->addWidget(f.page1);

    f.page2 = Create<QWidget>(f.stackedWidget, "page2");
    f.PairDeviceTitle = PlaceLabel(f.page2, "PairDeviceTitle", { 5, 3, 341, 45 }, QString());
    f.PairDeviceTitle->setWordWrap(true);
    f.PairDeviceWidget1 = Place<QWidget>(f.page2, "PairDeviceWidget1", { 5, 41, 342, 157 });
    f.ConectedUseDeviceLabel = PlaceLabel(f.PairDeviceWidget1, "ConectedUseDeviceLabel", { 25, 10, 291, 16 }, QString());
    f.PairDeviceListView = Place<QListView>(f.PairDeviceWidget1, "PairDeviceListView", { 0, 25, 331, 101 });
    f.PairDeviceRefreshBtn = PlaceButton(f.PairDeviceWidget1, "PairDeviceRefreshBtn", { 25, 120, 201, 36 }, QString());
    f.PairDevicePage2Tip1 = PlaceLabel(f.page2, "PairDevicePage2Tip1", { 5, 215, 342, 45 }, QString());
    f.PairDevicePage2Tip1->setWordWrap(true);
    f.stackedWidget->addWidget(f.page2);
}

void PairDevice::SetLanguageTexts()
{
    Form& f = *ui;
    // The two kind words are more than captions: they go into chooser labels and list rows, and
    // RefreshDeviceList compares a chooser's label with m_strPenTablet. If this runs again with
    // another language, RefreshSlots must follow so that labels and words match again.
    m_strPenTablet = LanguageText(QStringLiteral("Common.PenTablet"), QStringLiteral("Pen Tablet"));
    m_strKeyPod = LanguageText(QStringLiteral("Common.KeyPod"), QStringLiteral("Key Pod"));
    f.UseReceiverLabel->setText(LanguageText(QStringLiteral("PairDevice.Receiver"), QStringLiteral("DONGLE")));
    f.ConectedUseDeviceLabel->setText(
        LanguageText(QStringLiteral("PairDevice.ConnectUsb"), QStringLiteral("DEVICES TO PAIR")));
    f.PairDeviceRefreshBtn->setText(LanguageText(QStringLiteral("PairDevice.Refresh"), QStringLiteral("Refresh Devices")));
    f.PairDeviceCloseBtn->setText(LanguageText(QStringLiteral("Common.Close"), QStringLiteral("OK")));
    f.PairDeviceBackBtn->setText(LanguageText(QStringLiteral("Common.GoBack"), QStringLiteral("GO BACK")));
    f.UNPairDeviceBtn->setText(LanguageText(QStringLiteral("PairDevice.EmptyPair"), QStringLiteral("Empty the pairing")));
    f.WirelessPairTips[0]->setText(
        LanguageText(QStringLiteral("PairDevice.tips1"), QStringLiteral("Connect device via USB cable")));
    f.WirelessPairTips[1]->setText(LanguageText(QStringLiteral("PairDevice.tips2"), QStringLiteral("Plug in dongle")));
    f.WirelessPairTips[2]->setText(LanguageText(QStringLiteral("PairDevice.tips3"), QStringLiteral("Plug in dongle")));
    f.PairDeviceTitle->setText(LanguageText(QStringLiteral("PairDevice.tips4"), QStringLiteral("Select the device to pair.")));
    f.PairDevicePage2Tip1->setText(LanguageText(
        QStringLiteral("PairDevice.tips5"),
        QStringLiteral("If you don\u2019t see the device you wish to pair, make sure it\u2019s connected via USB cable "
                       "and click \u2018refresh devices\u2019.")));
    f.TipsButton->SetTipsText(
        LanguageText(QStringLiteral("PairDevice.tipspage"),
                     QStringLiteral("To use our devices wirelessly, they must be paired to the dongle. \n"
                                    "The initial pairing requires both the device (via the included USB cable) "
                                    "and the dongle to be connected to your computer at the same time. \n"
                                    "A single dongle can support wireless connection for up to two Stylora "
                                    "devices. \nTo remove or replace a pairing, select the device from a "
                                    "connection slot and follow the prompts.")),
        false);
}

NumberCombox* PairDevice::SlotChooser(int slot) const
{
    // Any number other than 2 yields the first chooser, so callers validate the slot themselves.
    return slot == 2 ? m_pSlot2 : m_pSlot1;
}

CTablet* PairDevice::NotedReceiver() const
{
    // The type is checked again because the noted tablet slot may have been emptied or taken by a
    // device that is not a receiver since RefreshSlots ran.
    CTablet* tablet = TabletSlots::at(m_iDongleIndex);
    return tablet && tablet->m_DeviceAttributes.TabletType == DeviceType::Receiver ? tablet : nullptr;
}

bool PairDevice::RefreshSlots()
{
    // Cleared before the search, so a failed search leaves the dialog in the state where clicks
    // only show the missing-dongle notice.
    m_bDongleFound = 0;
    int receiverIndex = -1;
    // The records are copied here under the lock, and the widgets are updated from the copies
    // after it is released.
    PairSlotView views[2];
    {
        std::lock_guard tablets(g_TabletsMutex);
        // The second condition ends the search at the first receiver; further receivers in higher
        // tablet slots are ignored.
        for (int i = 0; i < kTabletSlotCount && receiverIndex < 0; ++i) {
            const CTablet* tablet = TabletSlots::at(i);
            if (!tablet || tablet->m_DeviceAttributes.TabletType != DeviceType::Receiver)
                continue;
            receiverIndex = i;
            for (int s = 0; s < 2; ++s) {
                const SUBDEVICE& record = tablet->m_DeviceAttributes.DongleSlots[s];
                views[s] = PairSlotView{ record.bValid != 0, record.Type, PairAddressText(record.Mac) };
            }
        }
    }
    // Stored even when nothing was found, so a stale index cannot match a later disconnect in
    // onDongleConnect.
    m_iDongleIndex = receiverIndex;
    if (receiverIndex < 0) {
        const QString notDetected =
            LanguageText(QStringLiteral("PairDevice.donglenoconnect"), QStringLiteral("Dongle not detected"));
        m_pSlot1->SetPromptText(notDetected);
        m_pSlot2->SetPromptText(notDetected);
        return false;
    }
    m_bDongleFound = 1;
    const QString empty = LanguageText(QStringLiteral("PairDevice.empty"), QStringLiteral("Empty"));
    // Both choosers go back to the prompt first, so a slot emptied since the last refresh does not
    // keep its old device text.
    m_pSlot1->SetPromptText(empty);
    m_pSlot2->SetPromptText(empty);
    for (int s = 0; s < 2; ++s) {
        if (!views[s].holdsDevice)
            continue;
        // Stays empty for a device that is neither a pen tablet nor a remote; such a slot is
        // labelled with the address alone.
        QString kind;
        if (DeviceType::isPenTablet(views[s].type))
            kind = m_strPenTablet;
        else if (DeviceType::isRemote(views[s].type))
            kind = m_strKeyPod;
        // Records count from 0 and choosers from 1, so record 1 belongs to chooser 2.
        NumberCombox* chooser = SlotChooser(s + 1);
        chooser->SetLabelText(kind, views[s].address);
        chooser->setEnabled(true);
        ui->UNPairDeviceBtn->setEnabled(true);
    }
    return true;
}

void PairDevice::RefreshDeviceList()
{
    // Model rows, m_RowTablets and m_RowKeys are parallel: row n of each describes the same
    // device. They are cleared together here and appended together below, and showClick depends on
    // that.
    m_pModel->removeRows(0, m_pModel->rowCount());
    m_RowTablets.clear();
    m_RowKeys.clear();
    // The opposite slot decides what is left out: with slot 1 selected, slot 2 is read. What it
    // shows is taken from the chooser's labels, not from the receiver's records.
    const NumberCombox::Form& other = SlotChooser(m_iSelectedSlot == 1 ? 2 : 1)->GetForm();
    const QString otherName = other.NCMBLabel1->GetFullText();
    const QString otherAddress = other.NCMBLabel2->GetFullText();
    {
        std::lock_guard tablets(g_TabletsMutex);
        for (int i = 0; i < kTabletSlotCount; ++i) {
            const CTablet* tablet = TabletSlots::at(i);
            if (!tablet || !PairListedType(tablet->m_DeviceAttributes.TabletType))
                continue;
            const bool penTablet = DeviceType::isPenTablet(tablet->m_DeviceAttributes.TabletType);
            const QString address = PairAddressText(tablet->m_DeviceAttributes.Mac);
            // Without a whole address the receiver could not be told whom to link.
            if (address.size() != kPairAddressLength || address == otherAddress)
                continue;
            // The two slots may hold at most one pen tablet between them. If slot 2 shows "Pen
            // Tablet" and slot 1 is selected, only Key Pods are listed; a Key Pod in slot 2
            // excludes just itself, by its address.
            if (penTablet && otherName == m_strPenTablet)
                continue;
            auto* item = new QStandardItem((penTablet ? m_strPenTablet : m_strKeyPod) + kPairRowSeparator + address);
            m_pModel->appendRow(item);
            // The tablet slot and the key are kept instead of the pointer, which could dangle once
            // the lock is released.
            m_RowTablets.append(qint16(i));
            m_RowKeys.append(RecordText(tablet->m_DeviceAttributes.Mac));
        }
    }
    ui->PairDeviceListView->setModel(m_pModel);
    // The list is refilled many times but connected once. A second connection would run showClick
    // twice for one click and ask the question twice.
    if (!m_bListClicked) {
        m_bListClicked = 1;
        connect(ui->PairDeviceListView, &QListView::clicked, this, &PairDevice::showClick);
    }
}

bool PairDevice::RunShrunk(PentabletDialog& dialog)
{
    // The size is restored whether the answer was yes or no. When calls nest, the inner one puts
    // back the shrunken size it found and the outer one then restores the full size.
    const QSize size = this->size();
    resize(0, 0);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    resize(size);
    return accepted;
}

void PairDevice::OnNumberComboxClick(int num)
{
    if (num != 1 && num != 2)
        return;
    // Set before anything opens, because the list page's title, its filter and the confirmation
    // slots all read it.
    m_iSelectedSlot = num;
    if (!m_bDongleFound) {
        PairDeviceComfirDialog notice(this);
        notice.SetType(PairDeviceComfirDialog::NoReceiverKind);
        notice.MoveToParentCenter();
        notice.exec();
        return;
    }
    // The chooser's label is the test for an occupied slot. An empty label means there is nothing
    // to replace, and showClick later passes the same empty text on to choose the plain pairing
    // question.
    m_strSelectedKind = SlotChooser(num)->GetForm().NCMBLabel1->GetFullText();
    if (m_strSelectedKind.isEmpty()) {
        // No explicit fill is needed: the page change fires on_stackedWidget_currentChanged, which
        // calls RefreshDeviceList.
        ui->stackedWidget->setCurrentIndex(DeviceListPage);
        return;
    }
    RemovePairDevice change(this);
    change.SetText(m_strSelectedKind, num);
    connect(&change, &RemovePairDevice::on_remove_device, this, &PairDevice::onRemovePairDevice);
    connect(&change, &RemovePairDevice::on_replace_device, this, &PairDevice::onReplacePairDevice);
    change.MoveToParentCenter();
    // The result is not used, since the chosen action arrives through the two signals connected
    // above.
    RunShrunk(change);
}

void PairDevice::onReplacePairDevice()
{
    if (!m_bDongleFound)
        return;
    // Setting the page that is already current emits no signal, so the list has to be refilled
    // directly in that case.
    if (ui->stackedWidget->currentIndex() == DeviceListPage)
        RefreshDeviceList();
    else
        ui->stackedWidget->setCurrentIndex(DeviceListPage);
}

void PairDevice::onRemovePairDevice()
{
    // Copied before the question opens, so the slot that is emptied is the one named in the text
    // even if the member changes while the event loop runs.
    const int slot = m_iSelectedSlot;
    PairDeviceComfirDialog question(this);
    question.SetType(PairDeviceComfirDialog::RemoveKind);
    question.SetRemoveText(m_strSelectedKind, slot);
    question.MoveToParentCenter();
    question.move(pos() + kPairRemoveOffset);
    if (!RunShrunk(question))
        return;

    // Found again: the receiver may have gone while the question was open.
    CTablet* receiver = nullptr;
    {
        std::lock_guard tablets(g_TabletsMutex);
        receiver = NotedReceiver();
    }
    if (!receiver || !receiver->UnpairDongleSlot(&receiver->m_OwnSubDevice, quint8(slot))) {
        qDebug() << "PairDevice: slot" << slot << "not emptied";
        return;
    }
    // Asks for the device list only after the receiver accepted the removal; on failure the
    // function has returned and the slot keeps its label.
    receiver->RefreshDongleDevices();
    SlotChooser(slot)->SetPromptText(LanguageText(QStringLiteral("PairDevice.empty"), QStringLiteral("Empty")));
    ui->UNPairDeviceBtn->setEnabled(false);
    // The reader thread fills these records under the same lock with the answers to the list
    // request just sent.
    std::lock_guard tablets(g_TabletsMutex);
    // Looked up once more because the lock was released in between. Slot 2 is record 1, and
    // clearing bValid makes RefreshSlots show the slot as empty before the answers arrive.
    if (CTablet* same = NotedReceiver())
        same->m_DeviceAttributes.DongleSlots[slot - 1].bValid = 0;
}

void PairDevice::showClick(const QModelIndex& index)
{
    const int row = index.row();
    if (row < 0 || row >= m_RowTablets.size())
        return;
    // Everything the row stands for is copied before the question runs, because a refill of the
    // list in the meantime would clear the model and both row lists.
    const int slot = m_iSelectedSlot;
    const QString rowText = m_pModel->item(row)->text();
    const int tabletSlot = m_RowTablets.at(row);
    const QString key = m_RowKeys.at(row);

    PairDeviceComfirDialog question(this);
    question.SetType(PairDeviceComfirDialog::PairKind);
    question.SetPairText(rowText, m_strSelectedKind, slot);
    question.MoveToParentCenter();
    if (!RunShrunk(question))
        return;

    // Both found again: either may have been unplugged (or its slot taken by another device)
    // while the question was open.
    CTablet* device = nullptr;
    CTablet* receiver = nullptr;
    {
        std::lock_guard tablets(g_TabletsMutex);
        device = TabletSlots::at(tabletSlot);
        // A matching tablet slot is not enough: the key must still be the row's and the type still
        // one that can be paired, otherwise the device counts as gone.
        if (device
            && (RecordText(device->m_DeviceAttributes.Mac) != key
                || !PairListedType(device->m_DeviceAttributes.TabletType)))
            device = nullptr;
        receiver = NotedReceiver();
    }
    // Linking goes both ways and in this order: the device is given the receiver with slot 0, then
    // the receiver is given the device with the chosen slot. If the first call fails, the second
    // is not made.
    if (device && receiver && device->PairToDongle(&receiver->m_OwnSubDevice, 0)
        && receiver->PairToDongle(&device->m_OwnSubDevice, quint8(slot))) {
        receiver->RefreshDongleDevices();
        // Splits the row text again: "Key Pod#0123456789AB" gives "Key Pod" and "0123456789AB".
        // The chooser is labelled here because the page change below does not call RefreshSlots.
        SlotChooser(slot)->SetLabelText(rowText.section(kPairRowSeparator, 0, 0),
                                        rowText.section(kPairRowSeparator, 1));
        ui->UNPairDeviceBtn->setEnabled(true);
    } else {
        qDebug() << "PairDevice: not paired into slot" << slot;
    }
    // Reached after success and failure alike; only declining the question leaves the list open.
    ui->stackedWidget->setCurrentIndex(SlotsPage);
}

void PairDevice::on_PairDeviceBackBtn_clicked()
{
    ui->stackedWidget->setCurrentIndex(SlotsPage);
    // Changing the page only swaps buttons and title, so the slot records are read again here.
    RefreshSlots();
}

void PairDevice::on_PairDeviceRefreshBtn_clicked()
{
    RefreshDeviceList();
}

void PairDevice::on_UNPairDeviceBtn_clicked()
{
    // The button stays hidden: a slot is emptied through its chooser.
}

void PairDevice::on_stackedWidget_currentChanged(int index)
{
    Form& f = *ui;
    // Every index other than the list page is treated as the slots page.
    const bool listPage = index == DeviceListPage;
    f.PairDeviceCloseBtn->setVisible(!listPage);
    f.PairDeviceRefreshBtn->setVisible(listPage);
    f.PairDeviceBackBtn->setVisible(listPage);
    if (!listPage) {
        f.PairDeviceTitlelabel->setText(LanguageText(QStringLiteral("SettingMenu.5"), kPairDeviceFormTitle));
        return;
    }
    // Built as title, " - ", slot word and number, for example "Pair Device - Slot 2". Without a
    // translated title the label keeps its present text.
    const QString title = LanguageText(QStringLiteral("PairDevice.title"), QString());
    if (!title.isEmpty())
        f.PairDeviceTitlelabel->setText(title + QStringLiteral(" - ")
                                        + LanguageText(QStringLiteral("PairDevice.Slot"), QString())
                                        + QLatin1Char(' ') + QString::number(m_iSelectedSlot));
    // Runs on every entry to the page, so the list reflects the slot selected just before.
    RefreshDeviceList();
}

void PairDevice::onDongleConnect(bool bConnect, int TabletID)
{
    // A new receiver matters only while none is shown; a second one does not displace the first.
    if (bConnect) {
        if (!m_bDongleFound)
            RefreshSlots();
        return;
    }
    // Other devices' disconnects are ignored. When the shown receiver goes, the list page is left
    // because there is nothing to pair into, and RefreshSlots picks up another receiver if one is
    // present.
    if (m_bDongleFound && TabletID == m_iDongleIndex) {
        ui->stackedWidget->setCurrentIndex(SlotsPage);
        RefreshSlots();
    }
}
