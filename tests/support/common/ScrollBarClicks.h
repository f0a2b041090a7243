#pragma once

#include <QPoint>
#include <QStyle>
#include <QStyleOptionSlider>

class QAbstractSlider;
class QScrollBar;
class QSlider;

namespace testsupport {

// The style option a slider or scroll bar draws itself with: its range, step and position.
QStyleOptionSlider sliderStyleOption(const QAbstractSlider* slider);

// Presses one of a bar's arrow buttons (QStyle::SC_ScrollBarAddLine or SubLine), as the user clicks it.
void clickArrow(QScrollBar* bar, QStyle::SubControl arrow);

// Where a slider's handle is drawn, for a press that takes it as the user does.
QPoint sliderHandleCentre(const QSlider* slider);

} // namespace testsupport
