/*
 * A proxy style over Fusion that changes three controls and leaves the rest to Fusion. Check boxes
 * get 13-pixel indicators. Group boxes get an etched frame broken by their caption. Non-editable
 * combo boxes are drawn as one flat face with a plain frame. subControlRect supplies the group-box
 * rectangles that drawComplexControl paints into, so the frame and caption geometry come from one
 * place.
 */
#include "ui/layout_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionComplex>

namespace trelomat {

namespace {

// The caption starts this many pixels right of the group box's left edge.
constexpr int kCaptionIndent = 8;

} // namespace

LayoutStyle::LayoutStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int LayoutStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        // Indicators are 13 by 13 pixels, with 4 pixels between the indicator and its label.
        return 13;
    case PM_CheckBoxLabelSpacing:
        return 4;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect LayoutStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl part, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr)
        return QProxyStyle::subControlRect(control, option, part, widget);
    // The frame starts half a text height down, so its top line runs through the middle of the
    // caption. For example, a text height of 14 puts the frame's top at 7.
    const int textHeight = box->fontMetrics.height();
    switch (part) {
    case SC_GroupBoxFrame:
        return box->rect.adjusted(0, textHeight / 2, 0, 0);
    case SC_GroupBoxLabel:
        return {box->rect.left() + kCaptionIndent, box->rect.top(),
                box->fontMetrics.horizontalAdvance(box->text), textHeight};
    case SC_GroupBoxContents:
        // Contents start below the full caption height and are inset 2 pixels on the left, right
        // and bottom.
        return box->rect.adjusted(2, textHeight, -2, -2);
    default:
        // Any other group-box part, such as a title check box, gets an empty rectangle.
        return {};
    }
}

void LayoutStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    // Editable combo boxes fail this test and go on to Fusion's drawing.
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        control == CC_ComboBox && combo != nullptr && !combo->editable) {
        drawFlatComboBox(*combo, painter, widget);
        return;
    }
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // An etched frame: a shadow line with a light line inside and below it.
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    const QColor background = box->palette.color(QPalette::Window);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(background.lighter(190));
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->setPen(background.darker(170));
    painter->drawRect(frame.adjusted(0, 0, -2, -2));

    // The caption, its blanks included, interrupts the frame line.
    const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    // Filling the caption rectangle with the window brush covers the frame line behind the text.
    painter->fillRect(caption, box->palette.window());
    painter->setPen(box->palette.color(QPalette::WindowText));
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, box->text);
}

void LayoutStyle::drawFlatComboBox(const QStyleOptionComboBox& combo, QPainter* painter,
                                   const QWidget* widget) const {
    // One flat colour, the box's own, under a plain frame; the frame takes the highlight while
    // the box has the focus.
    const QColor face = combo.palette.color(QPalette::Button);
    painter->fillRect(combo.rect, face);
    painter->setBrush(Qt::NoBrush);
    painter->setPen((combo.state & State_HasFocus) ? combo.palette.color(QPalette::Highlight)
                                                   : face.darker(170));
    painter->drawRect(combo.rect.adjusted(0, 0, -1, -1));
    // The copy keeps the combo box's state and palette and only swaps in the arrow's rectangle.
    // That rectangle comes from Fusion, since the control is not a group box.
    QStyleOption arrow = combo;
    arrow.rect = subControlRect(CC_ComboBox, &combo, SC_ComboBoxArrow, widget);
    drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

} // namespace trelomat
