#pragma once

// The placement of the remote pages' pop-up menus (the Customize menu and the dial menus):
// their entries' texts may make a menu wider than the page's design width, and such a menu
// moves left by the excess, so that its right edge stays where a menu of the design width
// would end. The menu's owner calls this from the menu's show event.

class QWidget;

// Moves menu left by its width beyond designWidth; nothing when it is not wider.
void KeepMenuRightEdge(QWidget* menu, int designWidth);
