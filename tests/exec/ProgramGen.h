// A seeded generator of terminating language A programs that assign every
// variable before reading it. Loops count a variable of their own down
// from a small constant; names are drawn from ordinary and unusual but
// allowed ones, never two that differ only in letter case.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// All random choices come from one engine, so a program depends on the seed and on every program
// made before it. Defined holds the names that surely have a value at the point being written;
// operands are drawn from it, and statements that may not run put it back.
class TProgramGen {
public:
    explicit TProgramGen(unsigned seed) : Rng(seed) {}

    // Starts with nothing defined, so the first operands can only be InpVar or constants. The
    // closing assignment gives CompileTest a value on every path.
    std::string Program() {
        Defined.clear();
        Names.clear();
        std::vector<std::string> pool = NamePool();
        std::shuffle(pool.begin(), pool.end(), Rng);
        Names.assign(pool.begin(), pool.begin() + Between(3, 7));
        LoopDepth = 0;
        std::string text = "prog\r\n";
        const int count = Between(3, 14);
        for (int i = 0; i < count; ++i) text += "  " + Statement(0) + ";\r\n";
        text += "  CompileTest := " + Expr(3) + "\r\nend.\r\n";
        return text;
    }

private:
    static std::vector<std::string> NamePool() {
        return {"a", "b", "x1", "total", "_x", "x_", "Ab", "count", "MyTarvek", "exit", "on",
                "out", "mov", "add", "pushad", "tmp0", "_Tmp", "_tmpx", "self", "rax", "xmm8",
                "lo", "hi", "system", "Inp", "Compile", "ResultX", "_", "__", "z9_9",
                "a_rather_long_name_that_still_is_an_ordinary_identifier_0123456789"};
    }

    // Both ends are included, so an index needs the size less one as its upper end.
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    std::string Constant() {
        static const char* const values[] = {"0", "1", "2", "3", "7", "10", "100", "255",
                                             "65535", "65536", "1000000", "2147483647"};
        return values[Between(0, std::size(values) - 1)];
    }

    std::string Operand() {
        const int pick = Between(0, 9);
        // With variables at hand, picks 0, 2 and 3 give a constant, 1 gives InpVar and 4 to 9 a
        // variable. While none is defined, an odd pick gives InpVar and an even one a constant.
        if (pick < 2 || Defined.empty()) return pick % 2 ? "InpVar" : Constant();
        if (pick < 4) return Constant();
        return Defined[Between(0, static_cast<int>(Defined.size()) - 1)];
    }

    // "(left op right)": the arguments are made in any order, which only
    // changes which random choice lands where.
    static std::string Pair(const std::string& left, const char* op, const std::string& right) {
        // The operator brings the inner parentheses with it: "a", ") - (" and "b" make "(a) -
        // (b)".
        return "(" + left + op + right + ")";
    }

    std::string Expr(int depth) {
        if (depth <= 0 || Chance(30)) return Operand();
        switch (Between(0, 5)) {
        case 0: return "-" + Operand();
        case 1: return "-(" + Expr(depth - 1) + ")";
        case 2: {
            // Held in a variable so that its random draws come before those of the operand; within
            // one sum of strings C++ leaves the order of the calls open.
            std::string left = Expr(depth - 1);
            return left + " + " + Operand();
        }
        case 3: {
            std::string left = Expr(depth - 1);
            return left + " - " + Operand();
        }
        case 4: return Pair(Expr(depth - 1), ") - (", Expr(depth - 1));
        default: return Pair(Expr(depth - 1), ") + (", Expr(depth - 1));
        }
    }

    std::string Cond(int depth) {
        if (depth <= 0 || Chance(40)) {
            static const char* const ops[] = {" < ", " > ", " = ", " <> "};
            const std::string left = Expr(1);
            const char* op = ops[Between(0, 3)];
            return left + op + Expr(1);
        }
        switch (Between(0, 3)) {
        case 0: return Pair(Cond(depth - 1), ") or (", Cond(depth - 1));
        case 1: return Pair(Cond(depth - 1), ") xor (", Cond(depth - 1));
        case 2: return Pair(Cond(depth - 1), ") and (", Cond(depth - 1));
        default: return "not (" + Cond(depth - 1) + ")";
        }
    }

    void Define(const std::string& name) {
        // A name is listed once however often it is assigned, so repeated assignments do not make
        // it a likelier operand.
        if (std::find(Defined.begin(), Defined.end(), name) == Defined.end()) Defined.push_back(name);
    }

    std::string Assignment() {
        std::string target = Chance(15) ? "CompileTest" : Names[Between(0, static_cast<int>(Names.size()) - 1)];
        // The right side is made before the target is defined. The other order could produce "a :=
        // a + 1" as the first assignment of a.
        std::string text = target + " := " + Expr(3);
        Define(target);
        return text;
    }

    // Every part is made in source order, so that a part reads only what
    // the parts before it assigned.
    std::string Statement(int depth) {
        // From depth 3 on only assignments are made, which bounds the nesting. Above that, six
        // picks in ten are assignments.
        const int pick = depth > 2 ? 0 : Between(0, 9);
        if (pick < 6) return Assignment();
        const std::vector<std::string> saved = Defined;
        std::string text;
        if (pick == 6 || pick == 7) {
            text = "if (" + Cond(2) + ") ";
            text += Statement(depth + 1);
            if (pick == 7) {
                // The else branch runs only when the other one did not, so it must not read what
                // that one assigned.
                Defined = saved;
                text += " else ";
                text += Statement(depth + 1);
            }
        } else if (pick == 8 || LoopDepth >= 2) {
            // A pick of a loop also lands here when two loops are already open, which bounds the
            // running time.
            text = "begin " + Statement(depth + 1);
            text += "; ";
            text += Statement(depth + 1);
            text += " end";
            return text;  // a block runs whole: its assignments stay
        } else {
            // The counters n0 and n1 are neither in the name pool nor ever added to Defined, so
            // the body cannot assign or read them. This is what makes each loop end: n0 := 2 gives
            // exactly two passes. A loop inside another takes the next number and so leaves the
            // outer counter alone.
            const std::string counter = "n" + std::to_string(LoopDepth);
            ++LoopDepth;
            text = "begin " + counter + " := " + std::to_string(Between(0, 4)) + "; while (" +
                   counter + " > 0) do begin ";
            text += Statement(depth + 1);
            text += "; " + counter + " := " + counter + " - 1 end end";
            --LoopDepth;
        }
        // The branch or the loop body may not have run, as with a counter that starts at 0, so
        // names first assigned there count as undefined again. This holds even when both branches
        // of an if assign the same name.
        Defined = saved;
        return text;
    }

    std::mt19937 Rng;
    std::vector<std::string> Names;
    std::vector<std::string> Defined;
    int LoopDepth = 0;
};
