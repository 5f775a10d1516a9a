#pragma once

namespace kinterel {

// Every live object of this module (Comm objects, class factories, error
// objects) is counted, so DllCanUnloadNow never lets the code go while a
// caller still holds one of its vtables.
void ModuleObjectCreated();
void ModuleObjectDestroyed();

}  // namespace kinterel
