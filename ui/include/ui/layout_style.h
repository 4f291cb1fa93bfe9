#pragma once

#include <QProxyStyle>

namespace trelomat {

// Qt's Fusion look with what the window layouts were made for: 13-pixel check boxes with their
// text 4 pixels away, so every caption fits the width the layout gives it, and group boxes whose
// caption sits in the frame's top line, in the window text colour.
class LayoutStyle final : public QProxyStyle {
public:
    LayoutStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

} // namespace trelomat
