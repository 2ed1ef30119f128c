#pragma once
// An ordered, indexable list of strings with a CR-LF text form and
// name=value access, written once for both string classes: String is
// TKestrumString (positions in bytes) or TKestrumWideString (in code units).
//
// Items are copies, each with its own locale; equality is that of the string
// class, so the locale of the left operand, the stored item, decides case and
// sort order. One thread at a time.
#include "base/text/KestrumTextRanges.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace TKestrumFuncs {

template <typename String>
class TKestrumStringListOf {
public:
    TKestrumStringListOf() = default;
    // One item per CR-LF-separated line of text.
    explicit TKestrumStringListOf(String text) { fSetText(text); }
    // Joins the source's items and splits them again, so an item holding
    // CR LF becomes several items in the copy.
    TKestrumStringListOf(const TKestrumStringListOf& source) { fSetText(source.fGetText()); }
    TKestrumStringListOf& operator=(const TKestrumStringListOf&) = delete;
    virtual ~TKestrumStringListOf() { TKestrumStringListOf::Clear(); }

    virtual void Add(String s) { _Items.push_back(s); }

    // Before the item at index, 0 to Count (Count appends); any other index
    // throws std::out_of_range and leaves the list as it was.
    virtual void Insert(String s, int index)
    {
        _CheckIndex(index, Count(), "Insert");
        _Items.insert(_Items.begin() + index, s);
    }

    // The item at index, 0 to Count - 1; any other index throws
    // std::out_of_range and leaves the list as it was.
    virtual void Delete(int index)
    {
        _CheckIndex(index, Count() - 1, "Delete");
        _Items.erase(_Items.begin() + index);
    }

    // Keeps the storage's capacity.
    virtual void Clear() { _Items.clear(); }

    // The first item equal to s (the item on the left), or -1.
    virtual int IndexOf(String s)
    {
        for (int i = 0; i < Count(); ++i) {
            if (String(_Items[std::size_t(i)]) == s)
                return i;
        }
        return -1;
    }

    int Count() const { return int(_Items.size()); }

    // A copy of the item; an index outside the list gives the empty text.
    String fGetItem(int index) const { return _Valid(index) ? _Items[std::size_t(index)] : String(); }

    // The item takes the text and the locale of s; an index outside the list
    // does nothing.
    void fSetItem(int index, const String& s)
    {
        if (_Valid(index))
            _Items[std::size_t(index)] = s;
    }

    // Every item followed by CR LF.
    String fGetText() const
    {
        std::basic_string<Unit> text;
        for (const String& item : _Items)
            text.append(item.Buf).append(LineEnd, 2);
        return String(text.c_str());
    }

    // The lines of text; a last line without CR LF counts, an empty one not.
    // A text without CR LF is the one item as it is, locale included; cut
    // lines are on the default locale.
    void fSetText(String text)
    {
        Clear();
        const int length = TextRanges::length(text.Buf);
        int from = 0;
        for (int pos = 0; (pos = _FindLineEnd(text, from, length)) >= 0; from += pos + 2)
            Add(_Line(text, from, pos));
        if (from < length)
            Add(from == 0 ? text : _Line(text, from, length - from));
    }

    // The value of the first item whose name matches, case-blind; empty when
    // none does.
    String fGetValue(String name) const
    {
        const int index = _IndexOfName(name);
        String itemName;
        String value;
        if (index >= 0)
            fStrToNameValue(_Items[std::size_t(index)], itemName, value);
        return value;
    }

    // The first matching item becomes name=value, the name as given here;
    // without a match name=value is added.
    void fSetValue(String name, String value)
    {
        const String item = name + String("=") + value;
        const int index = _IndexOfName(name);
        if (index >= 0)
            fSetItem(index, item);
        else
            Add(item);
    }

    // Split at the first "=": the name before it, the value after it (further
    // "=" included); without "=" all is name and the value is empty.
    void fStrToNameValue(String s, String& name, String& value) const
    {
        const int pos = s.Pos(String("="));
        if (pos < 0) {
            name = s;
            value.Clear();
            return;
        }
        name = s.Left(pos);
        value = s.SubString(pos + 1, -1);
    }

private:
    using Unit = std::remove_pointer_t<decltype(String::Buf)>;
    static constexpr Unit LineEnd[2] = {Unit('\r'), Unit('\n')};

    // Units of text on the default locale, made without measuring the whole
    // text again (as SubString would, once per line).
    static String _Line(const String& text, int from, int count)
    {
        return String(std::basic_string<Unit>(text.Buf + from, std::size_t(count)).c_str());
    }

    // The offset of the next CR LF from `from` on, or -1.
    static int _FindLineEnd(const String& text, int from, int length)
    {
        return TextRanges::find(text.Buf + from, length - from, LineEnd, 2, [](int) { return true; });
    }

    bool _Valid(int index) const { return index >= 0 && index < Count(); }

    static void _CheckIndex(int index, int last, const char* operation)
    {
        if (index < 0 || index > last)
            throw std::out_of_range(std::string("string list ") + operation + ": index " +
                                    std::to_string(index) + " outside 0.." +
                                    std::to_string(last));
    }

    int _IndexOfName(const String& name) const
    {
        const String key = name.UpperCase();
        String itemName;
        String value;
        for (int i = 0; i < Count(); ++i) {
            fStrToNameValue(_Items[std::size_t(i)], itemName, value);
            if (itemName.UpperCase() == key)
                return i;
        }
        return -1;
    }

    std::vector<String> _Items;
};

}  // namespace TKestrumFuncs
