// The precompiled header of the views' test programs (tests/ui, those that link ui_test_support;
// StyloraTesting.cmake): the Qt and standard headers of QtHeaders.h, Qt Test, and the views' and
// the test helpers' headers that most of those programs read. It is made with the definitions
// every one of them has, so Qt Test's header decides as theirs does.
#pragma once

#include "QtHeaders.h"

#include <QtTest>

#include "engine/devices/CTablet.h"
#include "records/RecordText.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/AppTestUtil.h"
#include "tests/ui/functions/FunctionsTestUtil.h"
#include "ui/remote/NumberCombox.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"
