// The proof on the run page of a stages window (prove/Prove.h): every
// stage of the last successful compilation proved to compute what its
// tree computes for every input, or refuted with an input. The proof is
// made when the run page is open (it takes about as long as the
// compilation), once for each compilation; its table is told again in
// another language without proving again. The button runs the stages on
// the first counterexample, as the form runs them (OnRun), and takes the
// steps to where the stage first parts from the tree. Compiled with each
// language, as the links are.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Compile.h"
#include "prove/Prove.h"
#include "StagesForm.h"

class TRunProof {
public:
    // runPage: the page the proof is on.
    TRunProof(ui::TStagesForm& form, const ui::TTabSheet& runPage);

    // The compilation to prove (none: nothing to prove), the lines of its
    // commands and, with a fault on, the compilation without it.
    void Show(std::shared_ptr<const TCompilation> c, TCommandLines commands,
              std::shared_ptr<const TCompilation> reference);
    // The table again, in the interface language.
    void TellAgain();
    // Runs the stages from the start values, as the run button does.
    std::function<void(const TStartValues&)> OnRun;
    // What the proof said, once made.
    const std::vector<TStageProof>* Proofs() const { return Made ? &Made->Proofs : nullptr; }

private:
    bool Open() const;
    void PageOpened();
    void Prove();
    void Draw();
    void RunCounterexample();

    ui::TStagesForm& Form;
    const ui::TTabSheet& RunPage;
    std::shared_ptr<const TCompilation> Compiled, Reference;
    TCommandLines Commands;
    struct TMade {
        std::vector<TStageProof> Proofs;
    };
    std::optional<TMade> Made;
};
