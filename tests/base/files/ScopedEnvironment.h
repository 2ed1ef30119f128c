/*
 * Each call to set records the variable's current value, or its absence, before applying the new
 * one. The destructor then puts the recorded values back. Copying is deleted so the restore
 * happens only once.
 */
#pragma once
// Sets or unsets environment variables for the life of the object and
// restores them after.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        // Values are restored in reverse order, so a variable set twice ends at the value it had
        // before the first set.
        for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved)
            apply(saved->name, saved->value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // nullopt unsets the variable.
    void set(const std::string& name, std::optional<std::string> value)
    {
        const char* old = std::getenv(name.c_str());
        // std::getenv returns null when the variable is unset, and that is recorded as nullopt so
        // the destructor unsets it again.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        apply(name, value);
    }

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };

    static void apply(const std::string& name, const std::optional<std::string>& value)
    {
        // setenv is called with overwrite 1, so an existing value is replaced.
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::vector<Saved> saved_;
};
