#pragma once
// The source-code name of a class, as the class library reports ClassName.
#include <string>
#include <typeinfo>

namespace platform {

std::string className(const std::type_info& type);

}  // namespace platform
