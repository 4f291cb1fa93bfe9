/*
 * Paints one check box and one detection label for each entry of a FileListModel, in rows 15
 * pixels apart, over the whole content widget of a scroll area. It observes the model: a reset or
 * an addition lays the rows out again, and a tick change repaints one row or all. A left click
 * released on the same check box, or Space on the current row, toggles the entry through the
 * model. The context menu only emits signals carrying the row. current_ is the keyboard row and
 * pressed_ the row held by the mouse, kNone when none.
 */
#include "ui/file_list_view.h"

#include "core/restore.h"
#include "filelist/display_name.h"
#include "filelist/geometry.h"
#include "filelist/texts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>
#include <algorithm>

namespace trelomat {

namespace {

constexpr int kRowPitch = 15;

// File names and directories are shown readably even when they are not UTF-8; the entries
// keep the bytes.
QString shown(const std::string& bytes) {
    return QString::fromStdString(displayName(bytes));
}

} // namespace

TFileListView::TFileListView(FileListModel& list, QScrollArea& listBox, QWidget* content)
    : QWidget(content), list_(list), listBox_(listBox) {
    setObjectName(QStringLiteral("fileListView"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(content->rect());
    content->installEventFilter(this);
    list_.addObserver([view = QPointer<TFileListView>(this)](const ListChange& change) {
        if (view)
            view->listChanged(change);
    });
}

void TFileListView::listChanged(const ListChange& change) {
    switch (change.kind) {
    // Reset and Added both need the height and scroll bars worked out again; tick changes need
    // only a repaint.
    case ListChange::Kind::Reset:
    case ListChange::Kind::Added:
        return placeRows();
    case ListChange::Kind::Ticks:
        if (change.row == kAllRows)
            return update();
        return updateRow(change.row);
    }
}

void TFileListView::placeRows() {
    // A held press is dropped because row indices may now mean other entries; current_ falls back
    // to 0 when it is past the end, which an empty list also gives.
    pressed_ = kNone;
    if (current_ >= list_.size())
        current_ = 0;
    // The rows need a scroll bar exactly when 15 * rows + 11 reaches the list box's height.
    const long long extent =
        static_cast<long long>(kRowPitch) * static_cast<long long>(list_.size()) + 12 -
        2LL * listBox_.frameWidth();
    parentWidget()->setMinimumHeight(static_cast<int>(std::clamp(extent, 0LL, 16777215LL)));
    // Sent at once so the scroll area lays out its content again for the new minimum height now
    // rather than later.
    QEvent relayout(QEvent::LayoutRequest);
    QApplication::sendEvent(&listBox_, &relayout);
    update();
}

void TFileListView::setFieldWidth(int width) {
    // An unchanged width costs no repaint.
    if (width == fieldWidth_)
        return;
    fieldWidth_ = width;
    update();
}

void TFileListView::setUnknownRatesRed(bool red) {
    if (red == redUnknown_)
        return;
    redUnknown_ = red;
    update();
}

QColor TFileListView::textColour(std::size_t row) const {
    return unknownRate(list_.at(row), redUnknown_) ? QColor(255, 0, 0) : QColor(Qt::black);
}

QRect TFileListView::fieldRect(std::size_t row) const {
    // The geometry functions take 1-based rows, hence row + 1; the width is replaced by
    // fieldWidth_, so every check box shares the width given to setFieldWidth.
    const Rect place = checkBoxArea(row + 1, list_.size(), 0);
    return {place.left, place.top, fieldWidth_, place.height};
}

QRect TFileListView::labelRect(std::size_t row) const {
    const Rect place = labelArea(row + 1, list_.size(), 0);
    // The label sizes itself to its caption.
    const int width =
        fontMetrics().horizontalAdvance(shown(std::string(detectionText(list_.at(row).znacznik))));
    // The label starts 20 pixels right of the check box field, whatever the row's own label area
    // says.
    return {fieldWidth_ + 20, place.top, width, place.height};
}

QString TFileListView::hintText(std::size_t row) const {
    // The locale's decimal separator is passed as UTF-8 bytes, and the hint's CRLF breaks become
    // plain newlines for the tooltip.
    const QByteArray separator = QLocale().decimalPoint().toUtf8();
    const std::string hint = trelomat::entryHint(
        list_.at(row), std::string_view(separator.constData(), separator.size()));
    return shown(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool TFileListView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::size_t row = fieldAt(help->pos());
    // Outside every check box any tooltip is hidden, and the event still counts as handled.
    if (row == kNone) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Escaped: a directory name must never be read as markup. Preformatted: no line wraps,
    // however long the directory.
    const QString lines = hintText(row).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    // Passing the field's rect hides the tooltip once the pointer leaves that check box.
    QToolTip::showText(help->globalPos(),
                       QStringLiteral("<p style=\"white-space:pre\">") + lines +
                           QStringLiteral("</p>"),
                       this, fieldRect(row));
    return true;
}

bool TFileListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        resize(parentWidget()->size());
    return QWidget::eventFilter(watched, event);
}

void TFileListView::paintEvent(QPaintEvent* event) {
    const std::size_t rows = list_.size();
    if (rows == 0)
        return;
    const QRect area = event->rect();
    // Rows touching the exposed area, with one spare row above: an area from y 32 to 80 gives rows
    // 1 up to, not including, 6.
    const auto firstRow = static_cast<std::size_t>(std::max(0, (area.top() - 2) / kRowPitch - 1));
    const std::size_t endRow =
        std::min(rows, static_cast<std::size_t>(std::max(0, (area.bottom() + 10) / kRowPitch)));
    QPainter painter(this);
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    // The check boxes keep the system's colours; only their text colour is the entry's. A
    // disabled entry's text is grey, which stays readable on the list's background.
    QPalette fieldPalette = QApplication::palette();
    // Only the disabled text colour is changed, so disabled entries show grey.
    fieldPalette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    const QColor labelColour = palette().color(QPalette::WindowText);
    for (std::size_t row = firstRow; row < endRow; ++row) {
        const plik& entry = list_[row];
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = fieldRect(row);
        option.text = shown(entry.nazwa);
        // The state is built anew for each row, so nothing from initFrom or an earlier row is
        // carried over.
        option.state = QStyle::State_None;
        if (entry.wlaczony)
            option.state |= QStyle::State_Enabled;
        if (group == QPalette::Active)
            option.state |= QStyle::State_Active;
        option.state |= entry.zaznaczony ? QStyle::State_On : QStyle::State_Off;
        if (row == current_ && hasFocus())
            option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        // Sunken only while the pointer is still over the pressed check box.
        if (row == pressed_ && pressedInside_)
            option.state |= QStyle::State_Sunken;
        const QColor text = textColour(row);
        // The entry's colour is set in both active and inactive groups; a disabled entry paints
        // from the disabled group and so stays grey whatever its colour.
        fieldPalette.setColor(QPalette::Active, QPalette::WindowText, text);
        fieldPalette.setColor(QPalette::Inactive, QPalette::WindowText, text);
        fieldPalette.setCurrentColorGroup(entry.wlaczony ? group : QPalette::Disabled);
        option.palette = fieldPalette;
        // The clip keeps the style's drawing inside the field rect.
        painter.setClipRect(option.rect);
        style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
        painter.setClipping(false);
        painter.setPen(labelColour);
        painter.drawText(labelRect(row), Qt::AlignLeft | Qt::AlignVCenter,
                         shown(std::string(detectionText(entry.znacznik))));
    }
}

void TFileListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const std::size_t row = fieldAt(event->position().toPoint());
    // A press off every check box, or on a disabled entry, starts nothing.
    if (row == kNone || !list_[row].wlaczony)
        return;
    pressed_ = row;
    pressedInside_ = true;
    makeCurrent(row);
}

void TFileListView::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ == kNone)
        return;
    const bool inside = fieldAt(event->position().toPoint()) == pressed_;
    // A repaint only when the pointer crosses the check box's edge.
    if (inside != pressedInside_) {
        pressedInside_ = inside;
        updateRow(pressed_);
    }
}

void TFileListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ == kNone)
        return QWidget::mouseReleaseEvent(event);
    const std::size_t row = pressed_;
    const bool inside = fieldAt(event->position().toPoint()) == row;
    // pressed_ is cleared before the repaint so the row is drawn raised again; the entry toggles
    // only when the button is let go over the same check box.
    pressed_ = kNone;
    updateRow(row);
    if (inside)
        list_.toggle(row);
}

void TFileListView::keyPressEvent(QKeyEvent* event) {
    const std::size_t rows = list_.size();
    // Keys with Ctrl or Alt, and every key on an empty list, go on to the parent.
    if (rows == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QWidget::keyPressEvent(event);
    // A page is the number of whole 15-pixel rows the list box shows, never less than one.
    const auto page = static_cast<std::size_t>(std::max(1, listBox_.viewport()->height() / 15));
    switch (event->key()) {
    case Qt::Key_Space:
        list_.toggle(current_);
        return;
    case Qt::Key_Up:
        // Moves stop at the first and last rows and never wrap round.
        return makeCurrent(current_ > 0 ? current_ - 1 : 0);
    case Qt::Key_Down:
        return makeCurrent(std::min(current_ + 1, rows - 1));
    case Qt::Key_PageUp:
        return makeCurrent(current_ > page ? current_ - page : 0);
    case Qt::Key_PageDown:
        return makeCurrent(std::min(current_ + page, rows - 1));
    case Qt::Key_Home:
        return makeCurrent(0);
    case Qt::Key_End:
        return makeCurrent(rows - 1);
    default:
        return QWidget::keyPressEvent(event);
    }
}

void TFileListView::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse picks the entry under it, check box or label; the keyboard the current one.
    std::size_t row = kNone;
    if (event->reason() == QContextMenuEvent::Mouse) {
        const std::size_t under = fieldAt(event->pos());
        // The same 1-based row formula as fieldAt, used when the pointer is on a label and not on
        // a check box.
        const auto byLabel = static_cast<std::size_t>((event->pos().y() + 10) / kRowPitch);
        if (under != kNone)
            row = under;
        else if (byLabel >= 1 && byLabel <= list_.size() &&
                 labelRect(byLabel - 1).contains(event->pos()))
            row = byLabel - 1;
    } else if (current_ < list_.size()) {
        row = current_;
    }
    if (row == kNone)
        return QWidget::contextMenuEvent(event);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("entryMenu"));
    const QAction* preview = menu.addAction(QString::fromUtf8("Podgląd zmian"));
    const QAction* shift = menu.addAction(QString::fromUtf8("Przesuń napisy…"));
    // The restore item exists only when the entry has a backup; otherwise it stays null and cannot
    // match a chosen action.
    const QAction* restore = hasBackup(list_[row].sciezka())
                                 ? menu.addAction(QString::fromUtf8("Przywróć kopię"))
                                 : nullptr;
    // exec blocks until the menu closes and gives null when it is dismissed.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen == nullptr)
        return;
    if (chosen == preview)
        emit previewRequested(row);
    else if (chosen == shift)
        emit shiftRequested(row);
    else if (chosen == restore)
        emit restoreRequested(row);
}

