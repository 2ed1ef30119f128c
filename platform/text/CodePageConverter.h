#pragma once
// An ICU converter for a numbered Windows code page, opened once per use.
#include <cstdint>
#include <memory>

struct UConverter;

namespace platform {

class CodePageConverter {
public:
    explicit CodePageConverter(std::uint32_t codePage);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    bool valid() const { return converter_ != nullptr; }
    UConverter* get() const { return converter_; }

private:
    UConverter* converter_ = nullptr;
};

}  // namespace platform
