// The demo scene's only kind (see scenes/demo).
#pragma once

#include "platform/core/registry.h"

namespace hh {
class Text;
}

namespace house {

class DemoClock : public hh::Component {
public:
    HH_KIND(DemoClock)
    int seconds = 3;            // how many seconds the clock counts
    hh::Text* Label = nullptr;  // shows the count

    void Start() override;
    hh::Routine Tick();
    void OnButtonPress();
    static void Describe(hh::KindBuilder<DemoClock>& k);

private:
    int ticks = 0;
    int presses = 0;
};

void RegisterDemoKinds(hh::Registry& r);

}  // namespace house
