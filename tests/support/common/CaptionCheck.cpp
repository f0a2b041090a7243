/*
 * Finds texts in a Qt window that are wider or taller than the room their control gives them, or
 * that another control stands on, and gives back one line of text per finding. A walk goes down
 * the tree of child widgets and hands labels, buttons, group boxes and grids to a check of their
 * kind, which asks the widget or its style for the text's room and compares that with font
 * metrics. Findings gather in one list in the order of the walk. Separate checks use the same
 * measuring for value labels against a given widest text, for the widest number of a range, and
 * for siblings whose places overlap. Sizes and places are read as they stand at the call, so the
 * layout must be done before it.
 */
#include "support/common/CaptionCheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QToolBar>
#include <QWidget>

#include <cmath>

namespace testsupport {

namespace {

// The text as the control draws it: without the "&" that marks a shortcut letter.
QString shownText(const QString& text) {
    QString shown = text;
    // A doubled "&" stands for one real "&", so it is parked as character 1 while the single marks
    // are removed, then put back. "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01
    // Quit", then "Save & Quit". Removing the marks first would lose the real one too.
    shown.replace(QLatin1String("&&"), QLatin1String("\x01"));
    shown.remove('&');
    shown.replace(QChar(1), QChar('&'));
    return shown;
}

// How wide the text's widest line is in `font`; blanks after the last letter take no room.
int textWidth(const QFont& font, const QString& text) {
    // The advance to the next whole pixel: a control elides or clips a text that needs part of one.
    const QFontMetricsF metrics(font);
    int widest = 0;
    for (const QString& line : text.split('\n')) {
        // Leading blanks stay in the measure, since they push the letters to the right. A line of
        // blanks alone counts as 0 wide.
        QString trimmed = line;
        while (!trimmed.isEmpty() && trimmed.back().isSpace())
            trimmed.chop(1);
        widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(trimmed))));
    }
    return widest;
}

