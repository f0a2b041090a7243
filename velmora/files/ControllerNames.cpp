/*
 * Converts the controller name list between file text and a list in which the position of an entry
 * is its controller number. Parsing drops the first character of the first entry, and saving puts
 * that entry back in its fixed form, so repeated loading and saving does not eat into it. Other
 * helpers build the default list and divide a long list into the part on offer and the rest.
 */
#include "velmora/files/ControllerNames.h"

#include <map>

namespace velmora {

namespace {

constexpr int DefaultEntryCount = 100;
const QByteArray ControllerNamesLineEnd = "\r\n";

// The named controllers of the default list; every other number reads "Control".
const std::map<int, QString>& namedDefaults() {
    static const std::map<int, QString> names{
        {1, "Modulation"},   {2, "BreathCnt"},    {3, "Control 3"},    {4, "Foot Cntr"},
        {5, "Port Time"},    {6, "DataEntMSB"},   {7, "MainVolume"},   {8, "Balance"},
        {9, "Control 9"},    {10, "Pan"},         {11, "Expression"},  {12, "Effects Cntr"},
        {16, "GenPurp1\""},  {17, "GenPurp2"},    {18, "GenPurp3"},    {19, "GenPurp4"},
        {32, "BankSelLSB"},  {33, "Modul.LSB"},   {34, "BrthCt LSB"},  {36, "FootCt LSB"},
        {37, "Port.T LSB"},  {38, "DataEntLSB"},  {39, "MainVolLSB"},  {40, "BalanceLSB"},
        {42, "Pan LSB"},     {43, "Expr. LSB"},   {48, "Gen.P.1 LSB"}, {49, "Gen.P.2 LSB"},
        {50, "Gen.P.3 LSB"}, {51, "Gen.P.4 LSB"}, {64, "Damper Ped"},  {65, "Porta Ped"},
        {66, "Sostenuto"},   {67, "SoftPedal"},   {69, "Hold 2"},      {71, "HarmonicCo"},
        {72, "ReleaseTim"},  {73, "AttackTime"},  {74, "Brightness"},  {80, "Gen.Purp.5"},
        {81, "Gen.Purp.6"},  {82, "Gen.Purp.7"},  {83, "Gen.Purp.8"},  {84, "PortaCtrl"},
        {91, "ExtEffDep"},   {92, "TremoloDep"},  {93, "Chorus Dep"},  {94, "CelesteDep"},
        {95, "Phaser Dep"},
    };
    return names;
}

} // namespace

bool isControllerNumber(int controller) {
    return controller >= 0 && controller < ControllerNumberCount;
}

QStringList controllerListEntries(const QStringList& fileEntries) {
    // mid() stops at the end of the list, so a shorter file gives all it has. Together with
    // entriesBeyondControllers this covers each entry exactly once.
    return fileEntries.mid(0, ControllerNumberCount);
}

QStringList entriesBeyondControllers(const QStringList& fileEntries) {
    return fileEntries.mid(ControllerNumberCount);
}

QStringList defaultControllerNames() {
    QStringList entries{NoControllerEntry};
    // Entry 0 is already in the list, so counting from 1 keeps position and number equal. Number 7
    // gives "7:MainVolume", and 13, which has no name in the map, gives "13:Control".
    for (int number = 1; number < DefaultEntryCount; ++number) {
        const auto named = namedDefaults().find(number);
        const QString name = named != namedDefaults().end() ? named->second : QStringLiteral("Control");
        entries.append(QString::number(number) + ':' + name);
    }
    return entries;
}

QByteArray controllerNamesText(const QStringList& entries) {
    QByteArray text;
    for (const QString& entry : entries)
        text += entry.toLatin1() + ControllerNamesLineEnd;
    return text;
}

QByteArray savedControllerNamesText(const QStringList& entries) {
    QStringList saved = entries;
    // front() needs a list with at least one entry, so an empty one gets its first line here
    // instead.
    if (saved.isEmpty())
        saved.append(NoControllerEntry);
    else
        saved.front() = NoControllerEntry;
    return controllerNamesText(saved);
}

QStringList parseControllerNames(const QByteArray& text) {
    QStringList entries;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != '\r' && text.at(end) != '\n')
            ++end;
        entries.append(QString::fromLatin1(text.mid(start, end - start)));
        // At most one CR and then one LF are skipped, so CR LF counts as a single end. A blank
        // line still becomes an empty entry, which keeps the later entries at their numbers: "a",
        // CR LF, LF, "b" gives "a", "" and "b".
        if (end < text.size() && text.at(end) == '\r') ++end;
        if (end < text.size() && text.at(end) == '\n') ++end;
        start = end;
    }
    if (!entries.isEmpty()) entries.front().remove(0, 1);
    return entries;
}

// The prefix length comes from the number, not from a search for the colon, so a name may contain
// colons itself. For entry 12 it is 3, and "12:Effects Cntr" gives "Effects Cntr".
QString controllerNameWithoutNumber(const QString& entryText, int entry) {
    // The number, then its colon.
    const qsizetype prefix = QString::number(entry).size() + 1;
    return entryText.mid(prefix);
}

} // namespace velmora
