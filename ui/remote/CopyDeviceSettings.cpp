/*
 * Runs a two-page dialog that lets the user choose another device profile by name and confirm the
 * overwrite. SetCurrentDevice fills the list from the records of the tablets, a click on a row
 * stores the name, and the copy button builds the question and turns to the second page. There,
 * one button returns to the list and the other accepts the dialog. The code here copies no
 * settings: it ends with accept or reject and the name in m_strChosenName.
 */
#include "ui/remote/CopyDeviceSettings.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/TextLayout.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextEdit>

#include <mutex>

namespace {

// The frame stands 10 pixels inside the dialog on every side.
constexpr int kCopyFrameMargin = 20;

} // namespace

CopyDeviceSettings::CopyDeviceSettings(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    // Has to come first, since the connections below use the widgets and the object names it
    // creates.
    BuildForm();
    SetShadowEffect(ui->CopyDeviceSettings2);
    m_pModel = new QStandardItemModel(this);
    connect(ui->CopyDeviceSettingsCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CopyDeviceSettingsOverwriteBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Connects slots named on_<object>_<signal> to the child with that object name. Renaming a
    // widget in BuildForm, such as "listView", would therefore cut off its slot.
    QMetaObject::connectSlotsByName(this);
    ui->stackedWidget->setCurrentIndex(ChoicePage);
    // setCurrentIndex emits nothing when the page is already current, so the handler is called
    // directly to give the dialog its first size.
    on_stackedWidget_currentChanged(ChoicePage);
}

CopyDeviceSettings::~CopyDeviceSettings() = default;

void CopyDeviceSettings::BuildForm()
{
    using namespace FormBuilder;
    Form& f = *ui;
    setObjectName(QStringLiteral("CopyDeviceSettings"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kWidth, kHeight);
    f.CopyDeviceSettings2 = Place<QWidget>(this, "CopyDeviceSettings2", { 10, 10, 482, 448 });
    f.Titlewidget = Place<QWidget>(f.CopyDeviceSettings2, "Titlewidget", { 0, 0, 482, 60 });
    f.CopyDeviceSettingsTitlelabel = PlaceLabel(f.Titlewidget, "CopyDeviceSettingsTitlelabel", { 30, 27, 400, 24 },
                                                QStringLiteral("Copy Device Settings"));
    f.stackedWidget = Place<QStackedWidget>(f.CopyDeviceSettings2, "stackedWidget", { 0, 60, 482, 388 });

    f.page = Create<QWidget>(f.stackedWidget, "page");
    f.CopyDeviceSettingsWidget1 = Place<QWidget>(f.page, "CopyDeviceSettingsWidget1", { 30, 11, 422, 291 });
    f.Previouslylabel = PlaceLabel(f.CopyDeviceSettingsWidget1, "Previouslylabel", { 30, 23, 351, 16 },
                                   QStringLiteral("Previously Registered Device Profiles"));
    f.listView = Place<QListView>(f.CopyDeviceSettingsWidget1, "listView", { 30, 50, 360, 153 });
    f.listView->setFocusPolicy(Qt::NoFocus);
    f.listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.CopyDeviceSettingsCancelBtn = PlaceButton(f.page, "CopyDeviceSettingsCancelBtn", { 153, 323, 152, 40 },
                                                QStringLiteral("CANCEL"));
    f.CopyDeviceSettingsOKBtn = PlaceButton(f.page, "CopyDeviceSettingsOKBtn", { 314, 322, 138, 40 },
                                            QStringLiteral("COPY"));
    // Stays disabled until on_listView_clicked has stored a name to copy from.
    f.CopyDeviceSettingsOKBtn->setEnabled(false);
    // The order of the addWidget calls sets the page numbers, 0 for page and 1 for page_2.
    // ChoicePage and ConfirmPage depend on it.
    f.stackedWidget->addWidget(f.page);

    f.page_2 = Create<QWidget>(f.stackedWidget, "page_2");
    f.TipstextEdit = Place<QTextEdit>(f.page_2, "TipstextEdit", { 37, 50, 397, 101 });
    f.TipstextEdit->setReadOnly(true);
    f.TipstextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.TipstextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.widget_2 = Place<QWidget>(f.page_2, "widget_2", { 66, 170, 348, 2 });
    f.widget_2->setStyleSheet(QStringLiteral("background:rgba(151, 151, 151, 0.39)"));
    f.CopyDeviceSettingsCancelBtn_2 = PlaceButton(f.page_2, "CopyDeviceSettingsCancelBtn_2", { 92, 203, 152, 40 },
                                                  QStringLiteral("CANCEL"));
    f.CopyDeviceSettingsOverwriteBtn = PlaceButton(f.page_2, "CopyDeviceSettingsOverwriteBtn", { 253, 203, 138, 40 },
                                                   QStringLiteral("OVWEWROTE"));
    f.stackedWidget->addWidget(f.page_2);

    LanguageTextKeepForm(f.CopyDeviceSettingsTitlelabel, QStringLiteral("CopyDeviceSet.title"));
    LanguageTextKeepForm(f.Previouslylabel, QStringLiteral("CopyDeviceSet.Previous"));
    LanguageTextKeepForm(f.CopyDeviceSettingsOKBtn, QStringLiteral("RemoteOptionMenu.1"));
    LanguageTextKeepForm(f.CopyDeviceSettingsCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.CopyDeviceSettingsCancelBtn_2, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.CopyDeviceSettingsOverwriteBtn, QStringLiteral("PenPresDialog.OverWrite"));
}

void CopyDeviceSettings::SetCurrentDevice(QString currentName)
{
    m_strCurrentName = currentName;
    // Model and m_Names are cleared and filled together, because a row number of the model is used
    // as the index into m_Names.
    m_pModel->clear();
    m_Names.clear();
    m_strChosenName.clear();
    {
        // Held only for the walk over the slots and their records; the braces release it before
        // the list view is updated.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        for (int slot = 0; slot < kTabletSlotCount; ++slot) {
            // A slot may hold no tablet, or a tablet without settings data; both are skipped.
            const CTablet* tablet = TabletSlots::at(slot);
            if (!tablet || !tablet->m_pXmlData)
                continue;
            for (const REMOTEXMLDATA* remote : tablet->m_pXmlData->RemoteList) {
                const QString name = RecordText(remote->name);
                // Leaves out the current device and repeated names, also across tablets: with "A"
                // as the current name, records A, B, B, C give the rows B and C.
                if (name == m_strCurrentName || m_Names.contains(name))
                    continue;
                // The model takes ownership of the item and deletes it on the next clear().
                m_pModel->appendRow(new QStandardItem(name));
                m_Names.append(name);
            }
        }
    }
    ui->listView->setModel(m_pModel);
    if (m_pModel->rowCount() > 0) {
        const QModelIndex first = m_pModel->index(0, 0);
        ui->listView->setCurrentIndex(first);
        // Setting the current index does not emit clicked, so the handler is called by hand to
        // store the first name and enable the copy button.
        on_listView_clicked(first);
    }
}

void CopyDeviceSettings::on_listView_clicked(const QModelIndex& index)
{
    // m_Names.at() needs an index within the list, so an invalid index or a row past the end keeps
    // the earlier choice.
    if (!index.isValid() || index.row() >= m_Names.size())
        return;
    m_strChosenName = m_Names.at(index.row());
    ui->CopyDeviceSettingsOKBtn->setEnabled(true);
}

QString CopyDeviceSettings::ConfirmationText(const QString& current, const QString& chosen)
{
    QString text = LanguageText(QStringLiteral("CopyDeviceSet.Tips"), QString());
    if (text.isEmpty()) {
        // The two-argument arg() fills both places in one step, so a current name that contains
        // "%2" is not replaced again.
        return QStringLiteral("Are you sure you want to replace \"%1\" with \"%2\" settings?\n\n"
                              "This will overwrite previously saved settings.")
            .arg(current, chosen);
    }
    // One pass over the text: a name that holds "###2" itself stays as it is.
    QString out;
    // "Replace ###1 by ###2" with the names A and B becomes "Replace A by B". A marker moves i on
    // by 4, any other character by 1. Near the end mid() returns fewer than 4 characters, which
    // match no marker and are copied one by one.
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, 4) == QLatin1String("###1")) {
            out += current;
            i += 4;
        } else if (text.mid(i, 4) == QLatin1String("###2")) {
            out += chosen;
            i += 4;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

void CopyDeviceSettings::on_CopyDeviceSettingsOKBtn_clicked()
{
    // Set as plain text, so a name with characters such as "<" is shown literally and not read as
    // markup.
    ui->TipstextEdit->setPlainText(ConfirmationText(m_strCurrentName, m_strChosenName));
    ui->stackedWidget->setCurrentIndex(ConfirmPage);
    // Comes after the page change, which has already run on_stackedWidget_currentChanged and
    // resized the dialog.
    TextLayout::CenterInBox(ui->TipstextEdit);
}

void CopyDeviceSettings::on_CopyDeviceSettingsCancelBtn_2_clicked()
{
    // The chosen name and the row stay as they were, so the copy button can be pressed again
    // without a new click in the list.
    ui->stackedWidget->setCurrentIndex(ChoicePage);
}

void CopyDeviceSettings::on_stackedWidget_currentChanged(int arg1)
{
    // Only the confirmation page has its own height; any other index, including -1 for an empty
    // stack, gets kHeight.
    const int height = arg1 == ConfirmPage ? kConfirmHeight : kHeight;
    resize(kWidth, height);
    // The 20 pixels are both 10-pixel margins together, so the frame has to be resized along with
    // the dialog to keep them.
    ui->CopyDeviceSettings2->resize(kWidth - kCopyFrameMargin, height - kCopyFrameMargin);
}
