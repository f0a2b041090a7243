#pragma once

#include <QStyle>

class QScrollBar;

namespace testsupport {

// Presses one of a bar's arrow buttons (QStyle::SC_ScrollBarAddLine or SubLine), as the user clicks it.
void clickArrow(QScrollBar* bar, QStyle::SubControl arrow);

} // namespace testsupport
