#include "OutputProgram.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>
#ifndef TARVEK_ONE_THREAD
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#endif

#include "Cp1251.h"
#include "FileWriter.h"
#include "names/FncTree.h"
#include "OutputNames.h"
#include "SysUtils.h"
#include "TrdAsm.h"

namespace {
constexpr const char* kProgramName = "MyTarvek";
constexpr const char* kFunctionName = "CompileTest";
constexpr const char* kParameterName = "InpVar";
constexpr const char* kTypeName = "integer";
constexpr const char* kTempPrefix = "_Tmp";
// Below this many triads a second thread costs more than it saves.
constexpr int kSplitTriads = 100000;
// Above it, the commands are made in segments of about this many triads
// (or half the list), taken in turn by two threads while a third writes
// them (SaveOutputProgram): a megabyte or so of text each, so that what is
// on its way between the threads stays in the processors' caches (segments
// four times as long took a quarter longer on sixteen comparisons a
// statement).
constexpr int kSegmentTriads = 1 << 15;

#ifndef TARVEK_ONE_THREAD
// The bytes of one segment, made by a thread that makes segments, handed to
// the one that writes the file: one at a time from each, so that only a few
// segments of the program are ever in memory, whatever its size.
class THandOver {
public:
    // Waits until the last bytes given were taken; false, giving nothing,
    // once stop is asked for.
    bool Give(std::vector<std::string> bytes, std::stop_token stop) {
        std::unique_lock lock(Lock);
        if (!Changed.wait(lock, stop, [&] { return !Full; })) return false;
        Bytes = std::move(bytes);
        Full = true;
        Changed.notify_all();
        return true;
    }
    // The bytes of the next segment once made; rethrows what stopped the
    // thread that makes them.
    std::vector<std::string> Take() {
        std::unique_lock lock(Lock);
        Changed.wait(lock, [&] { return Full || Failure; });
        if (!Full) std::rethrow_exception(Failure);
        Full = false;
        Changed.notify_all();
        return std::move(Bytes);
    }
    void Fail(std::exception_ptr failure) {
        std::lock_guard lock(Lock);
        Failure = failure;
        Changed.notify_all();
    }

private:
    std::mutex Lock;
    std::condition_variable_any Changed;
    std::vector<std::string> Bytes;
    bool Full = false;
    std::exception_ptr Failure;
};
#endif

// The names of the var section, by their nodes' indices, in the order the
// table joins them: each once, ignoring case, and none that the program
// cannot carry (the table keeps the names of every earlier compilation of
// the window, not only those of this source). The names stay in the table.
std::vector<uint32_t> DeclaredNames() {
    // Each name goes into the section first and out again when an earlier
    // one is its twin: the index of spellings finds the names there.
    std::vector<uint32_t> declared;
    declared.reserve(IdentCount());
    const auto nameOf = [&declared](uint32_t k) -> std::string_view {
        return IdentOfIndex(static_cast<int32_t>(declared[k]))->Name;
    };
    TSpellings spellings(nameOf, IdentCount());
    ForEachIdent([&](const TVarInfo& node) {
        if (node.Name == kParameterName || node.Name == kFunctionName || IsOutputWord(node.Name)) return;
        declared.push_back(static_cast<uint32_t>(node.Index));
        if (!spellings.Add(static_cast<uint32_t>(declared.size() - 1))) declared.pop_back();
    });
    return declared;
}

// The line "  a,b,c: integer;" of the names, written straight into the
// list: a million names make one line of many megabytes, kept only there.
void AddVarLine(rtl::TStringList& lines, const std::vector<uint32_t>& declared) {
    constexpr std::string_view kBefore = "  ", kAfter = ": ";
    const std::string_view type = kTypeName;
    size_t bytes = kBefore.size() + kAfter.size() + type.size() + 1;
    for (const uint32_t k : declared) bytes += IdentOfIndex(static_cast<int32_t>(k))->Name.size() + 1;
    lines.AddWritten(bytes, [&](char* at) {
        const auto put = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
        put(kBefore);
        for (size_t i = 0; i < declared.size(); ++i) {
            if (i > 0) put(",");
            put(IdentOfIndex(static_cast<int32_t>(declared[i]))->Name);
        }
        put(kAfter);
        put(type);
        put(";");
        return at;
    });
}

// The lines of the program up to the generated commands.
void AddHead(rtl::TStringList& lines, int tempCount) {
    static const std::string pushad = rtl::Utf8ToCp1251("\tpushad\t\t{запоминаем регистры}");

    lines.Add(rtl::Format("program %s;", {kProgramName}));
    const std::vector<uint32_t> declared = DeclaredNames();
    if (!declared.empty()) {
        lines.Add("");
        lines.Add("var");
        AddVarLine(lines, declared);
    }
    lines.Add("");
    lines.Add(rtl::Format("function %0:s(%1:s: %2:s): %2:s; stdcall;",
                          {kFunctionName, kParameterName, kTypeName}));
    if (tempCount > 0) {
        std::string temps;
        for (int n = 0; n <= tempCount; ++n) {
            if (n > 0) temps += ",";
            temps += rtl::Format("%s%d", {kTempPrefix, n});
        }
        lines.Add("var");
        lines.Add(rtl::Format("  %s: %s;", {temps, kTypeName}));
    }
    lines.Add("begin");
    lines.Add("  asm");
    lines.Add(pushad);
}

// The lines of the program after the generated commands.
void AddTail(rtl::TStringList& lines) {
    static const std::string popad = rtl::Utf8ToCp1251("\tpopad\t\t{восстанавливаем регистры}");

    lines.Add(popad);
    lines.Add("  end;");
    lines.Add("end;");
    lines.Add("");
    lines.Add(rtl::Format("var %s: %s;", {kParameterName, kTypeName}));
    lines.Add("");
    lines.Add("begin");
    lines.Add(rtl::Format("  readln(%s);", {kParameterName}));
    lines.Add(rtl::Format("  writeln(%s(%s));", {kFunctionName, kParameterName}));
    lines.Add("  readln;");
    lines.Add("end.");
}

// The triad each line of the program came from, worked out from the
// triad of each entry of its lines as the entries are let go: an entry may
// hold two commands joined by CR LF, and the frame's entries have none.
class TLineTriads {
public:
    // Into lineTriads, when there is one; lines holds the head.
    TLineTriads(std::vector<int32_t>* lineTriads, const rtl::TStringList& lines) : Out(lineTriads) {
        if (Out) OfEntry.assign(static_cast<size_t>(lines.Count()), -1);
    }
    // What the generator adds the triad of each entry to.
    std::vector<int32_t>* Entries() { return Out ? &OfEntry : nullptr; }
    // The tail is in lines, after the last entry the generator made.
    void Tail(const rtl::TStringList& lines) {
        if (Out) OfEntry.resize(Entry + static_cast<size_t>(lines.Count()), -1);
    }
    // The first count entries of lines are let go.
    void Finished(const rtl::TStringList& lines, int count) {
        if (!Out) return;
        for (int i = 0; i < count; ++i, ++Entry) {
            const std::string_view text = lines[i];
            for (size_t at = 0;; at += 2) {
                Out->push_back(OfEntry[Entry]);
                if ((at = text.find("\r\n", at)) == std::string_view::npos) break;
            }
        }
    }

private:
    std::vector<int32_t>* const Out;
    std::vector<int32_t> OfEntry;  // by the number of the entry since the program's first
    size_t Entry = 0;              // the number of the first entry in lines
};

}  // namespace

