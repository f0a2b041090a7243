#pragma once

class QColor;
class QWidget;

namespace forms {

// Which of a control's texts take its text colour: a label's caption; a button's caption too; a
// text box's text too.
enum class TextColourRoles { Label, LabelAndButton, Every };

// The colour a control's text is drawn in, as the old toolkit's ForeColor. What the control holds
// already repaints nothing, so a display may set it every time it shows.
void setTextColour(QWidget* widget, const QColor& colour, TextColourRoles roles = TextColourRoles::Label);

} // namespace forms
