// Language B ends with the triads: it has no stages after the removal of
// repeated operations.
#include "Compile.h"

void CompileBackEnd(TCompilation&, const TCompileOptions&) {}
