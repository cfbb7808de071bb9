/*
 * Turns a set of checked boxes into a modifier function string, and a stored string back into
 * checked boxes. m_Boxes ties each code to its box by position, and loading, labelling and reading
 * all go through CodeBox, so they agree on the numbering. The OK handler stores the names and the
 * string in two members and accepts; GetCustomString hands them out. Both stay empty until an OK
 * with at least one box checked, so read them only after acceptance.
 */
#include "ui/functions/DefineModifiersDialog.h"

#include "engine/action/FunctionString.h"
#include "ui/functions/FunctionMenuLayout.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QPushButton>

namespace {

const QSize kModifiersDialogSize(771, 346);

QCheckBox* placeCheckBox(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    QCheckBox* box = FormBuilder::Place<QCheckBox>(parent, name, geometry);
    box->setText(text);
    return box;
}

} // namespace

DefineModifiersDialog::DefineModifiersDialog(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    using namespace FormBuilder;
    Form& f = *ui;
    resize(kModifiersDialogSize);
    f.DefineModifiersDialogWidget = Place<QWidget>(this, "DefineModifiersDialogWidget", { 10, 10, 751, 326 });
    QWidget* frame = f.DefineModifiersDialogWidget;
    f.DefineMDTitleWidget = Place<QWidget>(frame, "DefineMDTitleWidget", { 0, 0, 751, 80 });
    f.ModifiersTitlelabel = PlaceLabel(f.DefineMDTitleWidget, "ModifiersTitlelabel", { 30, 35, 500, 24 },
                                       QStringLiteral("Define Modifiers"));
    f.KeyBoardKeysWidget = Place<QWidget>(frame, "KeyBoardKeysWidget", { 30, 85, 340, 142 });
    QWidget* keys = f.KeyBoardKeysWidget;
    f.KeyboardKeyLabel = PlaceLabel(keys, "KeyboardKeyLabel", { 30, 26, 300, 14 }, QStringLiteral("Keyboard Keys"));
    f.shiftcheckBox = placeCheckBox(keys, "shiftcheckBox", { 32, 53, 150, 18 }, QStringLiteral("shift"));
    f.ctrlcheckBox = placeCheckBox(keys, "ctrlcheckBox", { 183, 53, 140, 18 }, QStringLiteral("Ctrl"));
    f.altcheckBox = placeCheckBox(keys, "altcheckBox", { 32, 88, 150, 18 }, QStringLiteral("Option"));
    f.SpacecheckBox = placeCheckBox(keys, "SpacecheckBox", { 183, 88, 140, 18 }, QStringLiteral("Space"));
    f.cmdcheckBox = placeCheckBox(keys, "cmdcheckBox", { 32, 120, 140, 18 }, QStringLiteral("Command"));
    f.KeyBoardKeysWidget2 = Place<QWidget>(frame, "KeyBoardKeysWidget2", { 379, 85, 340, 142 });
    QWidget* mouse = f.KeyBoardKeysWidget2;
    f.KeyboardKeyLabel2 = PlaceLabel(mouse, "KeyboardKeyLabel2", { 21, 26, 300, 14 }, QStringLiteral("Mouse Clicks"));
    f.LeftClickcheckBox = placeCheckBox(mouse, "LeftClickcheckBox", { 23, 53, 141, 18 }, QStringLiteral("Left Click"));
    f.RightClickcheckBox = placeCheckBox(mouse, "RightClickcheckBox", { 165, 53, 174, 18 },
                                         QStringLiteral("Right Click"));
    f.MidClickcheckBox = placeCheckBox(mouse, "MidClickcheckBox", { 23, 88, 141, 18 }, QStringLiteral("Middle Click"));
    f.WheelcheckBox = placeCheckBox(mouse, "WheelcheckBox", { 165, 88, 174, 18 },
                                    QStringLiteral("Mouse Wheel Click"));
    f.ModifiersDiaOKBtn = PlaceButton(frame, "ModifiersDiaOKBtn", { 589, 247, 138, 40 }, QStringLiteral("OK"));
    f.ModifiersDiaCancelBtn = PlaceButton(frame, "ModifiersDiaCancelBtn", { 428, 248, 152, 40 },
                                          QStringLiteral("CANCEL"));

    // The order is that of the codes, not of the form: Alt is code 2 and Ctrl code 3, although
    // Ctrl stands beside Shift. Stored strings hold these codes, so reordering the list would
    // change what existing strings mean.
    m_Boxes = { f.shiftcheckBox, f.altcheckBox, f.ctrlcheckBox, f.SpacecheckBox,
                f.LeftClickcheckBox, f.RightClickcheckBox, f.MidClickcheckBox, f.WheelcheckBox };
    // This box has no code and is not in m_Boxes, so it is neither loaded nor read.
    f.cmdcheckBox->hide();

    SetShadowEffect(frame);
    // Must follow the filling of m_Boxes: it labels the boxes through CodeBox, which would return
    // null pointers before that.
    SetLanguageTexts();

    connect(f.ModifiersDiaOKBtn, &QPushButton::clicked, this, &DefineModifiersDialog::on_ModifiersDiaOKBtn_clicked);
    connect(f.ModifiersDiaCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

DefineModifiersDialog::~DefineModifiersDialog() = default;

QCheckBox* DefineModifiersDialog::CodeBox(int code) const
{
    // Codes start at 1 and the array at 0, so code 8 is element 7. Codes 0 and 9 give null, which
    // a caller with codes from a stored string has to check; the loops from 1 to kCodeCount need
    // not.
    return code >= 1 && code <= kCodeCount ? m_Boxes[size_t(code - 1)] : nullptr;
}

void DefineModifiersDialog::SetLanguageTexts()
{
    const Form& f = *ui;
    LanguageTextKeepForm(f.ModifiersTitlelabel, QStringLiteral("ModifiersDialog.Title"));
    LanguageTextKeepForm(f.KeyboardKeyLabel, QStringLiteral("ModifiersDialog.KeyboardKey"));
    LanguageTextKeepForm(f.KeyboardKeyLabel2, QStringLiteral("ModifiersDialog.Mouseclicks"));
    LanguageTextKeepForm(f.ModifiersDiaOKBtn, QStringLiteral("Common.ok"));
    LanguageTextKeepForm(f.ModifiersDiaCancelBtn, QStringLiteral("Common.cancel"));
    for (int code = 1; code <= kCodeCount; ++code)
        LanguageTextKeepForm(CodeBox(code), FunctionMenuLayout::ModifierKey(code));
}

void DefineModifiersDialog::SetCustomString(const QString& text)
{
    // An empty string means nothing was given to load, so unlike an unreadable one it is not
    // logged.
    if (text.isEmpty())
        return;
    const std::optional<FunctionString::ModifierFunctionString> modifier = FunctionString::ReadModifier(text);
    if (!modifier || modifier->codes.isEmpty()) {
        qWarning().noquote() << "DefineModifiersDialog: not a modifier function, nothing loaded:" << text;
        return;
    }
    // Boxes are checked but not cleared, so the codes add to what is already checked. Codes 1, 3
    // and 9 check Shift and Ctrl, and 9 is skipped because it has no box.
    for (int code : modifier->codes)
        if (QCheckBox* box = CodeBox(code))
            box->setChecked(true);
}

QString DefineModifiersDialog::GetCustomString(QString& functionString) const
{
    // The string goes out through the parameter and the names through the return value; both date
    // from the last successful OK, not from the boxes' present state.
    functionString = m_strCustom;
    return m_strNames;
}

void DefineModifiersDialog::on_ModifiersDiaOKBtn_clicked()
{
    QStringList names;
    QList<int> codes;
    // Walking the codes upward gives ascending codes whatever order the user clicked in. Names and
    // codes grow together, so they match by position: Shift and Ctrl give the codes 1 and 3 and,
    // with the form's own words, the names "shift+Ctrl".
    for (int code = 1; code <= kCodeCount; ++code) {
        const QCheckBox* box = CodeBox(code);
        if (box->checkState() == Qt::Unchecked)
            continue;
        // A "|" in a translated name would split the string's fields.
        names.append(box->text().remove(QLatin1Char('|')));
        codes.append(code);
    }
    // Returns before the members are written, so the dialog stays open and an earlier result is
    // untouched.
    if (codes.isEmpty())
        return;
    m_strNames = names.join(QLatin1Char('+'));
    // The names are in the language shown now, but loading goes by the codes, so the string can
    // still be read after a change of language.
    m_strCustom = FunctionString::Build(FunctionString::ModifierFunctionString{ m_strNames, codes });
    accept();
}
