#include "Compile.h"

#include <new>
#include <optional>

#include "Language.h"
#include "front/ConstantTooLarge.h"
#include "front/ScanParse.h"
#include "SysUtils.h"
#include "names/FncTree.h"
#include "triads/TrdOpt.h"
#include "triads/TrdStream.h"

namespace {

// Keeps only the pointer to the lexeme, so the lexeme must live as long as the error does; here it
// belongs to c.Lexemes.
void Fail(TCompilation& c, TCompileStatus status, const TLexem* at, std::string message) {
    c.Status = status;
    c.Error.Lexem = at;
    c.Error.Message = std::move(message);
}

// The lexemes and the parse, or the first error on the way there; a watch
// sees the parse.
std::optional<TParseResult> ScanAndParseSource(TCompilation& c, const rtl::TStringList& source,
                                               const TCompileOptions& options, TDepthWatch* watch = nullptr) {
    const TLexem endMarker = TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(source.TextLength()),
                                                  source.Count() - 1, 0);
    auto scan = [](const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker) {
        return ScanSource(lines, list, marker);
    };
    const bool traced = options.ScanTrace || options.ParseTrace;
    if (options.Fault == TFault::Matrix) {
        const auto [top, input] = MatrixFaultCell(options);
        c.Stack.FlipRelation(top, input);
    }
    TScanParse scanned;
    try {
        if (options.ParseAlongside && !traced) {
            scanned = ScanAndParse(source, c.Lexemes, c.Stack, scan, endMarker, watch);
        } else {
            std::optional<TLexem> marker;
            if ((scanned.ErrorLine = ScanSource(source, c.Lexemes, marker, options.ScanTrace)) != 0) {
                c.Lexemes.InsertFirst(*marker);
            } else {
                c.Lexemes.Add(endMarker);
                scanned.Parse = ParseLexemes(c.Lexemes, c.Stack, options.ParseTrace, watch);
            }
        }
    } catch (const EConstantTooLarge& e) {
        Fail(c, TCompileStatus::ConstantTooLarge, nullptr, e.what());
        c.Error.Start = e.Offset;
        c.Error.Length = e.Length;
        return std::nullopt;
    }
    if (scanned.ErrorLine != 0) {
        const TLexem& marker = c.Lexemes.GetLexem(0);
        Fail(c, TCompileStatus::LexicalError, &marker, rtl::Format(msg::BadLexeme(), {LexemText(marker), scanned.ErrorLine}));
        c.Error.Line = scanned.ErrorLine;
        return std::nullopt;
    }
    c.SourceLexemes = c.Lexemes.Count() - 1;
    c.Reached = TStage::Lexemes;
    return scanned.Parse;
}

// The fault TFault::JumpPastTarget: every jump goes to the triad after its
// target (where there is one).
void SendJumpsPastTargets(TTriadList& triads) {
    for (int i = 0; i < triads.Count(); ++i) {
        TTriad& t = triads.Triad(i);
        // In a list of 10 triads a jump to 4 goes to 5, while a jump to 9, the last, stays.
        if ((t.Kind != tdIf && t.Kind != tdJump) || t.ArgKind(2) != akTriad || t.ArgValue(2) + 1 >= triads.Count()) continue;
        t.SetArgValue(2, t.ArgValue(2) + 1);
        triads.Triad(t.ArgValue(2)).IsJumpTarget = true;
    }
}

// Where each triad of the list goes when the triads of the kind are
// deleted (or stays, when they are not): -1 for a deleted one.
std::vector<int32_t> Moves(const TTriadList& triads, bool deleted, TTriadKind kind) {
    // Must be called before the deletion, while the kinds are still in the list. If the first and
    // third of four triads are deleted, the moves are -1, 0, -1, 1; without deletion they are 0,
    // 1, 2, 3.
    std::vector<int32_t> moves(static_cast<size_t>(triads.Count()));
    int32_t next = 0;
    for (int i = 0; i < triads.Count(); ++i)
        moves[static_cast<size_t>(i)] = deleted && triads.Triad(i).Kind == kind ? -1 : next++;
    return moves;
}

