// The welcome-window check box that two pages of the Options sheet show: both stand for the
// sheet's one value and follow each other.
#pragma once

class QCheckBox;

namespace ide {

class COptionPages;

// Shows the sheet's value and keeps box and value the same in both directions.
void BindStartupCheckBox(QCheckBox* box, COptionPages* sheet);

} // namespace ide