rtl::TStringList OutputProgram(const TTriadList& list, int tempCount, bool optimizeAsm, TFault fault,
                               std::vector<int32_t>* lineTriads) {
    rtl::TStringList lines;
    AddHead(lines, tempCount);
    TLineTriads triads(lineTriads, lines);
    GenerateAsm(list, 0, list.Count(), lines, optimizeAsm, triads.Entries(), fault);
    AddTail(lines);
    triads.Tail(lines);
    triads.Finished(lines, lines.Count());
    return lines;
}

namespace {

// The commands of triads first up to last, a few megabytes at a time, so
// that they are never whole in memory: finished(n) is given the first n
// entries of lines before they are let go. The last entry stays in lines,
// as the generator reads it back. With entryTriads, the triad of every
// entry made is added to it.
template <class TFinished>
void GenerateInPieces(const TTriadList& list, int first, int last, bool optimizeAsm, TFault fault,
                      rtl::TStringList& lines, std::vector<int32_t>* entryTriads, TFinished finished) {
    constexpr size_t kPieceBytes = size_t{4} << 20;
    constexpr int kTriadsAtATime = 1 << 14;  // far less than a piece of commands
    for (int from = first; from < last;) {
        const int to = last - from > kTriadsAtATime ? from + kTriadsAtATime : last;
        GenerateAsm(list, from, to, lines, optimizeAsm, entryTriads, fault);
        from = to;
        if (lines.Bytes().size() > kPieceBytes) {
            finished(lines.Count() - 1);
            lines.KeepLast();
        }
    }
}

}  // namespace

std::vector<int32_t> ProgramLineTriads(const TTriadList& list, int tempCount, bool optimizeAsm, TFault fault) {
    std::vector<int32_t> lineTriads;
    WriteOutputProgram(list, tempCount, optimizeAsm, [](std::string_view) {}, fault, &lineTriads);
    return lineTriads;
}

