#pragma once

#include "filelist/entry.h"

#include <QRect>
#include <QWidget>
#include <cstddef>
#include <vector>

class QScrollArea;

namespace trelomat {

// The entries of the file list, drawn row by row inside the list box's content widget: each
// entry is a check box carrying the file name and the hint, and beside it a label carrying the
// format, at the list's row geometry. Drawing the rows, rather than a pair of widgets per
// entry, keeps a list of tens of thousands of files light and fast. The user ticks an enabled
// entry with the mouse or, on the current row, with the space bar; the arrow keys move between
// rows. The widget covers its parent, which the list box scrolls, and sets the parent's
// height to the rows' extent.
class TFileListView final : public QWidget {
    Q_OBJECT

public:
    TFileListView(std::vector<plik>& pliki, QScrollArea& listBox, QWidget* content);

    // Shows every entry of the list; entries added later stay off the screen until the next
    // call. The scroll range follows.
    void placeRows();
    std::size_t shownRows() const { return shown_; }

    // The check boxes' width; the labels stand 10 pixels to the right of the check boxes.
    void setFieldWidth(int width);
    int fieldWidth() const { return fieldWidth_; }

    // Whether entries with an unknown movie frame rate are drawn in red.
    void setUnknownRatesRed(bool red);
    QColor textColour(std::size_t row) const;

    // The places of an entry's check box and label, in this widget's pixels.
    QRect fieldRect(std::size_t row) const;
    QRect labelRect(std::size_t row) const;

    // The hint of an entry as plain text, lines separated by "\n".
    QString hintText(std::size_t row) const;

    // The row that has the keyboard focus.
    std::size_t currentRow() const { return current_; }

signals:
    // The user changed an entry's ticked state.
    void ticksChanged();
    // The user chose "Podgląd zmian" in an entry's context menu.
    void previewRequested(std::size_t row);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::vector<plik>& pliki_;
    QScrollArea& listBox_;
    std::size_t shown_ = 0;
    int fieldWidth_ = 395;
    bool redUnknown_ = false;
    std::size_t current_ = 0;
    // The row whose check box is held down by the mouse, and whether the pointer is still on it.
    std::size_t pressed_ = kNone;
    bool pressedInside_ = false;

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The row whose check box lies under `point`, or kNone.
    std::size_t fieldAt(QPoint point) const;
    void toggle(std::size_t row);
    void makeCurrent(std::size_t row);
    void updateRow(std::size_t row);
};

} // namespace trelomat
