#pragma once

#include <QProxyStyle>

class QStyleOptionComboBox;

namespace trelomat {

// Qt's Fusion look with what the window layouts were made for: 13-pixel check boxes with their
// text 4 pixels away, so every caption fits the width the layout gives it, group boxes whose
// caption sits in the frame's top line, in the window text colour, and drop-down lists drawn
// flat in their own colour.
class LayoutStyle final : public QProxyStyle {
public:
    LayoutStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    void drawFlatComboBox(const QStyleOptionComboBox& combo, QPainter* painter,
                          const QWidget* widget) const;
};

} // namespace trelomat
