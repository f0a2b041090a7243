// The "Change Kids Parameter" section of the program genetics window: one bred byte set to one
// value in all kids. The reading, the labels and the stored form are the data functions of
// ProgramKidsParameter; this file ties them to the section's controls.

#include "halvane/State.h"
#include "halvane/data/ProgramKidsParameter.h"
#include "halvane/library/LibraryGrid.h"
#include "halvane/library/ProgramGeneticsWindow.h"
#include "halvane/models/EditorServices.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/WaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

namespace halvane {

namespace {

// In twips, under the parent lists: the caption, then the byte, the scroll bar, its label and "Do".
constexpr int kSectionLeft = 120;
constexpr int kSectionTop = 3120;
constexpr int kRowTop = kSectionTop + 240;
constexpr int kComboWidth = 3600;
constexpr int kScrollWidth = 3000;
constexpr int kLabelWidth = 2400;
constexpr int kDoWidth = 900;
constexpr int kProgramGeneticsSectionGap = 120;
constexpr int kProgramGeneticsSectionRowHeight = 315;
// The scroll bar's range before a byte is chosen.
constexpr int kStartMinimum = -99;
constexpr int kStartMaximum = 127;
constexpr int kDrumsMode = 2;
constexpr int kDrumKitByte = 12;
constexpr int kProgramGeneticsSectionModeByte = 10;

} // namespace

void SndMut::buildKidsParameterSection(QWidget* area) {
    m_labels[6] = new QLabel(QStringLiteral("Change Kids Parameter"), area);
    m_labels[6]->adjustSize();
    compar = new QComboBox(area);
    compar->setEditable(false);
    HScroll1 = new QScrollBar(Qt::Horizontal, area);
    HScroll1->setRange(kStartMinimum, kStartMaximum);
    HScroll1->setValue(0);
    valab = new QLabel(QStringLiteral("0"), area);
    valab->setToolTip(QStringLiteral("New Value to be applied to all Kids."));
    valab->setFrameShape(QFrame::Panel);
    valab->setFrameShadow(QFrame::Sunken);
    DoPar = new QPushButton(QStringLiteral("Do"), area);
    DoPar->setToolTip(QStringLiteral("If new Value is higher than parameter limit - filter will be applied"));
    DoPar->setEnabled(false);

    // Choosing the byte shown again reads the selected kid's value back onto the scroll bar.
    forms::onEntryChosen(compar, [this](int) { SelectKidsParameter(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, &SndMut::ShowKidsParameterValue);
    connect(HScroll1, &QScrollBar::rangeChanged, this, &SndMut::ShowKidsParameterValue);
    connect(DoPar, &QPushButton::clicked, this, &SndMut::ChangeKidsParameter);
    // A click on an entry of the exclusion list chooses its byte here too, also the byte shown.
    forms::onEntryChosen(ListEn, [this](int row) {
        compar->setCurrentIndex(row);
        SelectKidsParameter();
    });
}

void SndMut::placeKidsParameterSection() {
    int left = kSectionLeft;
    m_labels[6]->move(twipsToPixelsRounded(kSectionLeft), twipsToPixelsRounded(kSectionTop));
    const auto place = [&](QWidget* control, int width) {
        control->setGeometry(twipRectRounded(left, kRowTop, width, kProgramGeneticsSectionRowHeight));
        left += width + kProgramGeneticsSectionGap;
    };
    place(compar, kComboWidth);
    place(HScroll1, kScrollWidth);
    place(valab, kLabelWidth);
    place(DoPar, kDoWidth);
}

void SndMut::SelectKidsParameter() {
    const int k = compar->currentIndex();
    if (k < 0) return;
    DoPar->setEnabled(true);
    const QByteArray kid = hasSelectedKid() ? Mutants[Kids->currentRow()] : QByteArray();
    const KidsParameterReading reading = ReadKidsParameter(k, kid);
    HScroll1->setRange(reading.min, reading.max);
    if (reading.value) HScroll1->setValue(*reading.value);
    ShowKidsParameterValue();
}

void SndMut::ShowKidsParameterValue() {
    const int k = compar->currentIndex();
    std::optional<bool> drumsKid;
    if (hasSelectedKid())
        drumsKid = Mutants[Kids->currentRow()].size() > kProgramGeneticsSectionModeByte &&
                   Mutants[Kids->currentRow()][kProgramGeneticsSectionModeByte] == kDrumsMode;
    else if (k != kDrumKitByte)
        drumsKid = false;
    const std::optional<QString> text =
        KidsParameterLabel(k, HScroll1->value(), drumsKid, state().nameTables, X3DrumKitNames());
    if (text) valab->setText(*text);
}

void SndMut::ChangeKidsParameter() {
    const int k = compar->currentIndex();
    if (k < 0) return;
    const forms::WaitCursor busy;
    PBar->setMaximum(100);
    halvane::ChangeKidsParameter(Mutants, k, HScroll1->value());
    listKids();
}

} // namespace halvane
