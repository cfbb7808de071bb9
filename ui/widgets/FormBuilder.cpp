#include "ui/widgets/FormBuilder.h"

#include <QByteArray>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

QByteArray FormBuilder::NumberedName(const char* family, int number)
{
    return QByteArray(family) + QByteArray::number(number);
}

void FormBuilder::SetPicture(QLabel* label, const char* resource)
{
    label->setPixmap(QPixmap(QLatin1String(resource)));
}

QLabel* FormBuilder::PlaceLabel(QWidget* parent, const char* objectName, const QRect& geometry,
                                const QString& text, Qt::Alignment alignment)
{
    auto* label = Place<QLabel>(parent, objectName, geometry);
    label->setText(text);
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

QPushButton* FormBuilder::PlaceButton(QWidget* parent, const char* objectName, const QRect& geometry,
                                      const QString& text)
{
    auto* button = Place<QPushButton>(parent, objectName, geometry);
    button->setText(text);
    return button;
}
