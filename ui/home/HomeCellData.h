#pragma once

// One cell of the home page: what it shows and the left-list item it stands for.

#include <QString>
#include <QtGlobal>

class QListWidgetItem;

struct HOMECELLDATA {
    QString picture;                  // resource path of the picture
    QString name;                     // display name
    quint8 bBattery = 0;              // the cell shows a battery gauge
    quint8 bCustomButton = 0;         // the cell shows its rename button
    quint8 bCharging = 0;
    qint16 percent = 0;               // battery percent
    QListWidgetItem* owner = nullptr; // the cell's key for every later update
};

// Pen kinds of MakeHomeCellData.
enum HomeCellPenKind { HomeCellDevice = 0, HomeCellLargePen = 1, HomeCellThinPen = 2 };
