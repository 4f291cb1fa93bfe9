/*
 * Shows a diff text in a scroll area, one line per row in a 12-pixel monospace font. setDiff keeps
 * the whole text and only the byte offset where each line starts; line() cuts a line out again on
 * demand. paintEvent draws only the rows that fit below the top row given by the vertical scroll
 * bar, shading removed and added lines, drawing the first two lines bold and '@' lines in their
 * own colour. updateScrollBars sets the vertical range in lines and the horizontal range in
 * pixels, and runs again after each resize.
 */
#include "ui/diff_view.h"

#include "filelist/display_name.h"
#include "ui/colours.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace trelomat {

namespace {

// Left padding in pixels; it is also taken off both sides of the room for the horizontal range.
constexpr int kMargin = 4;
const QColor kRemoved(244, 194, 194);
const QColor kAdded(200, 240, 200);
const QColor kHunkText(0, 0, 128);

// Subtitle text is bytes in its own code page: shown as UTF-8, else as Windows-1250, the same rule
// as for file names.
QString decoded(std::string_view bytes) {
    return QString::fromStdString(displayName(bytes));
}

} // namespace

TDiffView::TDiffView(QWidget* parent) : QAbstractScrollArea(parent) {
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    setFont(mono);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, toQColor(kListBackground));
    palette.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void TDiffView::setDiff(std::string diff) {
    diff_ = std::move(diff);
    lines_.clear();
    widest_ = 0;
    // Offsets of line starts: "a\nbc\n" gives {0, 2}, so a final newline adds no empty line and an
    // empty diff has no lines; widest_ counts bytes, not characters.
    std::size_t start = 0;
    while (start < diff_.size()) {
        const std::size_t end = std::min(diff_.find('\n', start), diff_.size());
        lines_.push_back(start);
        widest_ = std::max(widest_, end - start);
        start = end + 1;
    }
    // Scroll to the top-left corner before the ranges are set for the new text.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

std::string_view TDiffView::line(std::size_t index) const {
    // at() throws for an index past the last line.
    const std::size_t start = lines_.at(index);
    const std::size_t end = std::min(diff_.find('\n', start), diff_.size());
    return std::string_view(diff_).substr(start, end - start);
}

QString TDiffView::lineText(std::size_t index) const {
    return decoded(line(index));
}

QColor TDiffView::lineBackground(std::size_t index) const {
    // The first two lines name the file; after them a line's first byte says what it is.
    const std::string_view text = line(index);
    // The index test keeps the header lines uncoloured even though they also begin with '-' and
    // '+'.
    if (index >= 2 && text.starts_with('-'))
        return kRemoved;
    if (index >= 2 && text.starts_with('+'))
        return kAdded;
    return viewport()->palette().color(QPalette::Base);
}

int TDiffView::lineHeight() const {
    return fontMetrics().height();
}

void TDiffView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = lineHeight();
    const int width = viewport()->width();
    // The vertical value counts lines, so it is the index of the top row; the horizontal value
    // counts pixels and shifts the text left.
    const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
    const int left = kMargin - horizontalScrollBar()->value();
    for (std::size_t index = first; index < lines_.size(); ++index) {
        const int top = static_cast<int>(index - first) * height;
        if (top >= viewport()->height())
            break;
        const QColor background = lineBackground(index);
        // Unshaded rows need no fill, since the viewport fills its background itself.
        if (background != viewport()->palette().color(QPalette::Base))
            painter.fillRect(0, top, width, height, background);
        const std::string_view text = line(index);
        QFont font = painter.font();
        // Bold is set on every row because the painter keeps its font from the row before.
        font.setBold(index < 2);
        painter.setFont(font);
        painter.setPen(index >= 2 && text.starts_with('@') ? kHunkText : QColor(Qt::black));
        painter.drawText(QRect(left, top, width - left, height), Qt::AlignLeft | Qt::AlignVCenter,
                         decoded(text));
    }
}

void TDiffView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TDiffView::updateScrollBars() {
    // At least one row, so the page step is never zero; a 100-pixel viewport with 15-pixel lines
    // gives 6 rows, and 20 lines then give a range of 0 to 14.
    const int rows = std::max(1, viewport()->height() / lineHeight());
    const auto lines = static_cast<int>(std::min<std::size_t>(lines_.size(), INT_MAX));
    verticalScrollBar()->setRange(0, std::max(0, lines - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    // Widths from the longest line's bytes: enough room for any text of a fixed-width font.
    const auto textWidth = static_cast<long long>(widest_) * fontMetrics().horizontalAdvance('M');
    const int room = viewport()->width() - 2 * kMargin;
    horizontalScrollBar()->setRange(
        0, static_cast<int>(std::clamp(textWidth - room, 0LL, static_cast<long long>(INT_MAX))));
    horizontalScrollBar()->setPageStep(room);
    horizontalScrollBar()->setSingleStep(fontMetrics().horizontalAdvance('M'));
}

} // namespace trelomat
