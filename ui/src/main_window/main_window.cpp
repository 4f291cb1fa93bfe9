// The main window's controls in their design state and their layout.

#include "ui/main_window.h"

#include "event_hook.h"
#include "format_choice.h"
#include "ui/artwork.h"
#include "ui/colours.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <utility>
#include <vector>

namespace trelomat {

namespace {

constexpr int kStatusBarHeight = 19;

const char* const kCaption = "Trelomat Zorozoz ver. 1.3   powered by: Velbarn :)";

// The system's own text colour, which the combo boxes and the file list keep.
QColor systemText() {
    return QApplication::palette().color(QPalette::WindowText);
}

// Light lists and combo boxes with the system's text colour.
void paintAsList(QWidget* widget) {
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, toQColor(kListBackground));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, systemText());
    widget->setPalette(palette);
}

// White text on the window's background; the box and its tick keep the system's colours.
void paintWhiteText(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, systemText());
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    widget->setPalette(palette);
}

QCheckBox* checkBox(QWidget* parent, const char* text, QRect place, bool ticked) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setGeometry(place);
    box->setChecked(ticked);
    paintWhiteText(box);
    return box;
}

QLabel* label(QWidget* parent, const char* text, QPoint place) {
    auto* result = new QLabel(QString::fromUtf8(text), parent);
    result->move(place);
    result->adjustSize();
    return result;
}

// A combo box in the lists' colours, its pop-up list too: the list is a window of its own,
// which takes no colours from the box.
void paintComboAsList(QComboBox* box) {
    paintAsList(box);
    box->view()->setPalette(box->palette());
    box->view()->window()->setPalette(box->palette());
}

QComboBox* pickList(QWidget* parent, QStringList items, int selected, QRect place) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setCurrentIndex(selected);
    box->setGeometry(place);
    box->setFont(layoutFont(QStringLiteral("MS Sans Serif"), 8));
    paintComboAsList(box);
    return box;
}

QLabel* menuEntry(QWidget* menu, const char* text, int top) {
    auto* entry = new QLabel(QString::fromUtf8(text), menu);
    entry->setGeometry(2, top, 106, 25);
    entry->setAlignment(Qt::AlignCenter);
    entry->setAutoFillBackground(true);
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Window, toQColor(kWindowBackground));
    palette.setColor(QPalette::WindowText, Qt::white);
    entry->setPalette(palette);
    return entry;
}

// The directory list's rows are 16 pixels high, whatever the font.
class FixedRowHeight final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};

} // namespace

Tform1::Tform1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(layoutFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(kWindowBackground));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    resize(496, 592);

    createBanner();
    createFolderControls();
    createCorrectionBox();
    createFormatControls();
    createFileList();
    createButtons();
    createStatusBar();
    createMenu();
    setTabOrder();
    nameControls();
    bindOptions();
    createFileListBehaviour();
    createFolderChoiceBehaviour();
    DirectoryListBox1->setFocus();
    createWindowBehaviour();
    createDialogs();
}

Tform1::~Tform1() {
    // The event hooks call into this window, some for every event of the application. They go
    // first: while QWidget's destructor removes the controls, this is no longer a Tform1.
    // EventHook has no meta-object of its own, so findChildren<EventHook*> would match every
    // child: the hooks are picked out by their C++ type.
    std::vector<EventHook*> hooks;
    for (QObject* child : findChildren<QObject*>())
        if (auto* hook = dynamic_cast<EventHook*>(child))
            hooks.push_back(hook);
    qDeleteAll(hooks);
    // The controls read this window's members (the file list draws from pliki_) and still get
    // events while they are removed: they go now, while the members are alive.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Tform1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The status bar keeps to the bottom edge.
    StatusBar1->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
    FormResize();
}

void Tform1::FormResize() {
    const int h = height();
    for (TGlyphButton* button : {start, GlyphButton1, GlyphButton2})
        button->move(button->x(), h - 59);
    kopia->move(kopia->x(), h - 56);
    ScrollBox1->resize(ScrollBox1->width(), h - 379);
    okienkoPlikow();
}

void Tform1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The main window's end is the program's end, whatever other windows are open.
    QCoreApplication::quit();
}

void Tform1::createBanner() {
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 500, 121);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap::fromImage(bannerImage()));
}

void Tform1::createMenu() {
    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 110, 79);
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, toQColor(kListBackground));
    Panel1->setPalette(palette);
    Panel2 = menuEntry(Panel1, "Zapisz ustawienia", 2);
    Panel4 = menuEntry(Panel1, "Opcje dodatkowe", 27);
    Panel3 = menuEntry(Panel1, "About", 52);
    Panel1->hide();
}

void Tform1::createFolderControls() {
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setGeometry(16, 124, 289, 133);
    DirectoryListBox1->setItemDelegate(new FixedRowHeight(DirectoryListBox1));
    DirectoryListBox1->setUniformItemSizes(true);
    paintAsList(DirectoryListBox1);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setGeometry(320, 124, 160, 19);
    paintComboAsList(DriveComboBox1);
}