// The parts of `room` (in the control's coordinates) that the words of a text's first line take:
// what a control stacked above must leave free. Runs of blanks are gaps the caption keeps on
// purpose (a heading spaced out over the columns below it), so words apart by two blanks or more
// are parts of their own.
QList<QRect> letterRects(const QFont& font, const QString& text, const QRect& room, Qt::Alignment alignment) {
    const QFontMetrics metrics(font);
    const QString line = text.split('\n').first();
    const int width = textWidth(font, line);
    // Where the first letter stands. In a room from 10 that is 100 wide, a line of 40 starts at 10
    // when left-aligned, at 10 + 60 / 2 = 40 when centred, and at 109 + 1 - 40 = 70 when
    // right-aligned; the 1 is there because QRect's right() is the last pixel inside.
    int left = room.left();
    if (alignment & Qt::AlignHCenter)
        left = room.left() + (room.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        left = room.right() + 1 - width;
    QList<QRect> parts;
    // Words joined by a single space match as one part, and a wider gap ends the match: "Bank
    // Name of part" gives "Bank" and "Name of part".
    static const QRegularExpression words(QStringLiteral("\\S+(?: \\S+)*"));
    for (auto match = words.globalMatch(line); match.hasNext();) {
        const QRegularExpressionMatch word = match.next();
        // The advance of everything before the word, blanks included, so a part after a wide gap
        // lands where it is drawn. The part takes the full height of the room, not just that of
        // the letters.
        const int start = metrics.horizontalAdvance(line.left(word.capturedStart()));
        parts.append(
            QRect(left + start, room.top(), metrics.horizontalAdvance(word.captured()), room.height()));
    }
    return parts;
}

// The first control stacked above `control` among its siblings whose place takes part of one of
// `parts` (in the control's coordinates), or null.
const QWidget* coveringSibling(const QWidget* control, const QList<QRect>& parts) {
    const QWidget* parent = control->parentWidget();
    if (!parent || control->isWindow()) return nullptr;
    // Qt keeps a parent's children in stacking order, lowest first, so a sibling can cover the
    // control only if it comes after it in the list.
    bool above = false;
    for (const QObject* child : parent->children()) {
        if (child == control) {
            above = true;
            continue;
        }
        const auto* sibling = qobject_cast<const QWidget*>(child);
        // isVisibleTo answers whether the sibling would show once the parent does, so this works
        // on a window that is not on the screen yet.
        if (!above || !sibling || sibling->isWindow() || !sibling->isVisibleTo(parent)) continue;
        // A sibling's geometry is in the parent's coordinates, so the part is moved there first: a
        // part at 5,0 in a control at 20,10 is compared at 25,10.
        for (const QRect& part : parts)
            if (sibling->geometry().intersects(part.translated(control->pos()))) return sibling;
    }
    return nullptr;
}

// The controls inside a frame that stand on its heading's words.
const QWidget* coveringChild(const QWidget* frame, const QList<QRect>& parts) {
    // Children are drawn over their parent whatever their order, and their geometry is already in
    // the frame's coordinates, so neither the stacking test nor the move of coveringSibling is
    // needed.
    for (const QObject* child : frame->children()) {
        const auto* inner = qobject_cast<const QWidget*>(child);
        if (!inner || inner->isWindow() || !inner->isVisibleTo(frame)) continue;
        for (const QRect& part : parts)
            if (inner->geometry().intersects(part)) return inner;
    }
    return nullptr;
}

// A control without an object name goes by its class name, so that a finding still says what kind
// of control it means.
QString nameOf(const QWidget* control) {
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

QString placeOf(const QWidget* control) {
    const QRect r = control->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(nameOf(control))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

QString captionCheckDescribe(const QWidget* control, const QString& text) {
    // Gives, for example, okButton at 8,120 75x23 "OK", with the place counted in the parent's
    // coordinates.
    return QStringLiteral("%1 \"%2\"").arg(placeOf(control), text);
}

// The room a label gives its text: inside its frame, margin and indent.
QRect labelRoom(const QLabel* label) {
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // A negative indent, which is Qt's default, counts as none. The indent is taken from the side
    // the text leans on, and a centred text has none: a left-aligned label 100 wide without a
    // frame, with margin 2 and indent 5, leaves 100 - 4 - 5 = 91.
    const int indent = label->indent() < 0 ? 0 : label->indent();
    if (label->alignment() & Qt::AlignRight)
        room.setRight(room.right() - indent);
    else if (!(label->alignment() & Qt::AlignHCenter))
        room.setLeft(room.left() + indent);
    return room;
}

// Holds the findings of one walk. Single-line labels and buttons end in check(); wrapped labels,
// group boxes and grids compare and report for themselves. A caption that is both cut and covered
// is reported once, as cut.
struct Finder {
    QStringList findings;

    // A text given `room` (in the control's coordinates) to stand in.
    void check(const QWidget* control, const QString& text, const QFont& font, const QRect& room,
               Qt::Alignment alignment) {
        const QString shown = shownText(text);
        if (shown.trimmed().isEmpty()) return;
        const int needed = textWidth(font, shown);
        // A text exactly as wide as its room fits. Covering is looked at only for a text that
        // fits, because its letters can be placed in the room.
        if (needed > room.width())
            findings.append(QStringLiteral("%1: %2 pixels wide in a room of %3")
                                .arg(captionCheckDescribe(control, shown))
                                .arg(needed)
                                .arg(room.width()));
        else if (const QWidget* over = coveringSibling(control, letterRects(font, shown, room, alignment)))
            findings.append(QStringLiteral("%1: covered by %2").arg(captionCheckDescribe(control, shown), placeOf(over)));
    }

    void label(const QLabel* label) {
        // Rich text is left out because its markup would be measured as letters. For AutoText the
        // same Qt test that a label uses decides whether the text is rich.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return;
        const QRect room = labelRoom(label);
        if (label->wordWrap()) {
            // A wrapped text is cut when its lines need more height than the label has, or when a
            // single word is wider than the label.
            const QFontMetrics metrics(label->font());
            // The result is not held to the room: it grows down with the number of lines, and
            // wider than the room when one word does not fit. The alignment is passed along so
            // that the rectangle lies where the text is drawn, which the covering test below
            // relies on.
            const QRect needed =
                metrics.boundingRect(room, Qt::TextWordWrap | int(label->alignment()), label->text());
            if (needed.height() > room.height() || needed.width() > room.width())
                findings.append(QStringLiteral("%1: needs %2 x %3 pixels, has %4 x %5")
                                    .arg(captionCheckDescribe(label, label->text()))
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(room.width())
                                    .arg(room.height()));
            else if (const QWidget* over = coveringSibling(label, {needed}))
                findings.append(
                    QStringLiteral("%1: covered by %2").arg(captionCheckDescribe(label, label->text()), placeOf(over)));
            return;
        }
        // Only a label with a buddy shows "&" as a shortcut mark.
        const QString text = label->buddy() ? label->text() : QString(label->text()).replace("&", "&&");
        // check() strips shortcut marks, which is why a label without a buddy had its "&" doubled:
        // "R&B" goes in as "R&&B" and is measured as "R&B", not as the narrower "RB".
        check(label, text, label->font(), room, label->alignment());
    }

    void button(const QAbstractButton* button) {
        if (button->text().isEmpty()) return;
        QStyleOptionButton option;
        // The style works out the contents from this option, so it needs the button's rectangle
        // and state as well as its text and icon.
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle* style = button->style();
        QRect room;
        Qt::Alignment alignment = Qt::AlignLeft;
        if (qobject_cast<const QCheckBox*>(button)) {
            room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        } else if (qobject_cast<const QRadioButton*>(button)) {
            room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        } else if (qobject_cast<const QPushButton*>(button)) {
            room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // The icon and a gap of 4 pixels stand beside the text: contents of 80 with an icon 16
            // wide leave 60 for the caption.
            if (!button->icon().isNull()) room.setWidth(room.width() - button->iconSize().width() - 4);
            alignment = Qt::AlignHCenter;
        } else {
            // Other kinds of button, such as tool buttons, are not measured.
            return;
        }
        check(button, button->text(), button->font(), room, alignment);
    }

    void groupBox(const QGroupBox* box) {
        if (box->title().trimmed().isEmpty()) return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The check box stands beside the title and moves it, so the style must know of it before
        // it is asked for the title's place.
        if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        const QString shown = shownText(box->title());
        // The style has already placed the title's rectangle by the box's alignment, so the
        // letters start at its left edge.
        const QList<QRect> letters = letterRects(box->font(), shown, label, Qt::AlignLeft);
        // The first and last parts together span the whole title. A title of a lone "&" passes the
        // blank test above but shows nothing and has no parts, so the list is tested before
        // first() and last() are called.
        if (!letters.isEmpty() && !box->rect().contains(letters.first().united(letters.last())))
            findings.append(QStringLiteral("%1: stands past its frame").arg(captionCheckDescribe(box, shown)));
        else if (const QWidget* over = coveringChild(box, letters))
            findings.append(QStringLiteral("%1: covered by %2").arg(captionCheckDescribe(box, shown), placeOf(over)));
        else if (const QWidget* above = coveringSibling(box, letters))
            findings.append(QStringLiteral("%1: covered by %2").arg(captionCheckDescribe(box, shown), placeOf(above)));
    }

    // The cells and headings a grid shows in its viewport.
    void table(const QTableWidget* grid) {
        // Qt's own item drawing keeps this margin on either side of a cell's text. With a margin
        // of 3, a cell 60 wide with a grid line has 60 - 1 - 6 = 53 pixels for its text.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const QRect viewport = grid->viewport()->rect();
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->isRowHidden(row)) continue;
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QTableWidgetItem* item = grid->item(row, column);
                if (!item || grid->isColumnHidden(column)) continue;
                const QRect cell = grid->visualItemRect(item);
                // A cell scrolled partly or wholly out of the viewport is passed over, so what is
                // checked depends on the grid's size and scroll position.
                if (!viewport.contains(cell)) continue;
                const QString text = item->text();
                if (text.trimmed().isEmpty()) continue;
                // The grid line takes the cell's last pixel.
                const int room = cell.width() - (grid->showGrid() ? 1 : 0) - 2 * margin;
                const int needed = textWidth(item->font(), text);
                if (needed > room)
                    findings.append(QStringLiteral("%1 cell %2,%3 \"%4\": %5 pixels wide in a room of %6")
                                        .arg(nameOf(grid))
                                        .arg(row)
                                        .arg(column)
                                        .arg(text)
                                        .arg(needed)
                                        .arg(room));
            }
        }
        const QHeaderView* header = grid->horizontalHeader();
        // isVisible, unlike isVisibleTo, is true only when the window itself is shown, so headings
        // are measured only in a shown window.
        if (!header->isVisible()) return;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem* item = grid->horizontalHeaderItem(column);
            if (!item || header->isSectionHidden(column) || item->text().trimmed().isEmpty()) continue;
            const int room = header->sectionSize(column) -
                             2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const int needed = textWidth(header->font(), item->text());
            if (needed > room)
                findings.append(QStringLiteral("%1 heading %2 \"%3\": %4 pixels wide in a room of %5")
                                    .arg(nameOf(grid))
                                    .arg(column)
                                    .arg(item->text())
                                    .arg(needed)
                                    .arg(room));
        }
    }

    void walk(const QWidget* widget) {
        for (const QObject* child : widget->children()) {
            const auto* control = qobject_cast<const QWidget*>(child);
            // Windows of their own (menus, pop-ups) are checked when they are shown as windows.
            if (!control || control->isWindow() || !control->isVisibleTo(widget)) continue;
            // A tool bar's buttons show pictures; their texts are hints.
            if (qobject_cast<const QToolBar*>(control)) continue;
            // A control of another kind has no check of its own, but the walk still goes into its
            // children. A hidden control is skipped above together with all it holds.
            if (const auto* l = qobject_cast<const QLabel*>(control))
                label(l);
            else if (const auto* b = qobject_cast<const QAbstractButton*>(control))
                button(b);
            else if (const auto* g = qobject_cast<const QGroupBox*>(control))
                groupBox(g);
            else if (const auto* t = qobject_cast<const QTableWidget*>(control))
                table(t);
            walk(control);
        }
    }
};

} // namespace

