/*
 * Works out where the widget's own style draws the parts of sliders and scroll bars, so that a
 * test can press them at the right pixel. Both click helpers start from sliderStyleOption, which
 * copies the control's present state; the style turns that into a rectangle in the widget's
 * coordinates, and its centre is the point used.
 */
#include "support/common/ScrollBarClicks.h"

#include <QScrollBar>
#include <QSlider>
#include <QTest>

namespace testsupport {

QStyleOptionSlider sliderStyleOption(const QAbstractSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    // initFrom takes over general widget state but not the direction, and styles read this flag as
    // well as the orientation field.
    if (slider->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    // Position and value differ while a handle is dragged with tracking off, so both are copied.
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    return option;
}

void clickArrow(QScrollBar* bar, QStyle::SubControl arrow) {
    const QStyleOptionSlider option = sliderStyleOption(bar);
    const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
}

QPoint sliderHandleCentre(const QSlider* slider) {
    QStyleOptionSlider option = sliderStyleOption(slider);
    // A vertical slider has its minimum at the bottom unless its appearance is inverted.
    option.upsideDown =
        slider->orientation() == Qt::Vertical ? !slider->invertedAppearance() : slider->invertedAppearance();
    option.subControls = QStyle::SC_SliderHandle;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

} // namespace testsupport
