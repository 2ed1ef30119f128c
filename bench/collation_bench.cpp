// Sorts 100,000 mixed Chinese and Latin texts with each sort type of the
// library's collation, beside std::sort in plain code-unit order and beside
// ICU's collator used directly on the same data. See README.md.
#include "base/text/ChineseCollation.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::u16string>;

// Names and labels as they might stand in a receiver's file list: 2 to 12
// units, each an ideograph, a Latin letter or a digit, mixed per text.
Texts makeTexts(int count)
{
    // A fixed seed gives every run, and every sort in it, the same texts.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(2, 12);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> ideograph(0x4E00, 0x9FA5);
    std::uniform_int_distribution<int> letter(0, 51);
    std::uniform_int_distribution<int> digit('0', '9');
    Texts texts(std::size_t(count), u"");
    for (std::u16string& text : texts) {
        for (int n = length(random); n > 0; --n) {
            const int k = kind(random);
            // The letter is drawn for every unit whatever its kind, while an ideograph or a digit
            // is drawn only in its own branch; changing either changes the texts generated. Letter
            // 3 gives 'd', letter 30 gives 'E'.
            const int l = letter(random);
            text += k == 0 ? char16_t(ideograph(random))
                           : k == 1 ? char16_t(l < 26 ? 'a' + l : 'A' + l - 26)
                                    : char16_t(digit(random));
        }
    }
    return texts;
}

using Less = std::function<bool(const std::u16string&, const std::u16string&)>;

// Median of the runs, in milliseconds; each run sorts a fresh copy.
double sortMilliseconds(const Texts& texts, const Less& less, int runs)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        // The copy is made outside the timed span; sorting in place would hand later runs input
        // that is already sorted.
        Texts copy = texts;
        const auto start = std::chrono::steady_clock::now();
        std::sort(copy.begin(), copy.end(), less);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    // With an even count the upper middle is taken: 4 runs give the third fastest.
    return times[times.size() / 2];
}

Less byLibrary(int type, bool ignoreCase)
{
    // The type is cast straight to the sort type; main passes 0 to 5, labelled by names.
    const auto t = TKestrumFuncs::TKestrumChineseSortType(type);
    if (ignoreCase)
        return [t](const std::u16string& a, const std::u16string& b) {
            // A strict less-than for std::sort from the three-way result: only a negative result
            // orders a before b.
            return TKestrumFuncs::_kcs_wcsicmp(a.c_str(), b.c_str(), t) < 0;
        };
    return [t](const std::u16string& a, const std::u16string& b) {
        return TKestrumFuncs::_kcs_wcscmp(a.c_str(), b.c_str(), t) < 0;
    };
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const Texts texts = makeTexts(count);
    std::printf("%d texts, median of %d sorts; collation locale from LC_ALL/LC_MESSAGES/LANG\n",
                count, runs);

    // Every other row is reported as a multiple of this time.
    const double codeUnits = sortMilliseconds(
        texts, [](const std::u16string& a, const std::u16string& b) { return a < b; }, runs);
    std::printf("%-34s %9.1f ms\n", "std::sort, plain code-unit order", codeUnits);

    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("zh_CN", &status);
    // Without a zh_CN collator the ICU row is left out and the rest still run.
    if (U_SUCCESS(status)) {
        const double icu = sortMilliseconds(
            texts,
            [collator](const std::u16string& a, const std::u16string& b) {
                // Only UCOL_LESS counts as less, so equal texts keep std::sort's strict order.
                return ucol_strcoll(collator, a.c_str(), int32_t(a.size()), b.c_str(),
                                    int32_t(b.size())) == UCOL_LESS;
            },
            runs);
        std::printf("%-34s %9.1f ms  %5.2fx\n", "ICU collator zh_CN, directly", icu,
                    icu / codeUnits);
        ucol_close(collator);
    }

    const char* names[] = {"code unit", "system locale", "user locale", "strokes", "bopomofo",
                           "pinyin"};
    // Twelve rows: each of the six types, with and without ignoring case.
    for (int type = 0; type <= 5; ++type) {
        for (bool ignoreCase : {false, true}) {
            const double ms = sortMilliseconds(texts, byLibrary(type, ignoreCase), runs);
            char label[64];
            std::snprintf(label, sizeof label, "type %d %s%s", type, names[type],
                          ignoreCase ? ", ignore case" : "");
            // For example 120 ms against 40 ms for code-unit order prints 3.00x.
            std::printf("%-34s %9.1f ms  %5.2fx\n", label, ms, ms / codeUnits);
        }
    }
    return 0;
}