// Folding and the removal of repeated operations, each list shown (and
// kept, when asked) as it stands after its stage.
void Optimise(TCompilation& c, const TCompileOptions& options, TCompileObserver& see) {
    TTriadList& triads = c.Triads;
    // A copy, since the passes below change the list itself.
    if (options.KeepTriadStages) c.Built = triads;
    see.Triads(TStage::Triads, triads);
    if (options.StopAfter == TStage::Triads) return;

    if (options.FoldConstants) FoldConstants(triads, options.Fault);
    // Asking for the deletion has no effect unless folding ran too.
    const bool deleteConst = options.FoldConstants && options.DeleteConstTriads;
    // Taken between folding, which changes the kinds, and the deletion, which renumbers the
    // triads. When nothing is to be deleted, each triad maps to its own index.
    if (options.KeepLinks) c.FoldMoves = Moves(triads, deleteConst, tdConst);
    if (deleteConst) triads.DeleteTriadsOfKind(tdConst);
    c.Reached = TStage::Fold;
    if (options.KeepTriadStages) c.Folded = triads;
    see.Triads(TStage::Fold, triads);
    if (options.StopAfter == TStage::Fold) return;

    if (options.RemoveSame) RemoveSameTriads(triads, options.Fault);
    const bool deleteSame = options.RemoveSame && options.DeleteSameTriads;
    if (options.KeepLinks) c.SameMoves = Moves(triads, deleteSame, tdSame);
    if (deleteSame) triads.DeleteTriadsOfKind(tdSame);
    c.Reached = TStage::Same;
    see.Triads(TStage::Same, triads);
}

std::unique_ptr<TCompilation> NewCompilation(const TCompileOptions& options) {
    auto compiled = std::make_unique<TCompilation>();
    compiled->Fault = options.Fault;
    compiled->OptimizeAsm = options.OptimizeAsm;
    return compiled;
}

bool TranslatesAsParsed(const TCompileOptions& options) {
    return options.TranslateAsParsed && !options.KeepFrontEnd && !options.KeepLinks && !options.ScanTrace &&
           !options.ParseTrace && options.Fault == TFault::None && options.StopAfter >= TStage::Triads;
}

// From the triads as built to the end.
void CompileTriads(TCompilation& c, const TCompileOptions& options, TCompileObserver& see) {
    if (options.Fault == TFault::JumpPastTarget) SendJumpsPastTargets(c.Triads);
    c.Reached = TStage::Triads;
    if (!options.KeepFrontEnd) {
        // Nothing will look at the lexemes or the tree again.
        c.Root = nullptr;
        c.Stack.Clear();
        c.Lexemes.Clear();
    }
    Optimise(c, options, see);
    // A batch run: nothing reads what the passes knew of the identifiers,
    // and the program takes its memory.
    if (TranslatesAsParsed(options)) ResetIdentInfo();
    if (c.Reached == TStage::Same && options.StopAfter > TStage::Same) CompileBackEnd(c, options);
}

