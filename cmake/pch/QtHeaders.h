// The headers of the shared precompiled header of the Qt libraries and of the Qt Test programs
// (clang builds; cmake/StyloraBuildSpeed.cmake): the Qt modules the code reads, and the standard
// headers most of it uses. Qt Test is not among them: its header decides at parse time, from
// QT_WIDGETS_LIB, QT_GUI_LIB and QT_TESTCASE_BUILDDIR, how QTEST_MAIN starts a test, and those
// macros differ from one test program to the next.
#pragma once

#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtNetwork/QtNetwork>
#include <QtWidgets/QtWidgets>
#include <QtXml/QtXml>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
