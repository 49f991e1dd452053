/*
 * Loads PKCS #11 modules through p11-kit into one shared set whose modules() list feeds the token
 * search, and finalises them when the last holder of the set lets go. Load walks the names in
 * order: kRegisteredModules pulls in p11-kit's whole list and adds each member under the name
 * p11-kit gives it, while any other name is loaded and initialised alone under its path. Each
 * failure is appended to problems and skipped, so the set holds only modules that started.
 */
#include "keys/token/pkcs11_module.h"

#include <p11-kit/p11-kit.h>

#include <cstdlib>

#include "keys/token/pkcs11_texts.h"
#include "keys/token/token_key.h"
#include "platform/trace.h"

namespace {
std::string P11KitReason() {
    const char* message = p11_kit_message();
    // A fixed text stands in when p11-kit has no message, so a problem line never ends on an empty
    // reason.
    return message != nullptr && *message != '\0' ? message : "p11-kit gave no reason";
}

std::string RegisteredName(CK_FUNCTION_LIST* module) {
    char* name = p11_kit_module_get_name(module);
    std::string result = name != nullptr ? name : "registered module";
    // p11-kit hands back an allocated copy of the name; it is copied into result first and then
    // freed here.
    free(name);
    return result;
}
}  // namespace

Pkcs11Modules::~Pkcs11Modules() {
    // Single modules are finalised and then released in load order; p11-kit's registered lists are
    // finalised and released whole afterwards, each list in one call.
    for (CK_FUNCTION_LIST* module : loaded_) {
        p11_kit_module_finalize(module);
        p11_kit_module_release(module);
    }
    for (CK_FUNCTION_LIST** list : registered_) p11_kit_modules_finalize_and_release(list);
}

std::shared_ptr<Pkcs11Modules> Pkcs11Modules::Load(const std::vector<std::string>& names,
                                                   std::vector<std::string>& problems) {
    auto set = std::make_shared<Pkcs11Modules>();
    for (const std::string& name : names) {
        if (name == kRegisteredModules) {
            CK_FUNCTION_LIST** list = p11_kit_modules_load_and_initialize(0);
            if (list == nullptr) {
                problems.push_back("the modules registered with p11-kit: " + P11KitReason());
                continue;
            }
            set->registered_.push_back(list);
            for (CK_FUNCTION_LIST** module = list; *module != nullptr; ++module)
                set->modules_.push_back({*module, RegisteredName(*module)});
            continue;
        }
        // A managed module: p11-kit counts initialisations, so two users of one module (the
        // console's key and a search) do not finalise it under each other.
        CK_FUNCTION_LIST* module = p11_kit_module_load(name.c_str(), 0);
        if (module == nullptr) {
            problems.push_back(name + ": not a PKCS #11 module that loads: " + P11KitReason());
            continue;
        }
        const CK_RV rv = p11_kit_module_initialize(module);
        if (rv != CKR_OK) {
            problems.push_back(name + ": the module does not start: " + ReturnValueText(rv));
            // A module that loaded but did not initialise never reaches loaded_, so the destructor
            // would not see it: it is released here.
            p11_kit_module_release(module);
            continue;
        }
        Trace("PKCS #11 module %s loaded\n", name.c_str());
        set->loaded_.push_back(module);
        set->modules_.push_back({module, name});
    }
    return set;
}