// The compilation with its triads made as the parse goes, or none where
// anything failed on the way (triads/TrdStream.h).
std::unique_ptr<TCompilation> CompileAsParsed(const rtl::TStringList& source, const TCompileOptions& options,
                                              TCompileObserver& see) {
    auto compiled = NewCompilation(options);
    TCompilation& c = *compiled;
    // Room taken ahead is address space: only what is used is memory.
    try {
        // An identifier takes a byte, and two of them one between them.
        TIdentNodes::Reserve(source.TextLength() / 2 + 1);
    } catch (const std::bad_alloc&) {
        return nullptr;  // the ordinary way needs no room ahead
    }
    try {
        // At most a triad a lexeme, a lexeme a byte, and the final nop:
        // the list is never copied as it grows, which it would be at every
        // doubling in a batch run's heap (no block mapped apart).
        c.Triads.Reserve(source.TextLength() + 2);
    } catch (const std::bad_alloc&) {
    }
    TTriadStream stream(c.Triads, [&see](int line) { see.SourceReadBefore(line); });
    const std::optional<TParseResult> parsed = ScanAndParseSource(c, source, options, &stream);
    if (!parsed || parsed->ErrorAt || !stream.Finish(parsed->Root)) return nullptr;
    c.Stack.Clear();
    c.Lexemes.Clear();
    // The source is scanned: what finds new names is not needed.
    LetGoOfIdentIndexes();
    see.Lexemes(c);
    see.Tree(c);
    CompileTriads(c, options, see);
    return compiled;
}

}  // namespace

std::unique_ptr<TCompilation> Compile(const rtl::TStringList& source, const TCompileOptions& options,
                                      TCompileObserver* observer) {
    TCompileObserver none;
    TCompileObserver& see = observer ? *observer : none;
    if (TranslatesAsParsed(options)) {
        if (auto compiled = CompileAsParsed(source, options, see)) return compiled;
        // The error is found the ordinary way.
        see.SourceAgain();
    }
    auto compiled = NewCompilation(options);
    TCompilation& c = *compiled;

    const std::optional<TParseResult> parsed = ScanAndParseSource(c, source, options);
    if (!parsed) return compiled;
    see.Lexemes(c);
    if (options.StopAfter == TStage::Lexemes) return compiled;

    if (TLexem* at = parsed->ErrorAt) {
        Fail(c, TCompileStatus::SyntaxError, at, SyntaxErrorText(*at));
        c.Error.Top = parsed->ErrorTop;
        c.Error.Relation = parsed->ErrorRelation;
        return compiled;
    }
    c.Root = parsed->Root;
    c.Reached = TStage::Tree;
    see.Tree(c);
    if (options.StopAfter == TStage::Tree) return compiled;

    if (const TLexem* at = BuildTriads(parsed->Root, c.Triads, options.KeepLinks ? &c.TriadNodes : nullptr)) {
        Fail(c, TCompileStatus::SemanticError, at, SemanticErrorText(*at));
        return compiled;
    }
    CompileTriads(c, options, see);
    return compiled;
}

std::pair<TLexKind, TLexKind> MatrixFaultCell(const TCompileOptions& options) {
    const auto [top, input] = options.FaultCell;
    // One bad half rejects the whole pair: {3, -1} gives the language's own cell, not a mix of the
    // two.
    if (top < 0 || top >= LexKindCount || input < 0 || input >= LexKindCount) return FaultMatrixCell();
    return {static_cast<TLexKind>(top), static_cast<TLexKind>(input)};
}

std::unique_ptr<TCompilation> CompileWithoutFault(const rtl::TStringList& source, const TCompileOptions& options) {
    TCompileOptions without;
    without.FoldConstants = options.FoldConstants;
    without.RemoveSame = options.RemoveSame;
    // Compile returns at this stage before it would free the front end, so the lexemes and the
    // tree stay for the comparison.
    without.StopAfter = TStage::Tree;
    return Compile(source, without);
}

std::string CompileErrorText(const TCompilation& c, TLanguage language) {
    const TCompileError& e = c.Error;
    if (language == TLanguage::Russian) return e.Message;
    // The messages that name a lexeme are built anew from it in the language asked for, so c must
    // still hold its lexemes.
    switch (c.Status) {
    case TCompileStatus::LexicalError: return BadLexemeText(TranslatedText(LexemText(*e.Lexem), language), e.Line, language);
    case TCompileStatus::SyntaxError: return SyntaxErrorText(*e.Lexem, language);
    case TCompileStatus::SemanticError: return SemanticErrorText(*e.Lexem, language);
    default: return TranslatedText(e.Message, language);  // a constant too large is in English already
    }
}
