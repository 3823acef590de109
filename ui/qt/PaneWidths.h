// The panes of a splitter that hold listings (the three triad lists, the
// three traces) share its width by what their lines need: each gets the
// width of its widest line where the splitter has room for all, and the
// room left over is shared equally; where it has not, each first gets up to
// an equal share and the rest goes to the panes that need more, in
// proportion. The user's own drag of a handle ends this for the splitter.
#pragma once

#include <QList>
#include <QSplitter>

namespace qtui {

// The widths for panes that need need[i] pixels, out of available.
QList<int> SharedWidths(const QList<int>& need, int available);

// Fits the splitter's panes now and whenever it is resized or a listing
// in it shows new lines, until the user moves a handle.
void FitPanesToText(QSplitter* splitter);

}  // namespace qtui
