#include "ui/mapping/PreferencesMapping.h"

PreferencesMapping::PreferencesMapping(QWidget* parent)
    : QWidget(parent)
{
}
