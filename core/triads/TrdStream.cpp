/*
 * Turns finished statements into triads while the parse still runs. Made collects them in Taken
 * and has them translated either at once or, a batch at a time, on the thread that runs Build. The
 * two threads alternate through Working, which is set and cleared under Lock. A failure on either
 * side ends up in Failed, after which Made does nothing more. Ended has to come before Finish,
 * which translates what is left and then the root.
 */
#include "triads/TrdStream.h"

#include <system_error>
#include <utility>

TTriadStream::TTriadStream(TTriadList& list, std::function<void(int line)> passed)
    : TDepthWatch(ProgramSequenceDepth), List(list), Builder(TriadBuilder(list)), Passed(std::move(passed)) {}

void TTriadStream::Made(TSymbStack& stack, TLexList& list, int input, const TLexem& next) {
    TSymbol& made = *stack.Symbol(stack.Count() - 1);
    if (Failed || made.Rule() != ProgramSequenceRule) return;
    // Below it only terminals: then no node of the arena but its own is
    // read again once it is translated.
    for (int i = 0; i + 1 < stack.Count(); ++i)
        if (stack.Symbol(i)->SymbKind() != skTerminal) return;
    for (int i = 0; i < made.ChildCount(); ++i) {
        // An earlier sequence among the children carries the mark set below, so its statements are
        // not taken a second time.
        const TSymbol& child = *made.Child(i);
        if (child.SymbKind() == skNonterminal && !child.Translated()) Taken.push_back(child);
    }
    made.SetTranslated();
#ifndef TARVEK_ONE_THREAD
    if (MayThread) {
        if (stack.NodeBytes() >= kBatchBytes) HandOver(stack, list, input, next.Line());
        return;
    }
#endif
    TranslateNow(stack, list, input, next.Line());
}

bool TTriadStream::RunAll(std::vector<TSymbol>& statements) {
    for (TSymbol& statement : statements)
        if (Builder.Run(&statement)) return false;
    return true;
}

bool TTriadStream::Translate(std::vector<TSymbol>& statements) {
    if (!RunAll(statements)) Failed = true;
    statements.clear();
    return !Failed;
}

void TTriadStream::TranslateNow(TSymbStack& stack, TLexList& list, int input, int line) {
    if (!Translate(Taken)) return;
    // Only after the translation, since the statements taken still refer to nodes below them in
    // the arena.
    stack.ForgetNodes();
    list.GiveBackBefore(input);
    if (Passed) Passed(line);
}

#ifndef TARVEK_ONE_THREAD
void TTriadStream::HandOver(TSymbStack& stack, TLexList& list, int input, int line) {
    if (!Worker.joinable()) {
        try {
            Worker = std::jthread([this](std::stop_token stop) { Build(stop); });
        } catch (const std::system_error&) {
            // No thread to be had: the statements are translated here from
            // now on.
            MayThread = false;
            TranslateNow(stack, list, input, line);
            return;
        }
    }
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return !Working; });
    if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
    if (BatchFailed) {
        Failed = true;
        return;
    }
    // What is released is the batch just finished, not the one handed over now. With hand-overs at
    // inputs 100 and 200, the first gets -1 and releases nothing, and the second gives back the
    // lexemes before 100.
    const int doneInput = std::exchange(BatchInput, input);
    const int doneLine = std::exchange(BatchLine, line);
    // The builder is done with the nodes of the arena the next batch is
    // made in, and with the lexemes and lines before its batch's end.
    stack.SwapArenas();
    Batch.swap(Taken);
    Taken.clear();
    Working = true;
    lock.unlock();
    Changed.notify_all();
    if (doneInput >= 0) {
        list.GiveBackBefore(doneInput);
        if (Passed) Passed(doneLine);
    }
}

void TTriadStream::Build(std::stop_token stop) {
    std::unique_lock lock(Lock);
    // A stop request ends the loop only when no batch is waiting, because the wait returns the
    // value of Working.
    while (Changed.wait(lock, stop, [this] { return Working; })) {
        lock.unlock();
        bool failed = false;
        std::exception_ptr failure;
        try {
            failed = !RunAll(Batch);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept for
            // the parser's thread to rethrow.
            failure = std::current_exception();
        }
        lock.lock();
        BatchFailed = BatchFailed || failed;
        if (failure) Failure = failure;
        Working = false;
        Changed.notify_all();
    }
}
#endif

void TTriadStream::Ended() noexcept {
#ifndef TARVEK_ONE_THREAD
    if (!Worker.joinable()) return;
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return !Working; });
#endif
}

bool TTriadStream::Finish(TSymbol* root) {
#ifndef TARVEK_ONE_THREAD
    // Read without Lock, which relies on Ended having waited until Working was false.
    if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
    if (BatchFailed) Failed = true;
#endif
    if (Failed || !Translate(Taken) || Builder.Run(root) || TriadsCheckNames()) return false;
    FinishTriads(List);
    return true;
}
