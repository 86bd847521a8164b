#include "content/pieces.h"
#include "content/scenes.h"
#include "state/splash.h"

namespace content {

void BuildSplash(platform::Scene&) {
    platform::GameObject* splash = Node("Splash");
    splash->AddComponent<Splash>();
    Node("Logo", Node("SplashCanvas"));
}

}  // namespace content
