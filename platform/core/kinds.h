// Registration of the core's own kinds (Camera, Animation).
#pragma once

namespace hh {
class Registry;
void RegisterCoreKinds(Registry& r);
}  // namespace hh