void WriteOutputProgram(const TTriadList& list, int tempCount, bool optimizeAsm,
                        const std::function<void(std::string_view bytes)>& write, TFault fault,
                        std::vector<int32_t>* lineTriads) {
    rtl::TStringList lines;
    AddHead(lines, tempCount);
    TLineTriads triads(lineTriads, lines);
    GenerateInPieces(list, 0, list.Count(), optimizeAsm, fault, lines, triads.Entries(), [&](int count) {
        triads.Finished(lines, count);
        write(lines.Head(count));
    });
    AddTail(lines);
    triads.Tail(lines);
    triads.Finished(lines, lines.Count());
    write(lines.Bytes());
}

void SaveOutputProgram(const TTriadList& list, int tempCount, bool optimizeAsm,
                       const std::string& fileName, TFault fault) {
    rtl::TFileWriter file(fileName);
    rtl::TStringList head;
    AddHead(head, tempCount);
    // The head goes at once but its last line, which the commands after it
    // may read back: a var section of megabytes takes no room while the
    // commands are made, a few megabytes at a time.
    file.Write(head.Head(head.Count() - 1));
    rtl::TStringList lines;
    lines.AddObject(head.Back(), head.Object(head.Count() - 1));
    head.Clear();
    // The commands of triads first to last, a piece at a time to put, made
    // in into (where the head's last line may wait), which is left empty.
    auto makeSegment = [&](rtl::TStringList& into, int first, int last, const auto& put) {
        // Made apart, the segment's commands may follow an entry that is
        // the end of the segment before it, not its own.
        size_t skip = first == 0 ? 0 : StartApart(list, first, into, optimizeAsm, fault);
        const auto putOwn = [&](std::string_view bytes) {
            const size_t before = std::min(skip, bytes.size());
            skip -= before;
            if (before < bytes.size()) put(bytes.substr(before));
        };
        GenerateInPieces(list, first, last, optimizeAsm, fault, into, nullptr,
                         [&](int count) { putOwn(into.Head(count)); });
        putOwn(into.Bytes());
        into.DropAll();
    };
    bool made = false;
#ifndef TARVEK_ONE_THREAD
    // From a jump target or an assignment on, the commands depend on
    // nothing before it but what the last entry says (StartApart): two
    // threads make the segments in turn into memory while this one writes
    // them to the file in order. Writing is no small part: the system
    // gives the file's cache a fresh page for every 4 KB written.
    constexpr int kMakers = 2;
    const std::vector<int> starts = SegmentStarts(list, std::min(kSegmentTriads, list.Count() / 2 + 1));
    const int segments = static_cast<int>(starts.size()) - 1;
    THandOver handOvers[kMakers];
    // How many makers there are, once they all are (0 until then): each
    // makes every so many segments. Told on every way on from their start,
    // before anything can leave this function.
    std::atomic<int> makersStarted{0};
    std::jthread makers[kMakers];  // stopped and joined on every way out
    int started = 0;
    if (list.Count() >= kSplitTriads && segments >= 2 && std::thread::hardware_concurrency() >= 2) {
        try {
            for (; started < kMakers; ++started) {
                makers[started] = std::jthread([&, maker = started](std::stop_token stop) {
                    THandOver& handOver = handOvers[maker];
                    try {
                        makersStarted.wait(0, std::memory_order_acquire);
                        const int step = makersStarted.load(std::memory_order_acquire);
                        // Its memory kept from one segment to the next; the
                        // first segment's starts with the head's last line.
                        rtl::TStringList own;
                        if (maker == 0) own = std::move(lines);
                        for (int k = maker; k < segments; k += step) {
                            std::vector<std::string> bytes;  // a piece at a time
                            makeSegment(own, starts[k], starts[k + 1],
                                        [&](std::string_view piece) { bytes.emplace_back(piece); });
                            if (!handOver.Give(std::move(bytes), stop)) return;
                        }
                    } catch (...) {
                        handOver.Fail(std::current_exception());
                    }
                });
            }
        } catch (const std::system_error&) {
            // No more threads (or no room for one) to be had: those started
            // make every segment.
        } catch (const std::bad_alloc&) {
        }
    }
    makersStarted.store(started, std::memory_order_release);
    makersStarted.notify_all();
    if (started > 0) {
        for (int k = 0; k < segments; ++k)
            for (const std::string& piece : handOvers[k % started].Take()) file.Write(piece);
        made = true;
    }
#endif
    if (!made) makeSegment(lines, 0, list.Count(), [&](std::string_view bytes) { file.Write(bytes); });
    rtl::TStringList tail;
    AddTail(tail);
    file.Write(tail.Bytes());
    file.Commit();
}
