#pragma once

// The dashboard sorts the width its body gets into three classes; the list margins, the filter
// bar and the cards follow the class.
enum class LayoutClass { Narrow, Medium, Wide };

namespace layoutclass {

// Wide from 900 up, narrow below 600, medium in between (logical pixels).
LayoutClass forWidth(double width);

// The list's outer margin at the sides: 28 wide, 16 medium, 12 narrow.
int sideMargin(LayoutClass layout);

} // namespace layoutclass
