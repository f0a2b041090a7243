#pragma once

#include "halvane/editors/ZoneBarPicture.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QString>
#include <array>
#include <utility>

class QPushButton;
class QTimer;

// Zone learning: the key zones or the velocity zones of the eight timbres set from notes played on
// the keyboard. The receive path hands each note-on on the X3's global channel to Set_Kval while
// the window is loaded; the zones reach the X3 only through "Send To X3".
namespace halvane {

class Zones : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    static constexpr int kTimbres = 8;

    Zones();

    void onLoad() override;
    void onUnload() override;
    // Shows the zones of `kind`: "KEY" the keyboard zones, "VEL" the velocity zones; the notes
    // learnt set edges of that kind.
    void showKind(const QString& kind);
    // Shown modally for the zones of `kind`.
    void showModalFor(const QString& kind);
    // The zones of the combination being edited, as the combination window shows them; the row
    // selected and the edge the next note sets stay.
    void showData() override;

    // One learned note: in key mode the next edge of the selected row takes the note, in velocity
    // mode the selected edge takes the velocity.
    void Set_Kval(int note, int velocity);
    // The blink of the edge the next note sets; Timer1 calls it every 500 ms.
    void Timer1_Timer();
    // Selects a row: `topEdge` says which velocity edge the next velocity sets.
    void selectRow(int row, bool topEdge);
    // "Send To X3": the 16 zone edges of the kind shown.
    void SSCommand1_Click();

    int selectedRow() const { return m_row; }

    X3ZoneBarPicture* KbdPic = nullptr; // the bars Klin
    std::array<X3ClickPanel*, kTimbres> InsLK{}, InsHK{};
    QPushButton* SSCommand1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keys() const { return Tag == QLatin1String("KEY"); }
    // Whether a row's learnt edges make the zone `lower`..`upper` (keys in either order).
    bool sameZone(const std::pair<int, int>& edges, int lower, int upper) const;
    void recolour();
    void showRow(int row);

    QString Tag; // "KEY" or "VEL": the kind shown
    int m_row = 0;
    int m_velocityEdge = 0; // 0 bottom, 1 top
    int m_keyToggle = 0;
    bool m_blinkLit = false;
    std::array<std::pair<int, int>, kTimbres> m_edges{}; // key: the two notes; velocity: bottom, top
};

// Hands the receive path's learned notes to the zones window while it is loaded.
void installZonesCallPoints();

} // namespace halvane
