// The library's strings on large texts, each beside a single pass on
// std::string (std::u16string for the UTF-16 ones) doing the same work: Replace with many matches (8-bit and
// UTF-16, case-sensitive and case-blind) and a string list's text form
// split into lines and joined again. Every result is checked against the
// std::string one. Each figure is the median of several rounds.
//
//   strings_bench [matches=1000000] [lines=100000] [rounds=5]
#include "base/text/TKestrumString.h"
#include "base/text/TKestrumStringList.h"
#include "base/text/TKestrumWideString.h"
#include "base/text/TKestrumWideStringList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using TKestrumFuncs::TKestrumString;
using TKestrumFuncs::TKestrumStringList;
using TKestrumFuncs::TKestrumWideString;
using TKestrumFuncs::TKestrumWideStringList;

namespace {

// A library operation meets its target when it takes at most three times its single-pass baseline.
constexpr double TargetRatio = 3.0;
// Key (3 bytes) and Replacement (6 bytes) differ in length, so each match grows the result by 3
// bytes.
const std::string Key = "key";
const std::string Replacement = "value!";

// Median milliseconds of run over the rounds.
double medianMs(int rounds, const std::function<void()>& run)
{
    // With rounds 5 the median is index 2 of the sorted times; an even count takes the upper
    // middle.
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One pass: every match of key copied over as repl, the rest as it is.
template <typename Text>
Text replacedOnce(const Text& text, const Text& key, const Text& repl)
{
    // Searching resumes after each match, so matches never overlap; e.g. "a key; " becomes "a
    // value!; ".
    Text result;
    std::size_t from = 0;
    for (std::size_t at = text.find(key); at != Text::npos; at = text.find(key, from)) {
        result.append(text, from, at - from).append(repl);
        from = at + key.size();
    }
    // The tail after the last match, or the whole text when there is none, is copied unchanged.
    result.append(text, from, Text::npos);
    return result;
}

template <typename Text>
std::vector<Text> splitOnce(const Text& text)
{
    // Built from value_type so the same two-unit CR LF search works for both char and char16_t.
    const Text lineEnd{typename Text::value_type('\r'), typename Text::value_type('\n')};
    std::vector<Text> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find(lineEnd); at != Text::npos; at = text.find(lineEnd, from)) {
        lines.emplace_back(text, from, at - from);
        // Skips both units of CR LF; text after the last line end becomes one more line, while
        // text ending in CR LF adds no empty line, e.g. "a\r\nb" gives {"a","b"} and "a\r\n" gives
        // {"a"}.
        from = at + 2;
    }
    if (from < text.size())
        lines.emplace_back(text, from, Text::npos);
    return lines;
}

// Every line, the last included, gets CR LF, so joining the split of a text that ends in CR LF
// gives that text back.
std::string joinedOnce(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

// Ten matches to a line of about 60 bytes; the text has `matches` of them.
std::string textWithMatches(int matches)
{
    // Nine pieces of 7 bytes and one of 11 make 74 bytes and ten matches, so 1000000 matches make
    // 7400000 bytes.
    std::string text;
    for (int i = 0; i < matches; ++i)
        text.append(i % 10 == 9 ? "key, then\r\n" : "a key; ");
    return text;
}

std::string textOfLines(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text.append("line ").append(std::to_string(i)).append(" of the list\r\n");
    return text;
}

// Each byte becomes a char16_t of the same value, which keeps ASCII text the same in UTF-16; all
// inputs here are ASCII.
std::u16string widened(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Exits with status 1 before anything is printed, so no timing is ever reported for a wrong
// result.
void check(bool same, const char* what)
{
    if (!same) {
        std::fprintf(stderr, "%s: result differs from the std::string one\n", what);
        std::exit(1);
    }
}

void report(const char* what, double ms, double baselineMs, bool targeted)
{
    std::printf("%-44s %9.1f ms  %5.2fx", what, ms, ms / baselineMs);
    if (targeted)
        std::printf("  %s", ms <= TargetRatio * baselineMs ? "target met" : "TARGET MISSED");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // std::max with 1 turns a zero, negative or non-numeric argument (atoi gives 0) into 1.
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    const int lineCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    const std::string text = textWithMatches(matches);
    // The reference result is computed once, outside all timing.
    const std::string expected = replacedOnce(text, Key, Replacement);
    const TKestrumString narrow(text.c_str());
    const TKestrumString narrowKey(Key.c_str());
    // Searching for "KEY" case-blind must give the same result as "key" case-sensitive, because
    // the text holds only the lowercase key.
    const TKestrumString narrowUpperKey("KEY");
    const TKestrumString narrowRepl(Replacement.c_str());
    const TKestrumWideString wide(widened(text).c_str());
    const TKestrumWideString wideKey(widened(Key).c_str());
    const TKestrumWideString wideUpperKey(u"KEY");
    const TKestrumWideString wideRepl(widened(Replacement).c_str());

    std::string baselineResult;
    // Each round assigns its result, so after medianMs the variable holds the last round's output;
    // the wide one is the reference for the wide checks.
    const double baselineMs = medianMs(rounds, [&] { baselineResult = replacedOnce(text, Key, Replacement); });
    const std::u16string wideText = widened(text), wideKeyText = widened(Key), wideReplText = widened(Replacement);
    std::u16string wideBaselineResult;
    const double wideBaselineMs =
        medianMs(rounds, [&] { wideBaselineResult = replacedOnce(wideText, wideKeyText, wideReplText); });
    TKestrumString narrowResult;
    // The third argument of Replace is false for the case-sensitive runs and true for the
    // case-blind ones, as the check labels show.
    const double narrowMs = medianMs(rounds, [&] { narrowResult = narrow.Replace(narrowKey, narrowRepl, false); });
    check(narrowResult.Buf == expected, "TKestrumString::Replace");
    const double narrowBlindMs =
        medianMs(rounds, [&] { narrowResult = narrow.Replace(narrowUpperKey, narrowRepl, true); });
    check(narrowResult.Buf == expected, "TKestrumString::Replace, case-blind");
    TKestrumWideString wideResult;
    const double wideMs = medianMs(rounds, [&] { wideResult = wide.Replace(wideKey, wideRepl, false); });
    check(wideResult.Buf == wideBaselineResult, "TKestrumWideString::Replace");
    const double wideBlindMs = medianMs(rounds, [&] { wideResult = wide.Replace(wideUpperKey, wideRepl, true); });
    check(wideResult.Buf == wideBaselineResult, "TKestrumWideString::Replace, case-blind");

    const std::string lines = textOfLines(lineCount);
    const std::vector<std::string> expectedLines = splitOnce(lines);
    std::vector<std::string> splitResult;
    const double splitMs = medianMs(rounds, [&] { splitResult = splitOnce(lines); });
    const std::u16string wideLinesText = widened(lines);
    std::vector<std::u16string> wideSplitResult;
    const double wideSplitMs = medianMs(rounds, [&] { wideSplitResult = splitOnce(wideLinesText); });
    const TKestrumString narrowLines(lines.c_str());
    TKestrumStringList list;
    // fSetText runs on the same list every round, so the count check below holds only if each call
    // replaces the list's lines rather than adding to them.
    const double setTextMs = medianMs(rounds, [&] { list.fSetText(narrowLines); });
    // textOfLines ends every line with CR LF, so the list must hold exactly lineCount lines and
    // its last item must equal the last split line.
    check(list.Count() == int(expectedLines.size()) && list.fGetItem(lineCount - 1).Buf == expectedLines.back(),
          "TKestrumStringList::fSetText");
    const TKestrumWideString wideLines(wideLinesText.c_str());
    TKestrumWideStringList wideList;
    const double wideSetTextMs = medianMs(rounds, [&] { wideList.fSetText(wideLines); });
    check(wideList.Count() == int(expectedLines.size()) &&
              wideList.fGetItem(lineCount - 1).Buf == widened(expectedLines.back()),
          "TKestrumWideStringList::fSetText");
    std::string joinResult;
    // Joins the reference lines, which hold the same content as the list whose text form is timed
    // next.
    const double joinMs = medianMs(rounds, [&] { joinResult = joinedOnce(expectedLines); });
    TKestrumString getTextResult;
    const double getTextMs = medianMs(rounds, [&] { getTextResult = list.fGetText(); });
    // The text form must match the generated text exactly, trailing CR LF included.
    check(getTextResult.Buf == lines, "TKestrumStringList::fGetText");

    std::printf("Replace: %d matches in %zu units; lists: %d lines; median of %d rounds "
                "(x: the single pass on std::string or std::u16string)\n",
                matches, text.size(), lineCount, rounds);
    // Each baseline is reported against itself, so it always reads 1.00x and carries no target.
    report("std::string, single-pass replace", baselineMs, baselineMs, false);
    report("TKestrumString::Replace", narrowMs, baselineMs, true);
    report("TKestrumString::Replace, case-blind", narrowBlindMs, baselineMs, false);
    report("std::u16string, single-pass replace", wideBaselineMs, wideBaselineMs, false);
    report("TKestrumWideString::Replace", wideMs, wideBaselineMs, true);
    report("TKestrumWideString::Replace, case-blind", wideBlindMs, wideBaselineMs, false);
    report("std::string, single-pass split into lines", splitMs, splitMs, false);
    report("TKestrumStringList::fSetText", setTextMs, splitMs, true);
    report("std::u16string, single-pass split into lines", wideSplitMs, wideSplitMs, false);
    report("TKestrumWideStringList::fSetText", wideSetTextMs, wideSplitMs, true);
    report("std::string, single-pass join of lines", joinMs, joinMs, false);
    // Reported against the join baseline with no target, so its ratio is shown but never judged.
    report("TKestrumStringList::fGetText", getTextMs, joinMs, false);
    return 0;
}
