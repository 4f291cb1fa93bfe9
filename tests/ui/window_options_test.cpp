// The main window's options record: the option controls start from it, each writes its own
// option into it at once, and the run's options come from it.

#include "core/frame_rates.h"
#include "shown_window.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

using namespace trelomat;

namespace {

using WindowOptionsTest = ShownMainWindow;

} // namespace

TEST_F(WindowOptionsTest, EachControlWritesItsOwnOptionAtOnce) {
    // A first start shows the record's own values.
    EXPECT_TRUE(form->options() == WindowOptions{});
    struct Flag {
        QCheckBox* box;
        bool& (*field)(WindowOptions&);
    };
    const Flag flags[] = {
        {form->kolory, [](WindowOptions& o) -> bool& { return o.korekty.kolory; }},
        {form->kroj, [](WindowOptions& o) -> bool& { return o.korekty.kroj; }},
        {form->zamiana, [](WindowOptions& o) -> bool& { return o.korekty.zamiana; }},
        {form->slesz, [](WindowOptions& o) -> bool& { return o.korekty.slesz; }},
        {form->interpunkcja, [](WindowOptions& o) -> bool& { return o.korekty.interpunkcja; }},
        {form->format, [](WindowOptions& o) -> bool& { return o.format; }},
        {form->kopia, [](WindowOptions& o) -> bool& { return o.kopia; }},
    };
    for (const Flag& flag : flags) {
        WindowOptions expected = form->options();
        EXPECT_EQ(flag.box->isChecked(), flag.field(expected))
            << flag.box->objectName().toStdString();
        flag.field(expected) = !flag.field(expected);
        flag.box->setChecked(!flag.box->isChecked());
        EXPECT_TRUE(form->options() == expected) << flag.box->objectName().toStdString();
    }
    WindowOptions expected = form->options();
    form->typ->setCurrentIndex(1);
    expected.typ = 1;
    EXPECT_TRUE(form->options() == expected);
    form->fps->setCurrentIndex(5);
    expected.fps = 5;
    EXPECT_TRUE(form->options() == expected);
    form->fps->setCurrentIndex(-1);
    expected.fps = -1;
    EXPECT_TRUE(form->options() == expected);
}

TEST_F(WindowOptionsTest, TheRunTakesItsOptionsFromTheRecord) {
    form->slesz->setChecked(true);
    form->kolory->setChecked(false);
    form->kopia->setChecked(true);
    form->fps->setCurrentIndex(4);
    form->typ->setCurrentIndex(1);
    RunOptions run = form->runOptions();
    EXPECT_TRUE(run.corrections.slesz);
    EXPECT_FALSE(run.corrections.kolory);
    EXPECT_TRUE(run.corrections.kroj && run.corrections.zamiana && run.corrections.interpunkcja);
    EXPECT_TRUE(run.backup);
    EXPECT_EQ(run.format, std::nullopt); // the timing conversion is off
    EXPECT_EQ(run.fps, DomyslneFps[4].value);

    form->format->setChecked(true);
    run = form->runOptions();
    EXPECT_EQ(run.format, SubtitleFormat::Mpl2);
    form->fps->setCurrentIndex(-1);
    EXPECT_EQ(form->runOptions().fps, std::nullopt); // no rate chosen
}
