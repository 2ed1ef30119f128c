#pragma once
// Sets the locale variables of the environment for the life of the object
// and restores them after, so a test decides the locale it runs under.
#include <cstdlib>
#include <optional>
#include <string>

class ScopedLocaleEnvironment {
public:
    // LANG = lang (unset when null); LC_ALL and LC_MESSAGES unset.
    explicit ScopedLocaleEnvironment(const char* lang) : ScopedLocaleEnvironment(nullptr, nullptr, lang) {}

    ScopedLocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang)
    {
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }

    ~ScopedLocaleEnvironment()
    {
        for (const Saved& saved : saved_) {
            if (saved.value)
                setenv(saved.name, saved.value->c_str(), 1);
            else
                unsetenv(saved.name);
        }
    }

    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };

    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved_[count_++] = {name, old ? std::optional<std::string>(old) : std::nullopt};
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    Saved saved_[3];
    int count_ = 0;
};
