/*
 * Helpers for naming numbered widgets and setting label pictures.
 */
#include "app/form/FormBuilder.h"

#include <QByteArray>
#include <QLabel>
#include <QPixmap>

QByteArray FormBuilder::NumberedName(const char* family, int number)
{
    // "tab" and 3 give "tab3".
    return QByteArray(family) + QByteArray::number(number);
}

void FormBuilder::SetPicture(QLabel* label, const char* resource)
{
    label->setPixmap(QPixmap(QLatin1String(resource)));
}
