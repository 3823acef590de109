// The last stages of language A: the places of the triads' results, then
// the output program, into lines or straight into its file.
#include "Compile.h"
#include "names/FncTree.h"
#include "FileWriter.h"
#include "OutputProgram.h"
#include "show/StageLinks.h"
#include "TrdAsm.h"

// Reached moves forward only after a stage has succeeded, so it tells a caller which results in c
// are filled.
void CompileBackEnd(TCompilation& c, const TCompileOptions& options) {
    c.Temps = AllocateTemps(c.Triads);
    c.Reached = TStage::Places;
    if (options.StopAfter == TStage::Places) return;

    std::vector<int32_t>* lineTriads = options.KeepLinks ? &c.ProgramTriads : nullptr;
    // Kept so that CommandTriads can tell whether the identifier table has changed in size since.
    c.ProgramNames = IdentCount();
    if (options.Program == TProgramTarget::Lines) {
        c.Program = OutputProgram(c.Triads, c.Temps, options.OptimizeAsm, options.Fault, lineTriads);
    } else if (options.Program == TProgramTarget::Sink) {
        WriteOutputProgram(c.Triads, c.Temps, options.OptimizeAsm, options.ProgramSink, options.Fault, lineTriads);
    } else {
        try {
            // This path passes no lineTriads, so links are not collected when the program goes to
            // a file.
            SaveOutputProgram(c.Triads, c.Temps, options.OptimizeAsm, options.ProgramFile, options.Fault);
        } catch (const rtl::EFileError& e) {
            c.Status = TCompileStatus::ProgramNotSaved;
            c.Error.Message = e.what();
            // Leaves before the last assignment, so Reached stays at Places.
            return;
        }
    }
    c.Reached = TStage::Program;
}

std::vector<int32_t> CommandTriads(const TCompilation& c, bool optimizeAsm) {
    // The kept links serve only for the same asm setting and identifier count; otherwise they are
    // worked out again from the triads and places.
    if (c.Reached == TStage::Program && !c.ProgramTriads.empty() && optimizeAsm == c.OptimizeAsm &&
        c.ProgramNames == IdentCount())
        return c.ProgramTriads;
    return ProgramLineTriads(c.Triads, c.Temps, optimizeAsm, c.Fault);
}
