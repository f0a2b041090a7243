#pragma once

#include "halvane/data/NameTables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One bred byte of all program kids at once: how a kid's byte reads as the value the scroll bar
// holds, how that value is labelled, and how "Do" stores it into every kid. No widgets: the
// genetics window's "Change Kids Parameter" section applies these.
namespace halvane {

// The scroll bar for byte k: its range and, for a selected kid, the kid's value on it.
struct KidsParameterReading {
    int min = 0;
    int max = 0;
    std::optional<int> value; // none without a selected kid
};

// SelectKidsParameter's reading of byte k (0..134) of `kid` (empty: no kid selected). The value is
// the kid's true value: a multisound is bank × 256 + low byte, a DRUMS kid's byte 12 its kit 0..15,
// and a value outside the range goes to the nearer end.
KidsParameterReading ReadKidsParameter(int k, const QByteArray& kid);

// ShowKidsParameterValue: the label of value s of byte k. `drumsKid` says whether byte 12 belongs to
// a selected kid in DRUMS mode; none means no kid is selected, and byte 12 then keeps the label it
// has (no text). A value with no name in its table shows as its number.
std::optional<QString> KidsParameterLabel(int k, int s, std::optional<bool> drumsKid,
                                          const X3NameTables& names, const QStringList& drumKitNames);

// ChangeKidsParameter ("Do"): byte k of every kid gets the stored form of s, with the side writes of
// the oscillator mode and the multisound bytes. Kids shorter than a program are left alone.
void ChangeKidsParameter(QList<QByteArray>& kids, int k, int s);

} // namespace halvane
