// A tiny kind for the demo scene: a routine that counts seconds and a button that says so.
#include "app/demo.h"

#include "platform/io/log.h"
#include "platform/ui/ui.h"

namespace house {

void DemoClock::Start() { StartCoroutine(Tick()); }

hh::Routine DemoClock::Tick() {
    for (int i = 1; i <= seconds; ++i) {
        // The wait comes first, so nothing strikes at the start: with seconds = 3 the counts are
        // 1, 2 and 3, one second apart. Zero or less ends the routine without a strike.
        co_await hh::WaitForSeconds(1);
        ticks = i;
        // Label is declared optional in Describe and may be null; the count and the log line go on
        // without it.
        if (Label) Label->SetText("The clock struck " + std::to_string(i));
        hh::Log::Info("demo: the clock struck " + std::to_string(i));
    }
}

void DemoClock::OnButtonPress() {
    ++presses;
    hh::Log::Info("demo: the button was pressed " + std::to_string(presses) + " time(s)");
}

void DemoClock::Describe(hh::KindBuilder<DemoClock>& k) {
    k.field("seconds", &DemoClock::seconds)
        .field("Label", &DemoClock::Label).optional()
        .state("ticks", &DemoClock::ticks)
        .state("presses", &DemoClock::presses)
        .handler("OnButtonPress", &DemoClock::OnButtonPress)
        .routine("Tick");
}

void RegisterDemoKinds(hh::Registry& r) {
    r.Add<DemoClock>("app", "The demo scene's clock: counts seconds in a routine, strikes three, and answers the bell button.");
}

}  // namespace house
