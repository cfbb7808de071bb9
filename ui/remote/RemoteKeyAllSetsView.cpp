/*
 * Shows every key of every set of a configuration at once and lets each be changed in a private
 * copy. SetData copies the caller's records in and fills the choosers, tabs and title from the
 * copy. From then on a chooser's change goes through the slot of its column to ChangeKey, which
 * checks it, writes it to the copy and puts the stored result back into the chooser. The caller's
 * records are never written, so rejecting the dialog needs no undo. Sets count from 0 and keys
 * from 1 throughout, which is why record accesses use key - 1.
 */
#include "ui/remote/RemoteKeyAllSetsView.h"

#include "engine/action/FunctionString.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "settings/CXmlConfig.h"
#include "ui/language/LanguageText.h"
#include "ui/remote/NumberCombox.h"
#include "ui/widgets/FormBuilder.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

namespace {

const QSize kAllSetsSize(1171, 654);
// Left edges of the columns, used for the tab above each column as well. A column is 181 wide, so
// set A covers 60 to 241, and the line at 256 stands halfway to set B at 271. Moving a column
// means moving its lines too.
constexpr std::array<int, RemoteKeyAllSetsView::kSetCount> kAllSetColumnX{ 60, 271, 489, 700, 910 };
constexpr std::array<int, RemoteKeyAllSetsView::kSetCount - 1> kAllSetLineX{ 256, 474, 685, 895 };
constexpr int kAllSetColumnWidth = 181;
constexpr int kAllSetTabHeight = 24;
constexpr int kAllSetColumnY = 93;
constexpr int kAllSetColumnHeight = 474;
constexpr int kAllSetKeyStep = 60;
const QSize kAllSetIconSize(20, 20);

// Set 0 gives A and set 4 gives E; the same letter ends the widget names and the language keys.
QChar allSetLetter(int set)
{
    return QLatin1Char(char('A' + set));
}

// "AllSetWidget" and set 1 give "AllSetWidgetB".
QByteArray allSetLetteredName(const char* family, int set)
{
    return QByteArray(family) + char('A' + set);
}

} // namespace

