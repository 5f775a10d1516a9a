#pragma once

#include <string_view>

#include "kinterel/com.h"

namespace kinterel {

// Places a new error object in this thread's slot, replacing any earlier one.
void SetThreadError(std::string_view description, const com::IID& iid, std::string_view source);
// Puts an object the caller has a reference for into this thread's slot.
void PutThreadError(com::IErrorInfo* info);
// Empties this thread's slot.
void ClearThreadError();
// Takes the object out of this thread's slot (nullptr when empty); caller releases.
com::IErrorInfo* TakeThreadError();

}  // namespace kinterel

#define KINTEREL_EXPORT extern "C" __attribute__((visibility("default")))
