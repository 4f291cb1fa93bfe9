#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace trelomat {

// A unified diff of one file, read-only: removed lines on red, added lines on green. Only the
// rows in sight are decoded and drawn, so a diff of any length opens and scrolls at once. Lines
// are subtitle bytes: shown as UTF-8 where they are valid UTF-8, else as Windows-1250.
class TDiffView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TDiffView(QWidget* parent = nullptr);

    // Shows `diff`, from its first line.
    void setDiff(std::string diff);

    std::size_t lineCount() const { return lines_.size(); }
    QString lineText(std::size_t line) const;
    // The background of a line: removed, added, or the view's own.
    QColor lineBackground(std::size_t line) const;
    int lineHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();
    std::string_view line(std::size_t index) const;

    std::string diff_;
    std::vector<std::size_t> lines_; // where each line starts in diff_
    std::size_t widest_ = 0;         // the longest line's bytes
};

} // namespace trelomat
