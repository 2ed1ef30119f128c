/*
 * Runs one typed suite over both the byte and the wide string list, building each list from 8-bit
 * literals and reading items back as plain bytes. The cases cover splitting and joining text at CR
 * LF, copies that split items holding CR LF, caseless name=value access that reaches the first
 * matching name, indexes outside the list, and IndexOf comparing by each stored item's locale.
 */
#include "base/text/TKestrumStringList.h"
#include "base/text/TKestrumWideStringList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace TKestrumFuncs;

// Both lists run the same cases; texts are written as 8-bit literals and
// turned into the list's string type.
template <typename List>
class StringList : public testing::Test {
protected:
    using String = std::remove_reference_t<decltype(std::declval<List>().fGetItem(0))>;

    // Reads any item back as an 8-bit std::string so both list types compare against the same
    // literals.
    static std::string plain(const String& s) { return AnsiString(s); }

    static std::vector<std::string> items(const List& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i)
            out.push_back(plain(list.fGetItem(i)));
        return out;
    }

    // The items hold no CR LF, so a copy on return keeps them as they are.
    static List listOf(const std::vector<const char*>& texts)
    {
        List list;
        for (const char* t : texts)
            list.Add(String(t));
        return list;
    }
};

using ListTypes = testing::Types<TKestrumStringList, TKestrumWideStringList>;
TYPED_TEST_SUITE(StringList, ListTypes);

struct SplitCase {
    const char* text;
    std::vector<std::string> items;
    const char* joined;
};

TYPED_TEST(StringList, TextSplitsAtCrLfAndJoinsWithOneAfterEveryItem)
{
    using String = typename TestFixture::String;
    // Text splits only at the pair CR LF, a trailing CR LF adds no empty item, and a lone CR or LF
    // stays inside an item; the joined text puts CR LF after every item, so a CR LF b comes back
    // with a CR LF after b too.
    const SplitCase cases[] = {
        {"a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
        {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
        {"a\r\n\r\nb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {"\r\n", {""}, "\r\n"},
        {"", {}, ""},
        {"x", {"x"}, "x\r\n"},
        {"a\rb\nc", {"a\rb\nc"}, "a\rb\nc\r\n"},
    };
    for (const SplitCase& c : cases) {
        // The list starts with one item so each case also shows that fSetText replaces rather than
        // appends.
        TypeParam list = TestFixture::listOf({"earlier"});
        list.fSetText(String(c.text));
        EXPECT_EQ(TestFixture::items(list), c.items) << c.text;
        EXPECT_EQ(TestFixture::plain(list.fGetText()), c.joined) << c.text;
        // Constructing a list from text splits it the same way.
        EXPECT_EQ(TestFixture::items(TypeParam(String(c.text))), c.items) << c.text;
    }
}

TYPED_TEST(StringList, CopySplitsItemsHoldingCrLf)
{
    using String = typename TestFixture::String;
    TypeParam list;
    list.Add(String("a"));
    list.Add(String("x\r\ny"));
    const TypeParam copy(list);
    // Add takes the text whole, but the copy splits the item holding CR LF into x and y.
    EXPECT_EQ(TestFixture::items(copy), (std::vector<std::string>{"a", "x", "y"}));
    // fGetItem hands back a value, so appending to it leaves the stored item unchanged.
    String read = list.fGetItem(0);
    read += String("!");
    EXPECT_EQ(TestFixture::plain(list.fGetItem(0)), "a");
}

struct ValueCase {
    const char* name;
    const char* value;
    const char* afterSet;
};

TYPED_TEST(StringList, NameValueAccessMatchesTheFirstNameWithoutRegardToCase)
{
    using String = typename TestFixture::String;
    // key appears twice, so reads and writes reach only the first; alone has no '=' and reads as
    // an empty value; =x has an empty name.
    TypeParam list = TestFixture::listOf({"Speed=9600", "key=a=b", "key=c", "alone", "=x", ""});
    const ValueCase reads[] = {
        {"SPEED", "9600", nullptr}, {"key", "a=b", nullptr}, {"Alone", "", nullptr},
        {"", "x", nullptr},         {"none", "", nullptr},
    };
    for (const ValueCase& c : reads)
        EXPECT_EQ(TestFixture::plain(list.fGetValue(String(c.name))), c.value) << c.name;

    // A set replaces the matched item whole, taking the name as spelled in the call, and an
    // unknown name is appended as Mode= even with an empty value.
    list.fSetValue(String("speed"), String("19200"));
    list.fSetValue(String("KEY"), String("z"));
    list.fSetValue(String("Mode"), String(""));
    EXPECT_EQ(TestFixture::items(list),
              (std::vector<std::string>{"speed=19200", "KEY=z", "key=c", "alone", "=x", "",
                                        "Mode="}));
    String name("n");
    String value("v");
    // A text with no '=' becomes the whole name and an empty value, overwriting both earlier
    // values.
    list.fStrToNameValue(String("plain"), name, value);
    EXPECT_EQ(TestFixture::plain(name), "plain");
    EXPECT_EQ(TestFixture::plain(value), "");
}

TYPED_TEST(StringList, IndexesOutsideTheListAreHarmlessOrRefused)
{
    using String = typename TestFixture::String;
    TypeParam list = TestFixture::listOf({"a", "b"});
    // Reading or setting at -1 or at Count() does nothing, while Delete throws std::out_of_range;
    // Insert takes 0..Count() and throws outside it.
    for (int outside : {-1, 2}) {
        EXPECT_EQ(TestFixture::plain(list.fGetItem(outside)), "");
        list.fSetItem(outside, String("x"));
        EXPECT_THROW(list.Delete(outside), std::out_of_range);
    }
    EXPECT_THROW(list.Insert(String("x"), -1), std::out_of_range);
    EXPECT_THROW(list.Insert(String("x"), 3), std::out_of_range);
    EXPECT_EQ(TestFixture::items(list), (std::vector<std::string>{"a", "b"}));

    // Traced: a b, then a b end, then start a b end, then start b end, then first b end.
    list.Insert(String("end"), 2);
    list.Insert(String("start"), 0);
    list.Delete(1);
    list.fSetItem(0, String("first"));
    EXPECT_EQ(TestFixture::items(list), (std::vector<std::string>{"first", "b", "end"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TYPED_TEST(StringList, IndexOfComparesByTheStoredItemsLocale)
{
    using String = typename TestFixture::String;
    TypeParam list;
    EXPECT_EQ(list.IndexOf(String("a")), -1);
    list.fSetText(String("A\r\na"));
    // With the default locale the match is exact, so a is found at 1 and not at A.
    EXPECT_EQ(list.IndexOf(String("a")), 1);

    String caseless("A");
    TStringLocale locale(0x0409);
    locale.IgnoreCase = true;
    caseless.SetLocale(&locale);
    TypeParam withLocale;
    // The stored item carries a caseless locale, so it matches a; the item's locale decides, not
    // that of the searched text.
    withLocale.Add(caseless);
    EXPECT_EQ(withLocale.IndexOf(String("a")), 0);
}

}  // namespace
