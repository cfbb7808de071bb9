#pragma once

// The placement of pop-up menus that open leftwards of their button's right edge (the
// settings menu, the remote page's Customize menu and dial menus): their entries' texts may
// make a menu wider than its design width, and such a menu moves left by the excess, so that
// its right edge stays where a menu of the design width would end. The menu's owner calls this
// from the menu's show event and lets the event go on to the menu.

class QWidget;

// Moves menu left by its width beyond designWidth; nothing when it is not wider.
void KeepMenuRightEdge(QWidget* menu, int designWidth);
