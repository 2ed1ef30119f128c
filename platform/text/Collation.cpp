/*
 * Compares UTF-16 texts with ICU collators opened for the environment's locale. They are kept per
 * thread in a CollatorCache that holds one case-sensitive and one case-blind collator.
 */
#include "platform/text/Collation.h"

#include "platform/text/Locale.h"

#include <unicode/ucol.h>

#include <string>

namespace platform {
namespace {

// A thread's collators for one locale; a collator may not be shared between
// threads without a lock, and opening one per comparison would dominate a sort.
class CollatorCache {
public:
    CollatorCache() = default;
    CollatorCache(const CollatorCache&) = delete;
    CollatorCache& operator=(const CollatorCache&) = delete;
    ~CollatorCache() { close(); }

    UCollator* get(bool ignoreCase)
    {
        const std::string name = localeName();
        // opened_ makes the first call open the collators even when the locale name is empty and
        // so equals the initial name_. Both collators are reopened together when the name changes,
        // and a failed open stays null until the name changes again.
        if (name != name_ || !opened_) {
            close();
            name_ = name;
            opened_ = true;
            // Tertiary strength tells case apart; secondary ignores case but still tells accents
            // apart.
            exact_ = open(name, UCOL_TERTIARY);
            caseless_ = open(name, UCOL_SECONDARY);
        }
        return ignoreCase ? caseless_ : exact_;
    }

private:
    static UCollator* open(const std::string& name, UCollationStrength strength)
    {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* collator = ucol_open(name.c_str(), &status);
        if (U_FAILURE(status))
            return nullptr;
        ucol_setStrength(collator, strength);
        return collator;
    }

    void close()
    {
        if (exact_)
            ucol_close(exact_);
        if (caseless_)
            ucol_close(caseless_);
        exact_ = caseless_ = nullptr;
    }

    std::string name_;
    bool opened_ = false;
    UCollator* exact_ = nullptr;
    UCollator* caseless_ = nullptr;
};

}  // namespace

int collate(const char16_t* a, int aLength, const char16_t* b, int bLength, bool ignoreCase)
{
    thread_local CollatorCache cache;
    UCollator* collator = cache.get(ignoreCase);
    if (!collator)
        return -2;
    const UCollationResult result =
        ucol_strcoll(collator, a ? a : u"", a ? aLength : 0, b ? b : u"", b ? bLength : 0);
    // ICU's three results become -1, 0 and 1.
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

}  // namespace platform
