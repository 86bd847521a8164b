#include "ad_loading/network_ad_loader.h"
#include "content/pieces.h"
#include "content/scenes.h"
#include "state/splash.h"

namespace content {

void BuildSplash(platform::Scene&) {
    platform::GameObject* splash = Node("Splash");
    splash->AddComponent<Splash>();
    Node("Logo", Node("SplashCanvas"));
    // The advert loader starts loading at once and stays for the whole run.
    Node("AdLoader")->AddComponent<NetworkAdLoader>();
}

}  // namespace content
