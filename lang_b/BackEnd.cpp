// Language B ends with the triads: it has no stages after the removal of
// repeated operations.
#include "Compile.h"
#include "show/StageLinks.h"

void CompileBackEnd(TCompilation&, const TCompileOptions&) {}

std::vector<int32_t> CommandTriads(const TCompilation&, bool) { return {}; }
