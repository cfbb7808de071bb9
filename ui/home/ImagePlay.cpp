#include "ui/home/ImagePlay.h"

ImagePlay::ImagePlay(QWidget* parent)
    : QWidget(parent)
{
}
