// The pages of a stages window that show how the stages work: the traces
// of the scanner and of the parser and the triads in the order of
// building, made when their page is first opened after a compilation, and
// the grammar's rules and precedence matrix. Their lines are made as they
// are shown, from the steps of the stepping bar (made then, when the bar
// has not made them yet). Their rows are linked like
// the other pages: a scanner step selects its character, a parser step its
// input lexeme or the node its reduction made (and the matrix cell it
// read), a triad its node; a tree node selects the step that made it.
// Compiled with each language, since it runs the language's stages.
#pragma once

#include <memory>
#include <optional>

#include "Compile.h"
#include "LinkedStages.h"
#include "show/TraceRows.h"
#include "StagesForm.h"
#include "StepThrough.h"

class TStageTraces {
public:
    TStageTraces(ui::TStagesForm& form, TLinkedStages& links, TStepThrough& steps);

    // As TLinkedStages::Show, after the stepping bar was shown the same
    // compilation; traces made before are dropped.
    void Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads);
    // The grammar page's headings again, in the interface language.
    void TellAgain() { FillGrammar(); }
    // A page was opened: the trace page makes its traces once.
    void PageOpened();

    void FromScanStep(int row);
    void FromParseStep(int row);
    void FromTriad(int row);
    // The step whose reduction made the node, when the traces are made.
    void FromNode(int viewNode);

    bool Traced() const { return Rows != nullptr; }

private:
    void FillGrammar();

    ui::TStagesForm& Form;
    TLinkedStages& Links;
    TStepThrough& Steps;
    std::shared_ptr<const TCompilation> Front, Back;
    std::shared_ptr<const TTraceRows> Rows;  // made when the page is first opened
};
