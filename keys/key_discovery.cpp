// Placeholder until key discovery lands: no administrator key is ever found.
#include "keys/key_state.h"

KeyState& GetKeyState() {
    static KeyState state;
    return state;
}
void LoadKeys(KeyRecord&, const KeyDiscoveryRoots&) {}
void GetLoadedPrivateKey(const uint8_t*& key, uint32_t& length) {
    key = GetKeyState().privateKey.data();
    length = GetKeyState().privateKeyLength;
}
std::string GetKeyLocation() { return GetKeyState().KeyLocation; }
std::wstring KeyStatusText(bool) { return L" [ WARNING: Private Key not found. Using default key pair ]"; }
bool LoadAdministratorPublicKey(KeyRecord&, const std::string&, const std::string&) { return false; }
