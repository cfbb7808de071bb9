/*
 * Moves a too wide menu left: 260 against 200 shifts it by 60.
 */
#include "ui/widgets/MenuRightEdge.h"

#include <QWidget>

void KeepMenuRightEdge(QWidget* menu, int designWidth)
{
    if (!menu)
        return;
    const int excess = menu->width() - designWidth;
    if (excess > 0)
        menu->move(menu->x() - excess, menu->y());
}
