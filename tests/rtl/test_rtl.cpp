/*
 * Checks the rtl helpers against fixed results: string lists, the plain array, number and format
 * text, code page 1251, and the reading, writing and logging of files. The first string list test
 * pins SetText with lines written out by hand, and the file loading test then uses SetText as its
 * measure. Tests that touch the disk work in a folder under the system's temporary directory and
 * delete it as their last step. Writers, logs and output streams sit mostly in inner blocks,
 * because closing or abandoning them must happen before the result is read back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Cp1251.h"
#include "FileWriter.h"
#include "LogFile.h"
#include "PodArray.h"
#include "ReadAtOnce.h"
#include "StringList.h"
#include "SysUtils.h"

using namespace rtl;

// CR LF, a lone LF and a lone CR each end one line, and CR LF is matched first. So "a\r\r\nb" has
// an empty line between its lone CR and its CR LF, while "\n\r" is two ends. A line end closes the
// line before it and opens none: "\n" is one empty line, and the empty text has no lines at all. A
// zero byte is an ordinary character.
TEST(StringList, SplitsOnEveryKindOfLineEnd) {
    struct Case {
        std::string Text;
        std::vector<std::string> Lines;
        // True when the text ends with a line end; this alone tells "a\nb\n" from "a\nb", as both
        // split into the same two lines.
        bool Trailing;
    } cases[] = {
        {"", {}, false},
        {"a", {"a"}, false},
        {"a\r\nb", {"a", "b"}, false},
        {"a\nb\n", {"a", "b"}, true},
        {"a\rb\r", {"a", "b"}, true},
        {"a\r\r\nb", {"a", "", "b"}, false},
        {"\n", {""}, true},
        {"\n\n", {"", ""}, true},
        {"\r", {""}, true},
        {"a\rb\nc\r\n", {"a", "b", "c"}, true},
        {"a\n\rb\r\rc", {"a", "", "b", "", "c"}, false},
        {std::string("x\0y", 3), {std::string("x\0y", 3)}, false},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.Text);
        EXPECT_EQ(list.ToVector(), c.Lines) << c.Text;
        EXPECT_EQ(list.TrailingLineBreak, c.Trailing) << c.Text;
        // The length must follow the text as it is given back, not as it came in: "a\nb\n" is 4
        // bytes in and 6 out.
        EXPECT_EQ(list.TextLength(), static_cast<long long>(list.Text().size()));
    }
}

// Text joins lines with CR LF whatever ended them before, and ends with one only if the source
// did: 6 bytes become 8 in the first case, 5 become 6 in the second.
TEST(StringList, TextCountsLineEndsAsTwo) {
    TStringList list;
    list.SetText("ab\ncd\n");
    EXPECT_EQ(list.Text(), "ab\r\ncd\r\n");
    list.SetText("ab\ncd");
    EXPECT_EQ(list.Text(), "ab\r\ncd");
}

TEST(StringList, AppendsCopiesAndKeepsEntriesWhole) {
    TStringList first;
    first.Add("one");
    // A CR LF inside an added entry does not split it, unlike one in SetText, so Count stays one
    // for both commands.
    first.AddObject("\txor\teax,eax\r\n\tinc\teax", "1");  // one entry, two commands
    TStringList second;
    second.Add("");
    second.Add("last");
    first.AddStrings(second);
    const TStringList copy = first;
    // Clearing the source after the copy shows that the copy holds its own characters and objects.
    first.Clear();
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy[1], "\txor\teax,eax\r\n\tinc\teax");
    EXPECT_EQ(copy.Object(1), "1");
    EXPECT_EQ(copy.Back(), "last");
    EXPECT_EQ(copy.ToVector(), (std::vector<std::string>{"one", "\txor\teax,eax\r\n\tinc\teax", "", "last"}));
    // The third entry is empty, hence the two CR LF in a row before "last"; lists built with Add
    // get no line end after the final entry here.
    EXPECT_EQ(copy.Text(), "one\r\n\txor\teax,eax\r\n\tinc\teax\r\n\r\nlast");
    EXPECT_EQ(first.Count(), 0);
    EXPECT_EQ(first.Text(), "");
}

// Values equal their indexes at first, so each erase can be followed. Erase(0) leaves 1 to 99999;
// index 50000 then holds 50001, which goes; pop_back takes 99999. That leaves 99997 elements, with
// 50000 and 50002 now side by side and 99998 last.
TEST(PodArray, GrowsErasesAndCopies) {
    TPodArray<int> a;
    for (int i = 0; i < 100000; ++i) a.push_back(i);
    a.Erase(0);
    a.Erase(50000);
    a.pop_back();
    TPodArray<int> b = a;
    a.clear();
    ASSERT_EQ(b.size(), 99997u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[49999], 50000);
    EXPECT_EQ(b[50000], 50002);
    EXPECT_EQ(b.back(), 99998);
    EXPECT_TRUE(a.empty());
    b.resize(2);
    // Move assignment must leave the source empty, not merely valid: the last check relies on it.
    a = std::move(b);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_TRUE(b.empty());
}

TEST(StringList, SavesWithCrLfAndReportsFailure) {
    auto dir = std::filesystem::temp_directory_path() / "tarvek_rtl_test";
    std::filesystem::create_directories(dir);
    std::string name = (dir / "out.txt").string();
    TStringList list;
    list.Add("one");
    list.Add("");
    list.SaveToFile(name);
    // Saving ends every entry with CR LF, the last one too, so the empty second entry shows up as
    // a bare CR LF.
    EXPECT_EQ(ReadFileBytes(name), "one\r\n\r\n");
    EXPECT_THROW(list.SaveToFile((dir / "missing" / "x.txt").string()), std::runtime_error);
    EXPECT_THROW(list.LoadFromFile((dir / "missing.txt").string()), std::runtime_error);
    // A folder can be opened for reading on POSIX systems, but reading it fails, so an error after
    // a successful open has to be reported as well.
    EXPECT_THROW(list.LoadFromFile(dir.string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

namespace {

// Numbered lines of a text past the size read in parts at once, ending
// with a line end or not.
std::string LargeText(const char* lineEnd, bool endsWithOne) {
    std::string text;
    // The text runs at least 12345 bytes past two whole parts, so loading has to join several
    // parts. The number in each line makes a lost, repeated or swapped part show up as a
    // difference.
    for (int i = 0; text.size() < 2 * kPartBytes + 12345; ++i) text += "line " + std::to_string(i) + lineEnd;
    if (!endsWithOne) text += "last";
    return text;
}

}  // namespace

// A file is read into the same lines as its text, whatever its line ends
// and however large it is.
TEST(StringList, LoadsAFileAsItsText) {
    auto dir = std::filesystem::temp_directory_path() / "tarvek_rtl_load";
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "in.txt").string();
    const std::string texts[] = {
        "", "\r\n", "one", "one\r\ntwo", "one\r\ntwo\r\n", "one\r\n\r\n", "\r\n\r\nthree",
        "one\ntwo\r\n", "one\r\ntwo\n", "one\rtwo\r\n", "one\r\r\ntwo", "one\r", "\n", "\r",
        "a\r\nb\rc\r\n", std::string(70000, 'x') + "\r\n" + std::string(3, 'y'),
        LargeText("\r\n", true), LargeText("\r\n", false), LargeText("\n", true),
    };
    for (const std::string& text : texts) {
        {
            // The inner block closes the stream, and so flushes it, before the file is loaded.
            std::ofstream out(name, std::ios::binary);
            out << text;
        }
        TStringList loaded, expected;
        // Loading replaces what the list held; this line must not survive, not even when the file
        // is empty.
        loaded.Add("stale");
        loaded.LoadFromFile(name);
        expected.SetText(text);
        // Keeps a failure message short, since some of the texts are very large.
        const std::string shown = text.substr(0, 20);
        EXPECT_EQ(loaded.ToVector(), expected.ToVector()) << shown;
        EXPECT_EQ(loaded.TrailingLineBreak, expected.TrailingLineBreak) << shown;
        EXPECT_EQ(loaded.Bytes(), expected.Bytes()) << shown;
        EXPECT_EQ(loaded.Text(), expected.Text()) << shown;
    }
    std::filesystem::remove_all(dir);
}

// A file that gives fewer bytes than asked for is no whole read.
TEST(ReadAtOnce, FailsOnAFileShorterThanAsked) {
    auto dir = std::filesystem::temp_directory_path() / "tarvek_rtl_once";
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "in.txt").string();
    const std::string text = LargeText("\r\n", true);
    {
        std::ofstream out(name, std::ios::binary);
        out << text;
    }
    // Larger than the file by one part, so that the second read can ask for more bytes than the
    // file holds and still have room for them.
    std::vector<char> data(text.size() + kPartBytes);
    const int fd = ::open(name.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(ReadAtOnce(fd, data.data(), text.size()));
    EXPECT_EQ(std::string_view(data.data(), text.size()), text);
    // The descriptor is not rewound. Wherever the read starts, fewer than data.size() bytes are
    // there, so the result does not depend on the file position.
    EXPECT_FALSE(ReadAtOnce(fd, data.data(), data.size()));
    ::close(fd);
    std::filesystem::remove_all(dir);
}

TEST(SysUtils, StrToIntConvertsAndFails) {
    EXPECT_EQ(StrToInt("0"), 0);
    EXPECT_EQ(StrToInt("007"), 7);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    // The magnitude of the lowest value does not fit a positive int, so a conversion that builds
    // the number first and negates it afterwards would overflow here.
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    // One above the largest int, far beyond 64 bits, no digits at all, a sign alone, and digits
    // followed by something else: each must throw, not give a partial value.
    for (const char* bad : {"2147483648", "99999999999999999999", "", "-", "1x"}) {
        try {
            StrToInt(bad);
            // Reached only when the conversion did not throw.
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

TEST(SysUtils, IntegersToText) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {-2147483648LL, "-2147483648"},
        {2147483648LL, "2147483648"}, {4294967295LL, "4294967295"}, {4294967296LL, "4294967296"}, {LLONG_MIN, "-9223372036854775808"}, {LLONG_MAX, "9223372036854775807"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(IntToStr(value), text);
        std::string out = "x=";
        // AppendInt adds to the end, so the "x=" already in the string must remain.
        AppendInt(out, value);
        EXPECT_EQ(out, std::string("x=") + text);
    }
    // Every length of number, at both ends.
    long long power = 1;
    // For each power the values straddle a change of length, such as 99, 100 and 101. It stops at
    // 18 because 9 * 10^18 still fits a long long, whose maximum is about 9.22 * 10^18.
    for (int exponent = 0; exponent <= 18; ++exponent) {
        if (exponent > 0) power *= 10;
        for (long long value : {power - 1, power, power + 1, 9 * power, -power, 1 - power})
            EXPECT_EQ(IntToStr(value), std::to_string(value));
    }
}

TEST(SysUtils, FormatFillsPlaceholders) {
    EXPECT_EQ(Format("%s at %d!", {"x", 5}), "x at 5!");
    // An index before the colon picks the argument, counted from 0, and may be repeated: argument
    // 2 is used twice.
    EXPECT_EQ(Format("%0:s(%1:s: %2:s): %2:s;", {"F", "P", "T"}), "F(P: T): T;");
    EXPECT_EQ(Format("%s%d", {"_Tmp", 12}), "_Tmp12");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("%d", {-7}), "-7");
}

// Only a dot in the last part of the path starts an extension, and only the last such dot: the one
// in "a.d/b" belongs to the folder, so ".err" is appended.
TEST(SysUtils, ChangeFileExt) {
    EXPECT_EQ(ChangeFileExt("a/b.txt", ".asm"), "a/b.asm");
    EXPECT_EQ(ChangeFileExt("a/b", ".err"), "a/b.err");
    EXPECT_EQ(ChangeFileExt("a.d/b", ".err"), "a.d/b.err");
    EXPECT_EQ(ChangeFileExt("b.x.txt", ".asm"), "b.x.asm");
}

TEST(SysUtils, DateTimeTextHasFixedForm) {
    // Only the shape can be checked, as the value follows the clock; regex_match must cover the
    // whole string, so extra characters fail too.
    EXPECT_TRUE(std::regex_match(DateTimeText(), std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)")));
}

TEST(Cp1251, RoundTripsCyrillicAndSigns) {
    const std::string utf8 = "Ошибка чтения файла! Ёё № «»";
    const std::string win = Utf8ToCp1251(utf8);
    size_t codePoints = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts the
    // characters.
    for (unsigned char c : utf8) codePoints += (c & 0xC0) != 0x80;
    EXPECT_EQ(win.size(), codePoints) << "every letter and sign is one byte";
    EXPECT_EQ(static_cast<unsigned char>(win[0]), 0xCE);  // О
    EXPECT_EQ(Cp1251ToUtf8(win), utf8);
    // The counter is an int: an unsigned char would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_TRUE(IsValidUtf8(Cp1251ToUtf8(one))) << b;
    }
    // 0xCE announces a two-byte character, but 0xF8 is no continuation byte; as code page 1251 the
    // same bytes are ordinary letters.
    EXPECT_FALSE(IsValidUtf8("\xCE\xF8"));
    EXPECT_TRUE(IsValidUtf8(utf8));

    // Every byte there and back, among ASCII and alone; what the code page
    // has not, or what is not UTF-8, becomes one '?' a character or a bad
    // byte (U+FFFD is the unassigned 0x98's).
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << b;
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8("ab" + one + "c")), "ab" + one + "c") << b;
    }
    EXPECT_EQ(Utf8ToCp1251("a\xE2\x82\xAC\xEF\xBF\xBD\xC3\xA9z"), "a\x88\x98?z");  // euro, U+FFFD, e acute
    EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x98\x80!\xCE\xF8\xED\xA0\x80"), "?!?????");  // beyond 16 bits; two bad bytes; a surrogate, a ? each byte
}

// Letting the lines before one go, a step at a time as a reader moves on:
// that line and every one after it read as they were.
TEST(StringList, LinesAfterThoseLetGoStayAsTheyWere) {
    std::string text;
    // Line lengths cycle through 0 to 60 letters plus the number, so line starts fall at irregular
    // offsets. The total comes to about 11.3 million bytes, above the 10 MiB asserted below.
    for (int i = 0; i < 300000; ++i) text += std::string(static_cast<size_t>(i % 61), static_cast<char>('a' + i % 26)) + std::to_string(i) + "\r\n";
    TStringList list, whole;
    list.SetText(text);
    // An untouched twin of the list, to compare with after lines have been let go.
    whole.SetText(text);
    ASSERT_GT(list.Bytes().size(), size_t{10} << 20) << "several steps of the memory let go";
    for (int line = 0; line <= list.Count(); line += 977) {
        list.LetGoBefore(line);
        for (int k = line; k < std::min(list.Count(), line + 3); ++k) ASSERT_EQ(list[k], whole[k]) << k;
        ASSERT_EQ(list.Back(), whole.Back());
    }
    // The result says whether any memory went: true here, false for the short text below, where
    // all lines still read as before.
    EXPECT_TRUE(list.LetGoBefore(list.Count()));
    list.Clear();
    list.SetText("again\r\nand again\r\n");
    EXPECT_FALSE(list.LetGoBefore(2)) << "less than a step: nothing goes";
    EXPECT_EQ(list[0], "again");
}

TEST(StringList, KeepLastAndDropAllKeepWhatTheySay) {
    TStringList list;
    list.Add("one");
    list.AddObject("two", "b");
    list.AddObject("three", "c");
    EXPECT_EQ(list.Head(2), "one\r\ntwo\r\n");
    list.KeepLast();
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"three"}));
    EXPECT_EQ(list.Object(0), "c");
    list.Add("four");
    EXPECT_EQ(list.Bytes(), "three\r\nfour\r\n");
    list.KeepLast();
    // "four" was added without an object, so the "c" of the dropped line must not pass to it.
    EXPECT_EQ(list.Object(0), "");
    EXPECT_EQ(list.Head(0), "");
    list.AddObject("five", "e");
    list.DropAll();
    EXPECT_EQ(list.Count(), 0);
    list.Add("six");
    EXPECT_EQ(list.Bytes(), "six\r\n");
    // The object "e" of a dropped line must not reappear on a line added later.
    EXPECT_EQ(list.Object(0), "");
}

TEST(FileWriter, TheFileAppearsWholeOnlyOnCommit) {
    auto dir = std::filesystem::temp_directory_path() / "tarvek_writer_test";
    // Leftovers of an earlier run would upset the count of directory entries below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "out.asm").string();
    {
        // The unnamed stream is destroyed at the end of this statement, so "old" is on disk before
        // the writer opens.
        std::ofstream(name) << "old";
        rtl::TFileWriter file(name);
        file.Write("new ");
        EXPECT_EQ(ReadFileBytes(name), "old") << "the target stays until the commit";
    }
    EXPECT_EQ(ReadFileBytes(name), "old") << "an abandoned writer leaves the target as it was";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "and no temporary file";
    {
        rtl::TFileWriter file(name);
        file.Write("new ");
        file.Write("text");
        file.Commit();
    }
    EXPECT_EQ(ReadFileBytes(name), "new text");
    // A folder that does not exist is reported by the constructor, before anything is written.
    EXPECT_THROW(rtl::TFileWriter((dir / "missing" / "x").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

namespace {

// A scratch folder of the test's own.
std::filesystem::path ScratchFolder(const std::string& name) {
    // The process id keeps test processes running at the same time apart; the folder is emptied
    // first because ids are reused.
    auto dir = std::filesystem::temp_directory_path() / ("tarvek_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

// Whoever can write the folder cannot turn the writer against another
// file: links planted where a temporary file might be made are never
// followed, and a link named as the target stays a link to the file it
// names, which is replaced.
TEST(FileWriter, PlantedLinksAreNeverFollowed) {
    namespace fs = std::filesystem;
    const fs::path dir = ScratchFolder("links");
    std::ofstream(dir / "victim") << "victim";
    const std::string target = (dir / "out.asm").string();
    fs::create_symlink(dir / "victim", target + ".tmp" + std::to_string(::getpid()));
    for (int i = 0; i < 50; ++i) fs::create_symlink(dir / "victim", dir / (".tarvek-" + std::to_string(i)));
    // The first round creates the target, the second replaces an existing one.
    for (int round = 0; round < 2; ++round) {
        rtl::TFileWriter file(target);
        file.Write("program");
        file.Commit();
    }
    EXPECT_EQ(ReadFileBytes((dir / "victim").string()), "victim");
    EXPECT_EQ(ReadFileBytes(target), "program");
    // One link with the process id, 50 numbered links, the victim and the target make 53; a
    // temporary file left behind would make it more.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 53) << "no file but the planted ones and two";

    fs::create_symlink(dir / "real.asm", dir / "link.asm");
    // The link was made before its target existed; this creates real.asm, so the writer meets a
    // link to a real file.
    std::ofstream(dir / "real.asm") << "old";
    rtl::TFileWriter file((dir / "link.asm").string());
    file.Write("new");
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(dir / "link.asm"));
    EXPECT_EQ(ReadFileBytes((dir / "real.asm").string()), "new");
    fs::remove_all(dir);
}

// Names up to the system's limit can be written (the temporary file's name
// is short), and a file that is replaced keeps its mode.
TEST(FileWriter, LongNamesAndTheModeOfTheReplacedFileAreKept) {
    namespace fs = std::filesystem;
    const fs::path dir = ScratchFolder("modes");
    std::string longName;
    while (longName.size() < 250) longName += "\xd1\x84";  // 125 Cyrillic letters
    // The name takes 250 bytes, and Linux file systems commonly allow 255, so a temporary name
    // made by adding more than 5 bytes to it could not be created.
    const std::string target = (dir / longName).string();
    for (int round = 0; round < 2; ++round) {
        rtl::TFileWriter file(target);
        file.Write("x");
        file.Commit();
    }
    EXPECT_EQ(ReadFileBytes(target), "x");
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new file must have mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(target).permissions()), 0666 & ~mask) << "a new file as a plain one";

    // Mode 0600 differs from what a new file gets under a usual mask, so a replacement that took
    // the default mode would be noticed.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    // Root replaces a file of another user's as that user's.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only root may give a file away, hence the condition; a replacement made by root and left
        // as it was would belong to user 0.
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    {
        rtl::TFileWriter file(target);
        file.Write("y");
        file.Commit();
    }
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
    }
    fs::remove_all(dir);
}

// A log line that does not fit on a full disk is taken back whole: the next
// line starts where the torn one would have. Needs a small file system of
// its own (root may mount one).
TEST(LogFile, ALineThatDoesNotFitIsTakenBack) {
    namespace fs = std::filesystem;
    const fs::path dir = ScratchFolder("full");
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + dir.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    const std::string name = (dir / "p.err").string();
    {
        rtl::TLogFile log(name);
        log.AppendLine(std::string(4000, 'a'));
    }
    // The rest of the file system filled, the log's page has 94 bytes left.
    {
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Writes until the file system is full; the failed write turns the stream's state false
        // and ends the loop.
        while (filler.write(block.data(), block.size())) {
        }
    }
    {
        // Opening the log again keeps its earlier lines: the first line still counts in the size
        // checked below.
        rtl::TLogFile log(name);
        // The line needs 302 bytes with its CR LF and 94 are left, so a part may be written before
        // the failure. The size must return to 4002, the 4000 letters and their CR LF.
        EXPECT_THROW(log.AppendLine(std::string(300, 'b')), rtl::EFileError);
        EXPECT_EQ(fs::file_size(name), 4002u);
        // 7 bytes with the line end, which fit in the space regained; the same log object must
        // stay usable after the failure.
        log.AppendLine("short");
    }
    EXPECT_EQ(ReadFileBytes(name), std::string(4000, 'a') + "\r\nshort\r\n");
    (void)std::system(("umount '" + dir.string() + "'").c_str());
    // Comes after the unmount, since a folder that is still a mount point cannot be removed.
    fs::remove_all(dir);
}
