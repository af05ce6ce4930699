/*
 * Sorts a width with two tests, so that 899.5 and 600 both come out medium, and gives each class
 * its side margin.
 */
#include "layoutclass.h"

namespace layoutclass {

LayoutClass forWidth(double width) {
    if (width >= 900)
        return LayoutClass::Wide;
    if (width < 600)
        return LayoutClass::Narrow;
    return LayoutClass::Medium;
}

int sideMargin(LayoutClass layout) {
    switch (layout) {
    case LayoutClass::Wide:
        return 28;
    case LayoutClass::Medium:
        return 16;
    case LayoutClass::Narrow:
        return 12;
    }
    return 16;
}

} // namespace layoutclass
