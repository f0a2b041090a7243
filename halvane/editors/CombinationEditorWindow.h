#pragma once

#include "halvane/editors/ZoneBarPicture.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QPixmap>
#include <QString>
#include <array>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolButton;

// The combination editor: the eight timbres' programs, modes, channels, MIDI filters, levels,
// sends and zones, edited live on the X3. The window keeps no copy of the combination: it binds
// its controls into the combination model's display and edits through the timbre setters; its
// caption, name box and sliders follow the current combination whenever it changes.
namespace halvane {

class Combi : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    static constexpr int kTimbres = 8;
    template <class T> using PerTimbre = std::array<T*, kTimbres>;

    Combi();

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload() override;

    // The current combination: caption, name box, every timbre's values, sliders, lamps and zone
    // bars, the current timbre marked, and the effect summary. Sends nothing.
    void showData() override;
    // Sets the pop-up menu's captions and pops it up at `where` (global).
    void PopMenu(const QPoint& where);
    // The timbre the user works on: its program caption green, the others cyan.
    // The user's choice of the current timbre, shown and told to the windows that show it.
    void SelectTimbre(int timbre);
    // The current timbre's name marked; sends and tells nothing.
    void showSelectedTimbre();
    // A file dropped on the window: a combination dump file of 162 bytes becomes the current
    // combination, is shown and sent; anything else is ignored. True when it was taken.
    bool dropFile(const QString& path);

    bool tilesShown() const { return m_tilesShown; }
    void clearTilePictures();
    bool isActiveEditor() const { return m_active; }

    // Controls, named as the window names them.
    PerTimbre<X3ClickPanel> InsNam{}, mods{}, InsCh{}, InsVol{}, InsPan{}, InsTrn{}, InsDet{};
    PerTimbre<X3ClickPanel> InsSendC{}, InsSendD{}, InsLK{}, InsHK{}, InsLV{}, InsHV{};
    PerTimbre<X3ClickPanel> Cpr{}, Ccr{}, Cdp{}, cat{};
    PerTimbre<QScrollBar> ChnV{}, volp{}, PanV{}, TrnV{}, DetV{}, SendC{}, SendD{};
    X3ZoneBarPicture* KbdPic = nullptr; // the bars Klin
    X3ZoneBarPicture* VelPic = nullptr; // the bars Vlin
    QLineEdit* scnam = nullptr;
    QLabel* BnkLab = nullptr;
    QToolButton* WriComC = nullptr;
    std::array<X3ClickPanel*, 3> FXLab{};
    std::array<QLabel*, 2> FXLabI{};
    std::array<QLabel*, 3> FXHeading{}; // "FX 1", "FX 2", "Routing"
    QPushButton* SSCommand1 = nullptr;  // "Set Velocity with Key"
    QPushButton* SSCommand2 = nullptr;  // "Set Key Zones with Key"
    std::array<QLabel*, 3> TileC{};
    // The lamp pictures (off, on) of the filters: program change, control change, after touch, damper.
    std::array<QPixmap, 2> IledR, ILedP, IledY, IledG;

    QMenu* mnuMenu = nullptr;
    QAction *mnuwrite = nullptr, *mnuNew = nullptr, *mnuSave = nullptr, *mnuLoad = nullptr;
    QAction *mnuCopy = nullptr, *mnuPaste = nullptr, *mnuRec = nullptr, *mnuTrn = nullptr, *mnuEx = nullptr;

    // Event handlers the user's actions reach.
    void InsCh_Click(int timbre);
    void InsCh_RightDown(int timbre);
    void InsTrn_Click(int timbre);
    void InsTrn_DblClick(int timbre);
    void mods_Click(int timbre);
    void lamp_Click(int timbre, int bit);
    void zoneEdge_Click(int timbre, int field); // an X3TimbreField of a zone edge
    void mnuCopy_Click();
    void mnuPaste_Click();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenu();
    void bindDisplays();
    void connectTimbre(int timbre);
    void showZones(const QString& kind);
    void pictureMoved(X3ZoneBarPicture* picture, Qt::MouseButtons buttons, QPointF units);
    void setCaption();

    bool m_tilesShown = false;
    bool m_active = false;
    X3CombinationDisplay m_display; // the controls X3ShowCombination draws on
};

} // namespace halvane
