// The colour of what the step shown has not made yet: a lexeme's row, a
// node of the tree, a triad; light enough to read past, clearly not ink.
#pragma once

#include <QColor>

namespace qtui {

inline QColor NotMadeColor() { return QColor(178, 178, 178); }

}  // namespace qtui
