#pragma once

#include <QString>

// A static library that links the pictures as the program's libraries do, so that the
// picture tests see the resources through the same chain of static libraries.
QString picturesProbeName();
