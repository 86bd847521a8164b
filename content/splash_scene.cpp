#include "ad_loading/network_ad_loader.h"
#include "content/menu_sound.h"
#include "content/pieces.h"
#include "content/scenes.h"
#include "state/splash.h"

namespace content {

void BuildSplash(platform::Scene&) {
    platform::GameObject* splash = Node("Splash");
    splash->AddComponent<Splash>();
    Node("Logo", Node("SplashCanvas"));
    // The menus' loop starts with the logo, not with the first screen after it.
    SplashMusic();
    // The advert loader starts loading at once and stays for the whole run. Last: it moves
    // itself out of the scene as it wakes, and a root after it would not be woken.
    Node("AdLoader")->AddComponent<NetworkAdLoader>();
}

}  // namespace content
