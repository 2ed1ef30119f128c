/*
 * Orders two UTF-16 texts by a TKestrumChineseSortType. compareBy turns null into empty and
 * dispatches: the locale orders go to the platform collation, the stroke and reading orders
 * compare per-unit keys, and any other type compares folded units. The Fold function is the only
 * difference between the case-sensitive and the case-blind entry point.
 */
#include "base/text/ChineseCollation.h"

#include "base/text/ChineseDataTables.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Collation.h"

namespace TKestrumFuncs {
namespace {

// Above any 16-bit unit, so an ideograph of 5 strokes keys as 0x10005 and sorts after every
// non-ideograph.
constexpr int ideographKeyBase = 0x10000;

int unitLength(const char16_t* text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

char16_t sameUnit(char16_t unit)
{
    return unit;
}

// The key of one code unit for the stroke, bopomofo and pinyin orders; fold
// maps a non-ideograph before it becomes its own key.
template <TKestrumChineseSortType Type, typename Fold>
int keyOf(char16_t unit, Fold fold)
{
    if (unit < FirstChineseCharacter || unit > LastChineseCharacter)
        return fold(unit);
    const TKestrumCharInfo& info = _kcs_char_info[unit - FirstChineseCharacter];
    if constexpr (Type == cstStrokes)
        return ideographKeyBase + info.StrokeCount;
    else if constexpr (Type == cstBopomofo)
        return ideographKeyBase + info.FirstBopomofo;
    else
        return ideographKeyBase + info.FirstPinyin;
}

template <TKestrumChineseSortType Type, typename Fold>
int compareKeys(const char16_t* a, const char16_t* b, Fold fold)
{
    for (; *a && *b; ++a, ++b) {
        const int keyA = keyOf<Type>(*a, fold);
        const int keyB = keyOf<Type>(*b, fold);
        if (keyA != keyB)
            return keyA - keyB;
    }
    // Reached when one text ends: its NUL makes the difference negative, so a key-equal prefix
    // sorts first; both ended give 0.
    return int(*a) - int(*b);
}

template <typename Fold>
int compareUnits(const char16_t* a, const char16_t* b, Fold fold)
{
    for (;; ++a, ++b) {
        const int unitA = fold(*a);
        const int unitB = fold(*b);
        // Equal folded units that are 0 mean both texts ended together.
        if (unitA != unitB || !unitA)
            return unitA - unitB;
    }
}

template <typename Fold>
int compareBy(const char16_t* a, const char16_t* b, TKestrumChineseSortType t, bool ignoreCase,
              Fold fold)
{
    a = a ? a : u"";
    b = b ? b : u"";
    switch (t) {
    case cstSystemLocale:
    case cstUserLocale:
        // The platform call takes explicit lengths, so they are measured here.
        return platform::collate(a, unitLength(a), b, unitLength(b), ignoreCase);
    case cstStrokes:
        return compareKeys<cstStrokes>(a, b, fold);
    case cstBopomofo:
        return compareKeys<cstBopomofo>(a, b, fold);
    case cstPinyin:
        return compareKeys<cstPinyin>(a, b, fold);
    default:
        return compareUnits(a, b, fold);
    }
}

}  // namespace

int _kcs_wcscmp(const char16_t* a, const char16_t* b, TKestrumChineseSortType t)
{
    return compareBy(a, b, t, false, sameUnit);
}

int _kcs_wcsicmp(const char16_t* a, const char16_t* b, TKestrumChineseSortType t)
{
    return compareBy(a, b, t, true, [](char16_t unit) { return platform::upperCaseUnit(unit); });
}

}  // namespace TKestrumFuncs