void Tform1::createCorrectionBox() {
    GroupBox1 = new QGroupBox(QStringLiteral(" Korekta "), this);
    GroupBox1->setGeometry(320, 148, 160, 109);

    const OpcjeKorekty& korekty = options_.korekty;
    kolory = checkBox(GroupBox1, "Usuń kolory", {16, 16, 97, 17}, korekty.kolory);
    kroj = checkBox(GroupBox1, "Usuń krój czcionki", {16, 32, 113, 17}, korekty.kroj);
    zamiana = checkBox(GroupBox1, "Zamień {y:i} na /", {16, 48, 113, 17}, korekty.zamiana);
    slesz = checkBox(GroupBox1, "Usuń pochylenie \"/\"", {16, 64, 121, 17}, korekty.slesz);
    interpunkcja =
        checkBox(GroupBox1, "Popraw interpunkcję", {16, 80, 129, 17}, korekty.interpunkcja);
}

void Tform1::createFormatControls() {
    format = checkBox(this, "Kowertuj format napisów na:", {16, 266, 161, 17}, options_.format);
    typ = pickList(this, typItems(), options_.typ, {176, 264, 73, 21});
    // The default rate shows while the timing conversion is on.
    fpsNapis = label(this, "Domyślny FPS filmów:", {256, 269});
    fpsNapis->setHidden(!options_.format);
    fps = pickList(this, fpsItems(), options_.fps, {368, 264, 73, 21});
    fps->setHidden(!options_.format);
}

void Tform1::createFileList() {
    Label1 = label(this, "Wybierz napisy do skonwertowania:", {16, 292});
    podfoldery = checkBox(this, "Uwzględniaj podfoldery", {350, 292, 129, 17}, false);
    podfoldery->setLayoutDirection(Qt::RightToLeft);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setGeometry(16, 312, 465, 213);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1Content = new QWidget;
    ScrollBox1Content->setAutoFillBackground(true);
    paintAsList(ScrollBox1Content);
    ScrollBox1->setWidget(ScrollBox1Content);
    // Dark arrows on the list's colour, readable whatever the window's text colour.
    paintAsList(ScrollBox1->verticalScrollBar());
    brak = label(ScrollBox1Content, "Brak plików z napisami w podanym katalogu.", {10, 5});
    brak->hide();
}

void Tform1::createButtons() {
    start = new TGlyphButton(this);
    loadGlyphArtwork(*start, QStringLiteral("konwertuj"), DisabledImage::Dimmed);
    start->move(16, 533);
    kopia = checkBox(this, "Utwórz kopie", {96, 536, 97, 17}, options_.kopia);
    GlyphButton1 = new TGlyphButton(this);
    loadGlyphArtwork(*GlyphButton1, QStringLiteral("odznacz"), DisabledImage::SameAsNormal);
    GlyphButton1->move(264, 533);
    GlyphButton2 = new TGlyphButton(this);
    loadGlyphArtwork(*GlyphButton2, QStringLiteral("zaznacz"), DisabledImage::None);
    GlyphButton2->move(376, 533);
}

void Tform1::createStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setGeometry(0, 592 - kStatusBarHeight, 496, kStatusBarHeight);
    // The bar keeps the system's colours.
    QPalette palette = StatusBar1->palette();
    for (const auto role : {QPalette::Window, QPalette::WindowText})
        palette.setColor(role, QApplication::palette().color(role));
    StatusBar1->setPalette(palette);
    StatusBar1->setAutoFillBackground(true);
    // The panels stand side by side from the bar's left edge, without the gaps the bar's own
    // layout puts between its widgets. Each is at least as wide as laid out; the last grows
    // with its text (KoloryPlikow).
    const std::array<int, 3> widths = {110, 150, 50};
    int left = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setMinimumWidth(widths[i]);
        panel->setGeometry(left, 0, widths[i], kStatusBarHeight);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        left += widths[i];
        StatusBarPanels[i] = panel;
    }
    StatusBarPanels[0]->setAlignment(Qt::AlignCenter);
    StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
}

void Tform1::nameControls() {
    const std::pair<QWidget*, const char*> names[] = {
        {Image1, "Image1"},
        {Panel1, "Panel1"},
        {Panel2, "Panel2"},
        {Panel4, "Panel4"},
        {Panel3, "Panel3"},
        {DirectoryListBox1, "DirectoryListBox1"},
        {DriveComboBox1, "DriveComboBox1"},
        {GroupBox1, "GroupBox1"},
        {kolory, "kolory"},
        {kroj, "kroj"},
        {zamiana, "zamiana"},
        {slesz, "slesz"},
        {interpunkcja, "interpunkcja"},
        {format, "format"},
        {typ, "typ"},
        {fpsNapis, "fpsNapis"},
        {fps, "fps"},
        {Label1, "Label1"},
        {podfoldery, "podfoldery"},
        {ScrollBox1, "ScrollBox1"},
        {brak, "brak"},
        {start, "start"},
        {kopia, "kopia"},
        {GlyphButton1, "GlyphButton1"},
        {GlyphButton2, "GlyphButton2"},
        {StatusBar1, "StatusBar1"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

void Tform1::setTabOrder() {
    const std::array<QWidget*, 13> order = {
        kolory,     kroj,  zamiana, slesz, interpunkcja, DirectoryListBox1, DriveComboBox1,
        ScrollBox1, kopia, format,  typ,   fps,          podfoldery};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace trelomat
