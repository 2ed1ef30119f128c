#pragma once
// A platform service that tests may replace: the installed one, or the real
// one when none is installed. Installing is not for use while another
// thread reaches the service.
namespace platform {

template <typename Service>
class InstalledService {
public:
    explicit InstalledService(Service& real) : real_(real) {}

    Service& get() const { return installed_ ? *installed_ : real_; }
    // Not owned; nullptr restores the real service.
    void install(Service* service) { installed_ = service; }

private:
    Service& real_;
    Service* installed_ = nullptr;
};

}  // namespace platform
