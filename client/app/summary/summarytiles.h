#pragma once

#include "overview.h"

#include <QList>
#include <QRgb>
#include <QString>

// The five summary tiles above the app cards: how many apps there are, how many on each
// platform, and how many of the monitored ones are up. Counted over every app of the overview,
// whatever the dashboard's filter and search.
namespace summarytiles {

struct Tile {
    QString icon;
    QRgb accent;
    QString value;
    QString label;
    QString filter; // handed to the dashboard's platform filter when the tile is tapped
    bool accentLabel = false; // the label in the accent rather than the muted text colour
};

// Always five, in the order "Apps", "Web", "Mobile", "Desktop", "Up now".
QList<Tile> tiles(const Overview &overview);

// How the tiles flow in a group `width` wide.
struct Layout {
    int perLine;
    double tileWidth;
    double gap; // along a line and between lines
};
// Regular: five per line from 900 up, else three, 12 apart. Compact: always three, 8 apart.
Layout layout(double width, bool compact);

} // namespace summarytiles