void TFileListView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repainted so the focus frame on the current row appears or goes.
    updateRow(current_);
}

void TFileListView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    updateRow(current_);
}

std::size_t TFileListView::fieldAt(QPoint point) const {
    // Negative y is turned away before the unsigned cast.
    if (point.y() < 0)
        return kNone;
    // y = 40 gives (40 + 10) / 15 = 3, entry 2, but only when the point lies in that entry's check
    // box; y below 5 gives row 0, which is no entry.
    const auto row = static_cast<std::size_t>((point.y() + 10) / kRowPitch);
    if (row == 0 || row > list_.size())
        return kNone;
    return fieldRect(row - 1).contains(point) ? row - 1 : kNone;
}

void TFileListView::makeCurrent(std::size_t row) {
    const std::size_t previous = current_;
    current_ = row;
    updateRow(previous);
    updateRow(row);
    const QRect place = fieldRect(row);
    // Scrolls the list box so the row's centre shows with a row's height of margin.
    listBox_.ensureVisible(0, place.center().y(), 0, kRowPitch);
}

void TFileListView::updateRow(std::size_t row) {
    if (row >= list_.size())
        return;
    // Both rects with a 2-pixel margin on each side, so the label is repainted too.
    update(fieldRect(row).united(labelRect(row)).adjusted(-2, -2, 2, 2));
}

} // namespace trelomat
