#pragma once

// Small helpers of the settings window's form: a widget made with its object name, and placed
// at its rectangle in its parent.

#include <QLatin1String>
#include <QRect>
#include <QWidget>

class QLabel;
class QPushButton;
class QString;

namespace FormBuilder {

template <typename T>
T* Create(QWidget* parent, const char* objectName)
{
    T* widget = new T(parent);
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

template <typename T>
T* Place(QWidget* parent, const char* objectName, const QRect& geometry)
{
    T* widget = Create<T>(parent, objectName);
    widget->setGeometry(geometry);
    return widget;
}

// A label or button made with its text and placed, as Place() does.
QLabel* PlaceLabel(QWidget* parent, const char* objectName, const QRect& geometry, const QString& text,
                   Qt::Alignment alignment = {});
QPushButton* PlaceButton(QWidget* parent, const char* objectName, const QRect& geometry,
                         const QString& text);

// The object name of the numbered one of a family, as "RadialCMB" and 3 give "RadialCMB3".
QByteArray NumberedName(const char* family, int number);

// Shows the resource picture in the label; a picture that cannot be read leaves it empty.
void SetPicture(QLabel* label, const char* resource);

// Connects receiver's slots named "on_<object>_<signal>" to the signals of root and the objects
// under it, as QMetaObject::connectSlotsByName does (a signal of the same signature, else the
// first whose arguments begin with the slot's), for a part of a form built later: a slot that
// finds no object there is left for another part, without a warning.
void ConnectSlotsByName(QObject* receiver, QObject* root);

} // namespace FormBuilder
