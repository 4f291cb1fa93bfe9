#include "modal_watcher.h"
#include "trelomat/version.h"
#include "ui/about_dialog.h"
#include "ui/colours.h"
#include "ui/glyph_button.h"
#include "ui/links.h"
#include "ui/saved_dialog.h"
#include "url_recorder.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace trelomat;

namespace {

struct Text {
    const char* name;
    QPoint place;
    const char* text;
    int pixelSize;
};

QLabel* label(QDialog& dialog, const char* name) {
    auto* found = dialog.findChild<QLabel*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void expectDialogFrame(const QDialog& dialog, const char* title, QSize client) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(title));
    EXPECT_EQ(dialog.size(), client);
    EXPECT_EQ(dialog.minimumSize(), client);
    EXPECT_EQ(dialog.maximumSize(), client);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.palette().color(QPalette::Window), toQColor(kWindowBackground));
}

// Shows the dialog as the main window does, modally, and runs `whileShown` in it. A dialog
// still open after five seconds is closed with the result -1.
int execWith(QDialog& dialog, const std::function<void()>& whileShown) {
    QTimer::singleShot(0, &dialog, whileShown);
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
    return dialog.exec();
}

} // namespace

TEST(AboutDialog, IsLaidOut) {
    TForm2 dialog;
    expectDialogFrame(dialog, "About :)", {221, 166});
    const std::string version = std::string(" wersja ") + kVersion;
    const std::vector<Text> texts = {
        {"Label1", {15, 8}, "TRELOMAT NAPISÓW", 16}, {"Label2", {12, 32}, version.c_str(), 11},
        {"Label3", {15, 64}, "Programowanie:", 13},  {"Label4", {15, 88}, "Grafika:", 13},
        {"Label5", {136, 64}, "Velbarn", 13},        {"Label6", {136, 88}, "Drumlek", 13},
    };
    for (const Text& t : texts) {
        QLabel* shown = label(dialog, t.name);
        if (shown == nullptr)
            continue;
        EXPECT_EQ(shown->pos(), t.place) << t.name;
        EXPECT_EQ(shown->text(), QString::fromUtf8(t.text)) << t.name;
        EXPECT_EQ(shown->font().pixelSize(), t.pixelSize) << t.name;
        EXPECT_TRUE(shown->font().bold()) << t.name;
        EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(Qt::white)) << t.name;
        // Each text fits the dialog.
        EXPECT_LE(shown->geometry().right(), 221) << t.name;
    }
    EXPECT_EQ(dialog.Label5->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(dialog.Label6->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(dialog.GlyphButton1->geometry(), QRect(88, 128, 52, 25));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AboutDialog, TheAuthorsNamesOpenMailToThem) {
    TForm2 dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    UrlRecorder mail(QStringLiteral("mailto"));
    QTest::mouseClick(dialog.Label5, Qt::LeftButton);
    QTest::mouseClick(dialog.Label5, Qt::LeftButton);
    QTest::mouseClick(dialog.Label6, Qt::LeftButton);
    QTest::mouseClick(dialog.Label3, Qt::LeftButton);
    ASSERT_EQ(mail.opened.size(), 3u);
    const QString subject =
        QStringLiteral("?subject=Wiadomosc_wyslana_z_programu_Trelomat_Napisow");
    EXPECT_EQ(mail.opened[0], mail.opened[1]); // each click opens a new message
    EXPECT_TRUE(mail.opened[0].toString().endsWith(subject));
    EXPECT_TRUE(mail.opened[0].toString().startsWith(QStringLiteral("mailto:")));
    EXPECT_NE(mail.opened[0], mail.opened[2]);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(AboutDialog, AMailLinkThatCannotOpenIsShownAndTheDialogStays) {
    TForm2 dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Offscreen, nothing opens "mailto:" links unless a handler is set.
    ModalWatcher watcher;
    QTest::mouseClick(dialog.Label6, Qt::LeftButton);
    EXPECT_EQ(watcher.title, QStringLiteral("Trelomat Zorozoz"));
    EXPECT_EQ(
        watcher.text,
        QStringLiteral("No application is associated with the specified file for this operation."));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(AboutDialog, OkClosesItAndOtherKeysDoNot) {
    TForm2 dialog;
    bool stayed = false;
    const int result = execWith(dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        stayed = dialog.isVisible();
        QTest::mouseClick(dialog.GlyphButton1, Qt::LeftButton, {}, {20, 10});
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(ConfirmationDialog, IsLaidOut) {
    TForm5 dialog;
    expectDialogFrame(dialog, "Ustawienia zapisano", {201, 98});
    QLabel* text = label(dialog, "Label1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->geometry(), QRect(0, 16, 201, 16));
    EXPECT_EQ(text->text(), QStringLiteral("Ustawienia zapisane"));
    EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(text->font().pixelSize(), 13);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(dialog.GlyphButton1->geometry(), QRect(64, 56, 71, 25));
}

TEST(ConfirmationDialog, ReleasingEnterClosesItOtherKeysDoNot) {
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        TForm5 dialog;
        bool stayed = false;
        const int result = execWith(dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Space);
            QTest::keyPress(&dialog, enter);
            stayed = dialog.isVisible();
            QTest::keyRelease(&dialog, enter);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, QDialog::Accepted);
    }
}

TEST(ConfirmationDialog, OkClosesIt) {
    TForm5 dialog;
    const int result = execWith(dialog, [&] {
        QTest::mouseClick(dialog.GlyphButton1, Qt::LeftButton, {}, {20, 10});
    });
    EXPECT_EQ(result, QDialog::Accepted);
}