// A null window gives no findings. The walk starts at the window's children, so a text of the
// window itself is not checked.
QStringList cutOrCoveredTexts(QWidget* window) {
    Finder finder;
    if (window) finder.walk(window);
    return finder.findings;
}

QStringList tooNarrowValueBoxes(const QList<ValueBox>& boxes) {
    QStringList findings;
    for (const ValueBox& value : boxes) {
        // The widest text the box may have to show is measured, not the one it shows now. It is
        // taken as it stands, with no shortcut marks removed.
        const int needed = textWidth(value.box->font(), value.widest);
        const int room = labelRoom(value.box).width();
        if (needed > room)
            findings.append(QStringLiteral("%1: %2 pixels wide in a room of %3")
                                .arg(captionCheckDescribe(value.box, value.widest))
                                .arg(needed)
                                .arg(room));
    }
    return findings;
}

QString widestNumber(int minimum, int maximum, const QFont& font) {
    QString widest;
    // Every number is measured, because in a proportional font neither the largest nor the longest
    // need be the widest. Among equals the first stays: 0 to 9 in a font with digits of one width
    // gives "0". A minimum above the maximum gives an empty text.
    for (int value = minimum; value <= maximum; ++value)
        if (const QString text = QString::number(value); textWidth(font, text) > textWidth(font, widest))
            widest = text;
    return widest;
}

QStringList overlappingControls(const QWidget* parent) {
    QList<const QWidget*> shown;
    for (const QObject* child : parent->children())
        if (const auto* control = qobject_cast<const QWidget*>(child);
            control && !control->isWindow() && control->isVisibleTo(parent))
            shown.append(control);
    QStringList findings;
    // Each pair is compared once, and the control stacked higher is named first. Controls that
    // merely touch do not overlap: one 10 wide at 0 ends at pixel 9, so a neighbour at 10 is
    // clear. Only direct children are compared, not what they hold.
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                findings.append(QStringLiteral("%1 overlaps %2").arg(placeOf(shown[j]), placeOf(shown[i])));
    return findings;
}

} // namespace testsupport
