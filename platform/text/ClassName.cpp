/*
 * Demangles a type_info's Itanium ABI name and falls back to the raw name.
 */
#include "platform/text/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform {

std::string className(const std::type_info& type)
{
    int status = 0;
    // The ABI allocates the demangled buffer with malloc, so unique_ptr frees it with std::free.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace platform
