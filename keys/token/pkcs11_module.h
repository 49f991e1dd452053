#pragma once
// PKCS #11 modules loaded and initialised through p11-kit, finalised when the last user lets go:
// a token key keeps its module loaded for as long as it may sign.
#include <p11-kit/pkcs11.h>

#include <memory>
#include <string>
#include <vector>

struct Pkcs11Module {
    CK_FUNCTION_LIST* functions = nullptr;
    std::string name;  // its path, or the name p11-kit registered it under
};

class Pkcs11Modules {
public:
    Pkcs11Modules() = default;
    Pkcs11Modules(const Pkcs11Modules&) = delete;
    Pkcs11Modules& operator=(const Pkcs11Modules&) = delete;
    ~Pkcs11Modules();

    // Loads the modules in order (a path, or kRegisteredModules for p11-kit's). A module that
    // does not load is left out and named in problems with p11-kit's reason.
    static std::shared_ptr<Pkcs11Modules> Load(const std::vector<std::string>& names,
                                               std::vector<std::string>& problems);

    const std::vector<Pkcs11Module>& modules() const { return modules_; }

private:
    std::vector<Pkcs11Module> modules_;
    std::vector<CK_FUNCTION_LIST*> loaded_;       // each loaded by its path
    std::vector<CK_FUNCTION_LIST**> registered_;  // p11-kit's lists of registered modules
};