// Both records are initialised first, so GetRemoteAppConfig gives a defined configuration even
// before the first SetData. BuildForm has to run before the loop below, which reaches the choosers
// through Chooser and would get null pointers.
RemoteKeyAllSetsView::RemoteKeyAllSetsView(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
    , m_pConfig(std::make_unique<REMOTEAPPCONFIG>())
    , m_pDefaults(std::make_unique<std::array<REMOTESETDATA, kSetCount>>())
{
    InitRemoteAppConfig(*m_pConfig);
    for (REMOTESETDATA& set : *m_pDefaults)
        InitRemoteSetData(set);
    BuildForm();
    SetShadowEffect(ui->RemoteKeyAllSetsView2);
    LanguageTextKeepForm(ui->RemoteAllSetCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(ui->RemoteAllSetCloseBtn, QStringLiteral("Common.ok"));

    using Slot = void (RemoteKeyAllSetsView::*)(int, short, short, QString);
    // The slots receive a key number but no set, so each column needs a slot of its own that
    // supplies it. The order must be that of the sets: the entry at index 2 serves set C and
    // passes 2 to ChangeKey.
    static constexpr std::array<Slot, kSetCount> kSlots{
        &RemoteKeyAllSetsView::OnANumberComboxChange, &RemoteKeyAllSetsView::OnBNumberComboxChange,
        &RemoteKeyAllSetsView::OnCNumberComboxChange, &RemoteKeyAllSetsView::OnDNumberComboxChange,
        &RemoteKeyAllSetsView::OnENumberComboxChange,
    };
    for (int set = 0; set < kSetCount; ++set) {
        for (int key = 1; key <= kKeyCount; ++key) {
            NumberCombox* chooser = Chooser(set, key);
            chooser->SetNumber(key);
            chooser->SetShowBreakCharacter(false);
            chooser->SetMenuType(NumberCombox::KeyPodMenuType);
            // With a direct connection the working copy is already up to date when the chooser's
            // emit returns.
            connect(chooser, &NumberCombox::NumberComboxChange, this, kSlots[size_t(set)], Qt::DirectConnection);
            connect(this, &RemoteKeyAllSetsView::DeleteWidget, chooser, &NumberCombox::OnHideDialog);
        }
    }
    connect(this, &RemoteKeyAllSetsView::DeleteWidget, this, &QWidget::close);
    connect(ui->RemoteAllSetCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->RemoteAllSetCloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// The signal is sent from the destructor's body because the records, the form and the child
// choosers still exist there; they are destroyed after it.
RemoteKeyAllSetsView::~RemoteKeyAllSetsView()
{
    emit DeleteWidget();
}

// Creates the widgets and fills the form and m_Choosers, without connecting anything. The object
// names carry the set letter and, for choosers, the key: key 3 of set B is "AllSetB3".
void RemoteKeyAllSetsView::BuildForm()
{
    using namespace FormBuilder;
    Form& f = *ui;
    setObjectName(QStringLiteral("RemoteKeyAllSetsView"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kAllSetsSize);
    f.RemoteKeyAllSetsView2 = Place<QWidget>(this, "RemoteKeyAllSetsView2", { 10, 10, 1151, 634 });
    QWidget* frame = f.RemoteKeyAllSetsView2;
    f.RemoteAllSetTitleWidget = Place<QWidget>(frame, "RemoteAllSetTitleWidget", { 0, 0, 1151, 40 });
    f.RemoteAllSetTitleLabel = PlaceLabel(frame, "RemoteAllSetTitleLabel", { 60, 18, 700, 24 }, QString());
    f.AllSetTabButtonWidget = Place<QWidget>(frame, "AllSetTabButtonWidget", { 0, 57, 1151, 24 });
    for (int set = 0; set < kSetCount; ++set) {
        const int x = kAllSetColumnX[size_t(set)];
        const QString setText = QStringLiteral("Set ") + allSetLetter(set);
        QPushButton* tab = PlaceButton(f.AllSetTabButtonWidget, allSetLetteredName("CustomTabButton", set).constData(),
                                       { x, 0, kAllSetColumnWidth, kAllSetTabHeight }, setText);
        LanguageTextKeepForm(tab, QStringLiteral("RemoteWidget.Set") + allSetLetter(set));
        f.CustomTabButton[size_t(set)] = tab;
        QWidget* column = Place<QWidget>(frame, allSetLetteredName("AllSetWidget", set).constData(),
                                         { x, kAllSetColumnY, kAllSetColumnWidth, kAllSetColumnHeight });
        f.AllSetWidget[size_t(set)] = column;
        for (int key = 1; key <= kKeyCount; ++key) {
            const QByteArray name = allSetLetteredName("AllSet", set) + QByteArray::number(key);
            auto* chooser = new NumberCombox(column);
            chooser->setObjectName(QLatin1String(name));
            // Keys run down the column: key 1 is at 0, key 3 at 60 * 2 = 120 and key 8 at 420.
            chooser->setGeometry(0, kAllSetKeyStep * (key - 1), NumberCombox::kWidth, NumberCombox::kHeight);
            m_Choosers[size_t(set * kKeyCount + key - 1)] = chooser;
        }
    }
    for (int line = 0; line < kSetCount - 1; ++line) {
        const QByteArray name = NumberedName("AllSetWidgetLin", line + 1);
        f.AllSetWidgetLin[size_t(line)] = Place<QWidget>(frame, name.constData(), { kAllSetLineX[size_t(line)], 100, 1, 461 });
    }
    f.RemoteAllSetCancelBtn = PlaceButton(frame, "RemoteAllSetCancelBtn", { 795, 580, 152, 40 }, QStringLiteral("Cancel"));
    f.RemoteAllSetCloseBtn = PlaceButton(frame, "RemoteAllSetCloseBtn", { 955, 580, 138, 40 }, QStringLiteral("OK"));
}

// The choosers are stored set after set, eight to a set: key 5 of set 2 is at 2 * 8 + 5 - 1 = 20.
// Both numbers are checked on their own, as key 9 of set 0 would otherwise give the first chooser
// of set 1.
NumberCombox* RemoteKeyAllSetsView::Chooser(int set, int key) const
{
    if (!IndexInRange(set, size_t(kSetCount)) || !IndexInRange(key - 1, size_t(kKeyCount)))
        return nullptr;
    return m_Choosers[size_t(set * kKeyCount + key - 1)];
}

// Replaces everything from an earlier showing, including edits that were not taken over. With a
// null config the earlier contents and the changed flag stay.
void RemoteKeyAllSetsView::SetData(const REMOTEAPPCONFIG* config, const REMOTESETDATA defaults[kSetCount])
{
    if (!config) {
        qWarning() << "RemoteKeyAllSetsView: no configuration to show";
        return;
    }
    *m_pConfig = *config;
    for (int set = 0; set < kSetCount; ++set) {
        // Without defaults the sets are reset to their initial state, so that a restore cannot
        // bring back the defaults of a configuration shown before.
        if (defaults)
            (*m_pDefaults)[size_t(set)] = defaults[set];
        else
            InitRemoteSetData((*m_pDefaults)[size_t(set)]);
    }
    m_iCurrentSet = CurrentSetIndex(*m_pConfig);
    for (int set = 0; set < kSetCount; ++set) {
        for (int key = 1; key <= kKeyCount; ++key) {
            const KEYFUNDATA& data = m_pConfig->Set[set].Key[key - 1];
            Chooser(set, key)->SetAction(data.Actid, RecordText(data.text));
        }
        ShowSetButton(set);
    }
    ShowTitle();
    // Cleared last, so that nothing done while the choosers are being filled counts as a change.
    m_bCurrentSetChanged = false;
}

// A set without a stored name gets the language's name for its letter. The enable flag affects the
// tab alone: a switched-off set has a greyed tab with an icon, while its choosers are left as they
// are.
void RemoteKeyAllSetsView::ShowSetButton(int set)
{
    const REMOTESETDATA& data = m_pConfig->Set[set];
    QPushButton* tab = ui->CustomTabButton[size_t(set)];
    QString name = RecordText(data.name);
    if (name.isEmpty())
        name = LanguageText(QStringLiteral("RemoteWidget.Set") + allSetLetter(set), QStringLiteral("Set ") + allSetLetter(set));
    tab->setText(name);
    const bool enabled = data.enable != 0;
    tab->setEnabled(enabled);
    tab->setIcon(enabled ? QIcon() : QIcon(QStringLiteral(":/image/Res/icon.png")));
    tab->setIconSize(enabled ? QSize(0, 0) : kAllSetIconSize);
}

// The title is made from the program's file name: "editor.exe" gives "EDITOR-ALL SETS" in English.
// Only the last extension is cut, so "my.tool.exe" gives "MY.TOOL", and a name with nothing left
// becomes "OTHER".
void RemoteKeyAllSetsView::ShowTitle()
{
    QString application = CXmlConfig::FileNameOfPath(RecordText(m_pConfig->path));
    const qsizetype dot = application.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        application.truncate(dot);
    application = application.isEmpty() ? QStringLiteral("OTHER") : application.toUpper();
    ui->RemoteAllSetTitleLabel->setText(application + QLatin1Char('-')
                                        + LanguageText(QStringLiteral("RemoteWidget.AllSet"), QStringLiteral("ALL SETS")));
}

// The set is not checked here and must be 0 to 4, which the five slots guarantee with their
// constants. A key number outside 1 to 8 is dropped.
void RemoteKeyAllSetsView::ChangeKey(int set, int num, short id, short iActionID, const QString& strCustomString)
{
    KEYFUNDATA* key = RecordAt(m_pConfig->Set[set].Key, num - 1);
    if (num <= 0 || num > kKeyCount || !key)
        return;
    NumberCombox* chooser = Chooser(set, num);
    QString text = strCustomString;
    // Restoring is a request, not a function to store: id, action and text are all replaced by
    // those of the same key in the default set. This comes before the length check, so a default
    // text has to fit as well.
    if (iActionID == kRestoreDefaultAction) {
        const KEYFUNDATA& restored = (*m_pDefaults)[size_t(set)].Key[num - 1];
        id = restored.id;
        iActionID = restored.Actid;
        text = RecordText(restored.text);
    }
    if (!FunctionString::FitsFunctionText(text)) {
        qWarning() << "RemoteKeyAllSetsView: the function of key" << num << "of set" << allSetLetter(set) << "takes"
                   << text.toUtf8().size() << "bytes, more than its field holds; the key keeps its function";
        // Nothing has been written to the key yet, so the chooser can be set back from it.
        chooser->SetAction(key->Actid, RecordText(key->text));
        return;
    }
    key->id = id;
    key->Actid = iActionID;
    SetRecordText(key->text, text);
    chooser->SetAction(key->Actid, RecordText(key->text));
    // Changes in other sets are kept in the copy too but do not raise the flag. Picking the
    // function a key already has raises it, since old and new are not compared.
    if (set == m_iCurrentSet)
        m_bCurrentSetChanged = true;
}

void RemoteKeyAllSetsView::OnANumberComboxChange(int num, short id, short iActionID, QString strCustomString)
{
    ChangeKey(0, num, id, iActionID, strCustomString);
}

void RemoteKeyAllSetsView::OnBNumberComboxChange(int num, short id, short iActionID, QString strCustomString)
{
    ChangeKey(1, num, id, iActionID, strCustomString);
}

void RemoteKeyAllSetsView::OnCNumberComboxChange(int num, short id, short iActionID, QString strCustomString)
{
    ChangeKey(2, num, id, iActionID, strCustomString);
}

void RemoteKeyAllSetsView::OnDNumberComboxChange(int num, short id, short iActionID, QString strCustomString)
{
    ChangeKey(3, num, id, iActionID, strCustomString);
}

void RemoteKeyAllSetsView::OnENumberComboxChange(int num, short id, short iActionID, QString strCustomString)
{
    ChangeKey(4, num, id, iActionID, strCustomString);
}
