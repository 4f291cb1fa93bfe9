#pragma once

#include "ui/main_window.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Makes `form` the main window as the program start shows it: created, its creation handler
// run, shown and exposed. Call it with ASSERT_NO_FATAL_FAILURE.
inline void showMainWindow(std::unique_ptr<trelomat::Tform1>& form) {
    form = std::make_unique<trelomat::Tform1>();
    form->FormCreate();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}
