#pragma once

#include "filelist/file_list_model.h"

#include <QRect>
#include <QWidget>
#include <cstddef>

class QScrollArea;

namespace trelomat {

// The entries of a file list, drawn row by row inside the list box's content widget: each
// entry is a check box carrying the file name and the hint, and beside it a label carrying the
// format, at the list's row geometry. Drawing the rows, rather than a pair of widgets per
// entry, keeps a list of tens of thousands of files light and fast. The view follows the list's
// changes and hands the user's ticks to it: the mouse or, on the current row, the space bar
// ticks an enabled entry; the arrow and page keys move between rows. The widget covers its
// parent, which the list box scrolls, and sets the parent's height to the rows' extent.
class TFileListView final : public QWidget {
    Q_OBJECT

public:
    TFileListView(FileListModel& list, QScrollArea& listBox, QWidget* content);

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
    // The user chose "Podgląd zmian" in an entry's context menu.
    void previewRequested(std::size_t row);
    // The user chose "Przywróć kopię", which the menu offers when the entry's file has a backup.
    void restoreRequested(std::size_t row);
    // The user chose "Przesuń napisy…".
    void shiftRequested(std::size_t row);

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
    FileListModel& list_;
    QScrollArea& listBox_;
    int fieldWidth_ = 395;
    bool redUnknown_ = false;
    std::size_t current_ = 0;
    // The row whose check box is held down by the mouse, and whether the pointer is still on it.
    std::size_t pressed_ = kNone;
    bool pressedInside_ = false;

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void listChanged(const ListChange& change);
    // Gives every entry of the list its row; the scroll range follows.
    void placeRows();
    // The row whose check box lies under `point`, or kNone.
    std::size_t fieldAt(QPoint point) const;
    void makeCurrent(std::size_t row);
    void updateRow(std::size_t row);
};

} // namespace trelomat
