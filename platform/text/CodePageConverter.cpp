/*
 * Opens an ICU converter by trying alias names for a code page number, and closes it together with
 * the object.
 */
#include "platform/text/CodePageConverter.h"

#include <unicode/ucnv.h>

#include <string>

namespace platform {

CodePageConverter::CodePageConverter(std::uint32_t codePage)
{
    // Code page 0 opens nothing, so valid() stays false.
    if (codePage == 0)
        return;
    // ICU knows the Windows code pages under several alias families.
    for (const char* prefix : {"windows-", "cp", "ibm-"}) {
        // For example, 936 tries "windows-936", then "cp936", then "ibm-936", and keeps the first
        // one that opens.
        const std::string name = prefix + std::to_string(codePage);
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(name.c_str(), &status);
        if (U_SUCCESS(status) && converter) {
            converter_ = converter;
            return;
        }
        if (converter)
            ucnv_close(converter);
    }
}

CodePageConverter::~CodePageConverter()
{
    if (converter_)
        ucnv_close(converter_);
}

}  // namespace platform
