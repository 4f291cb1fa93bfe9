#pragma once

#include "support/config_home.h"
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

// The main window as the program start shows it, with its own settings and home directories.
class ShownMainWindow : public testing_support::ConfigHome {
protected:
    void SetUp() override {
        ConfigHome::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow(form));
    }
    void TearDown() override {
        form.reset();
        ConfigHome::TearDown();
    }

    std::unique_ptr<trelomat::Tform1> form;
};
