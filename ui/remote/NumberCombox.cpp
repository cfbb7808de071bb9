#include "ui/remote/NumberCombox.h"

NumberCombox::NumberCombox(QWidget* parent)
    : QWidget(parent)
{
}

void NumberCombox::SetNumber(int number)
{
    if (number > 0)
        m_iNumber = number;
}

void NumberCombox::SetMenuType(int menuType)
{
    m_iMenuType = menuType;
}

void NumberCombox::SetAction(int actionId, QString functionText)
{
    m_iAction = actionId;
    m_strFunctionText = std::move(functionText);
}

void NumberCombox::setEnabled(bool on)
{
    m_bChooserEnabled = on;
}

void NumberCombox::OnHideDialog()
{
    // Nothing pops up yet.
}
